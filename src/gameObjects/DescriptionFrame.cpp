#include "gameObjects/DescriptionFrame.h"

#include "engine/MFillSprite.h"
#include "engine/MMovieClip.h"
#include "engine/MTextField.h"

#include <algorithm>

namespace gameObjects {

VELLORUM_REFLECT(gameObjects::DescriptionFrame, "gameObjects.DescriptionFrame", engine::MSprite,
                 V_SLOT(title) V_SLOT(txt1) V_SLOT(txt2) V_SLOT(txt3) V_SLOT(txt4) V_SLOT(txt5) V_SLOT(image)
                     V_SLOT(noice) V_FIELD(phase) V_FIELD(hiding) V_METHOD(hide))

void DescriptionFrame::newPreConstruction() {
    MSprite::newPreConstruction();
    title = txt1 = txt2 = txt3 = txt4 = txt5 = nullptr;
    image = nullptr;
    noice = nullptr;
    phase = 0;
    hiding = false;
}

void DescriptionFrame::constructor() {
    MSprite::constructor();
    visible = false;
    hiding = true;
    alpha = 0;
}

void DescriptionFrame::show(const std::string& titleText, const std::string& text) {
    phase = hiding ? 0 : 1;
    if (noice) {
        noice->visible = true;
        noice->scaleX =
            engine::MMovieClip::platformRandom() < 0.5 ? -std::abs(noice->scaleX) : std::abs(noice->scaleX);
        noice->scaleY = engine::MMovieClip::platformRandom() < 0.5 ? -1.32 : 1.32;
    }
    hiding = false;
    visible = true;
    if (title) title->setText(titleText);
    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        size_t at = text.find('\n', from);
        pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    std::array<engine::MTextField*, 5> fields = lines();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i]) continue;
        fields[i]->visible = i < pieces.size();
        fields[i]->setText(i < pieces.size() ? pieces[i] : "");
    }
}

void DescriptionFrame::hide() {
    hiding = true;
}

void DescriptionFrame::update() {
    if (hiding) {
        if (alpha > 0) {
            scale -= 0.01;
            alpha -= 0.1;
            if (noice) {
                noice->visible = true;
                noice->alpha += 0.3;
            }
            if (alpha <= 0) {
                alpha = 0;
                visible = false;
            }
        }
        return;
    }
    phase += 0.1;
    if (phase < 1) {
        visible = true;
        scale = 1.2 - 0.2 * phase;
        alpha = phase;
        if (noice) {
            noice->alpha = 1;
            noice->y_repeat = 7;
        }
    } else if (phase < 3) {
        scale = 1;
        alpha = 1;
        if (noice) {
            noice->alpha = std::min(1.0, 3 - phase);
            noice->y_repeat = 10 - 3 * phase;
        }
    } else if (noice) {
        noice->visible = false;
    }
}

} // namespace gameObjects
