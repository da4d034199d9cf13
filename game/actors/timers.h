// Short-lived effects: puffs, splashes, flashes, sparks and debris, each ending with its timer.
#pragma once

// Every tick: rising puffs climb, splashes play their four pictures, flashes fade; each is
// removed once its timer (`primarytag`) falls below 0.
void runtimedeffects();

// Every tick the sparks shrink with their timer, and every 4th tick (staggered by sprite
// number) they fly, fall and bounce off floors and ceilings.
void runsparks();

// The same for debris, which flies three times as far, falls more slowly and slows down at
// every bounce.
void rundebris();
