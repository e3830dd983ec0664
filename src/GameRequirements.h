// The game's requirements of its data and content (text keys, scenes, library objects, what is
// not authored yet), for the data check. The lists are in GameRequirements.cpp, one name a line.
#pragma once

#include "engine/DataCheck.h"

// The game's own requirements.
engine::DataRequirements gameRequirements();
// Everything the program requires: the engine's and the game's.
engine::DataRequirements dataRequirements();
