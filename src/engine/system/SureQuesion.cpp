#include "engine/system/SureQuesion.h"

#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngineLinks.h"
#include "engine/MStage.h"
#include "engine/system/Arith.h"

namespace engine::system {

SureQuesion::Elements SureQuesion::find(MDisplayObjectContainer* dialog) {
    Elements e;
    if (!dialog) return e;
    MDisplayObjectContainer* c = dialog;
    while (MDisplayObject* next = c->getChildrenByName("container")) {
        MDisplayObjectContainer* inner = next->asContainer();
        if (!inner) break;
        c = inner;
    }
    e.inner = c;
    e.okBtn = c->getChildrenByName("okBtn");
    e.noBtn = c->getChildrenByName("noBtn");
    e.title = c->getChildrenByName("title");
    return e;
}

std::vector<std::string> SureQuesion::splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n' || ch == '\r')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    return lines;
}

int SureQuesion::lineFieldCount(MDisplayObjectContainer* inner) {
    int n = 0;
    while (inner && inner->getChildrenByName("txt" + std::to_string(n + 1)))
        ++n;
    return n;
}

int SureQuesion::firstLineField(int fields, int lines) {
    return arith::toInt((fields - lines) / 2.0 + 1);
}

namespace {

// Both answers start hiding the dialog first, so an answer may show a new dialog at once.
std::function<void()> answer(std::function<void()> then) {
    return [then = std::move(then)] {
        if (MStage::modalHidding) return;
        MStage::hideQuestion();
        if (then) then();
    };
}

} // namespace

void SureQuesion::init(MDisplayObjectContainer* dialog, const std::string& title, const std::string& text,
                       const std::string& yesLabel, std::function<void()> onYes, const std::string& noLabel,
                       std::function<void()> onNo) {
    Elements e = find(dialog);
    if (!e.inner) return;
    if (e.title) links::setText(e.title, title);
    // An answer button takes its handler only together with its caption.
    if (links::setButtonLabel(e.okBtn, yesLabel)) links::setButtonCallback(e.okBtn, answer(std::move(onYes)));
    if (!noLabel.empty()) {
        if (links::setButtonLabel(e.noBtn, noLabel))
            links::setButtonCallback(e.noBtn, answer(std::move(onNo)));
    } else if (e.noBtn) {
        e.noBtn->visible = false;
        links::disableButton(e.noBtn);
        if (e.okBtn) e.okBtn->x = (e.okBtn->x + e.noBtn->x) / 2;
    }

    std::vector<std::string> lines = splitLines(text);
    int fields = lineFieldCount(e.inner);
    for (int i = 1; i <= fields; ++i)
        links::setText(e.inner->getChildrenByName("txt" + std::to_string(i)), "");
    int first = firstLineField(fields, static_cast<int>(lines.size()));
    if (first < 1) return; // more lines than fields: none is shown
    for (std::size_t i = 0; i < lines.size(); ++i) {
        MDisplayObject* field =
            e.inner->getChildrenByName("txt" + std::to_string(first + static_cast<int>(i)));
        if (!field) break;
        links::setText(field, lines[i]);
    }
}

void SureQuesion::backPressed(MDisplayObjectContainer* dialog) {
    Elements e = find(dialog);
    if (e.noBtn)
        links::buttonClick(e.noBtn);
    else if (e.okBtn)
        links::buttonClick(e.okBtn);
}

} // namespace engine::system
