// The network paths of the move sampler.
#pragma once

// Slave: sends the master the fields of localmove that changed since the last one sent.
void sendslavemove();
// Master: playermove of the local player is localmove; broadcasts every player's changed fields
// with the sync bytes not sent yet, then queues every player's move.
void sendmastermoves();
