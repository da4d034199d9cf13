// The polygon model of the default data: the creature as an MD2 file with its skin picture.
#pragma once

constexpr const char* CREATUREMODELFILE = "creature.md2";
constexpr const char* CREATURESKINFILE = "creature.png";

// Writes the model and its skin picture; false when a file cannot be written.
bool writemodelfiles();

// Loads the written model through the engine and checks its frames and animations resolve.
bool checkmodelfiles();
