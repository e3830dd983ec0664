#pragma once
// The message panel of the hangar, the shop, the craft room, the map and the level: a title
// and up to five lines over a panel picture, zooming in under a noise overlay and fading out.
//
// Errors: none; missing children are left out.
#include "engine/MSprite.h"

#include <array>
#include <string>

namespace engine {
class MFillSprite;
class MTextField;
} // namespace engine

namespace gameObjects {

class DescriptionFrame : public engine::MSprite {
    VELLORUM_CLASS(DescriptionFrame)

    engine::MTextField* title = nullptr; // named child slots
    engine::MTextField* txt1 = nullptr;
    engine::MTextField* txt2 = nullptr;
    engine::MTextField* txt3 = nullptr;
    engine::MTextField* txt4 = nullptr;
    engine::MTextField* txt5 = nullptr;
    engine::MSprite* image = nullptr;
    engine::MFillSprite* noice = nullptr;
    double phase = 0;
    bool hiding = false;

    // The title and the text's first five lines (split at line breaks).
    void show(const std::string& titleText, const std::string& text);
    void hide();

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

  private:
    std::array<engine::MTextField*, 5> lines() const { return {txt1, txt2, txt3, txt4, txt5}; }
    std::string line_; // the line being set (its storage is kept)
};

} // namespace gameObjects
