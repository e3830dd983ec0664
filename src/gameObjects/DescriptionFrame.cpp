/*
 * Drives a message panel from two values: phase, which counts up while the panel is shown, and
 * hiding, which switches update to the fade-out. show fills the texts and restarts the phase, and
 * update derives scale, alpha and the noise overlay from it.
 */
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
    // Starting as hidden makes the first show begin at phase 0, with the zoom.
    hiding = true;
    alpha = 0;
}

void DescriptionFrame::show(const std::string& titleText, const std::string& text) {
    // A panel already on show starts at 1, which skips the zoom and replays just the noise; one
    // that is fading out zooms in again from the start.
    phase = hiding ? 0 : 1;
    if (noice) {
        noice->visible = true;
        // Taking the absolute value first keeps the width while the side is drawn at random.
        noice->scaleX =
            engine::MMovieClip::platformRandom() < 0.5 ? -std::abs(noice->scaleX) : std::abs(noice->scaleX);
        noice->scaleY = engine::MMovieClip::platformRandom() < 0.5 ? -1.32 : 1.32;
    }
    hiding = false;
    visible = true;
    if (title) title->setText(titleText);
    // Line by line through one reused buffer: a message shown in play allocates nothing.
    std::array<engine::MTextField*, 5> fields = lines();
    size_t from = 0;
    bool more = true;
    for (engine::MTextField* f : fields) {
        if (!more) {
            if (f) {
                f->visible = false;
                f->setText(std::string());
            }
            continue;
        }
        const size_t at = text.find('\n', from);
        // A missing field still uses up its line, so the later lines keep their places.
        if (f) {
            line_.assign(text, from, at == std::string::npos ? std::string::npos : at - from);
            f->visible = true;
            f->setText(line_);
        }
        more = at != std::string::npos;
        // After the last line npos + 1 wraps to 0, but more is false by then and from is not read
        // again.
        from = at + 1;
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
            // Continues from the 7 of the zoom: phase 1 gives 7, phase 2 gives 4, while the noise
            // starts to thin out after phase 2.
            noice->y_repeat = 10 - 3 * phase;
        }
    } else if (noice) {
        noice->visible = false;
    }
}

} // namespace gameObjects
