#pragma once
// Every sound of the game as a named recipe.
#include <functional>
#include <string>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

struct Recipe {
    std::string name; // the sound registry name; the file is NAME.wav
    std::function<Buffer()> make;
};

std::vector<Recipe> effectRecipes();
std::vector<Recipe> musicRecipes();

} // namespace synth
