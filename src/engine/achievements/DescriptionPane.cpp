/*
 * Fills a title and numbered line fields, then fades them away on request. setDesc writes the
 * texts and clears the hidding flag; hideText, or setDesc with nothing to show, only sets that
 * flag, and update does the hiding step by step. The text fields are looked up through holder(),
 * so the same code serves a pane with or without a container.
 */
#include "engine/achievements/DescriptionPane.h"

#include <sstream>
#include <vector>

#include "engine/MMovieClip.h"
#include "engine/MTextField.h"

namespace engine::achievements {

VELLORUM_REFLECT(engine::achievements::DescriptionPane, "engine.achievements.DescriptionPane",
                 engine::MDisplayObjectContainer, V_SLOT(container) V_FIELD(hidding) V_METHOD(hideText))

void DescriptionPane::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    container = nullptr;
    hidding = false;
}

MDisplayObjectContainer* DescriptionPane::holder() {
    return container ? static_cast<MDisplayObjectContainer*>(container) : this;
}

namespace {
// A child that is not a text field counts as missing, so it ends the run of numbered lines in
// setDesc.
MTextField* field(MDisplayObjectContainer* holder, const std::string& name) {
    return dynamic_cast<MTextField*>(holder->getChildrenByName(name));
}
} // namespace

void DescriptionPane::setDesc(const std::string& title, const std::string& text) {
    if (title.empty() && text.empty()) {
        hidding = true;
        return;
    }
    hidding = false;
    if (container) {
        container->alpha = 1; // back from a fade; the timeline may animate it in from here
        container->resetTimeLine();
        container->play();
    }
    MDisplayObjectContainer* h = holder();
    if (MTextField* t = field(h, "title")) t->setText(title);

    std::vector<std::string> lines;
    std::istringstream in(text);
    // A blank line keeps its own entry: "a\n\nb" gives three, the second empty. A single trailing
    // newline adds none.
    for (std::string line; std::getline(in, line, '\n');)
        lines.push_back(line);
    std::size_t i = 1;
    for (; i <= lines.size(); ++i) {
        MTextField* f = field(h, "txt" + std::to_string(i));
        if (!f) break;
        f->setText(lines[i - 1]);
    }
    if (i > 1)
        for (MTextField* f; (f = field(h, "txt" + std::to_string(i))) != nullptr; ++i)
            f->setText("");
    visible = true;
}

void DescriptionPane::hideText() {
    if (container) container->stop();
    hidding = true;
}

void DescriptionPane::update() {
    MDisplayObjectContainer::update();
    if (!hidding) return;
    if (!container) {
        visible = false;
        return;
    }
    // The test comes before the subtraction, so alpha can end slightly below 0; the next setDesc
    // puts it back to 1.
    if (container->alpha > 0) container->alpha -= FADE_STEP;
}

} // namespace engine::achievements
