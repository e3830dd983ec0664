#include "engine/system/SureQuesion.h"

#include <string_view>

#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/Reflect.h"

namespace engine::system {

namespace {

// The answer buttons are MButtons in the game; a dialog may use other classes with the same
// methods (reached by name then). A button without the method is said in the log, never skipped
// in silence.
void run(MDisplayObject* button, const char* method) {
    if (!button) return;
    if (auto* b = dynamic_cast<MButton*>(button)) {
        if (std::string_view(method) == "onOut")
            b->onOut();
        else if (std::string_view(method) == "disable")
            b->disable();
        else
            b->executeOnClick();
        return;
    }
    const MethodInfo* m = button->classInfo().findMethod(method);
    if (!m || m->arity != 0 || m->isStatic) {
        log("question dialog: \"" + button->name + "\" (" + button->className() + ") has no method " +
            method);
        return;
    }
    m->invoke(button, nullptr);
}

// Text fields show texts; any other object with a stored "text" field gets the text there.
void showText(MDisplayObject* object, const std::string& text, bool translatable) {
    if (!object) return;
    if (auto* f = dynamic_cast<MTextField*>(object)) {
        if (translatable)
            f->setTranslatableText(text);
        else
            f->setText(text);
        return;
    }
    const FieldInfo* field = object->classInfo().findField("text");
    if (field && !field->readOnly && field->set) field->set(object, Value(text));
}

// The caption in the button's "label" slot shows the text; false when there is none.
bool setLabel(MDisplayObject* button, const std::string& translatableText) {
    if (!button || !button->classInfo().findField("label")) return false;
    MDisplayObject* caption = button->classInfo().getField(button, "label").as<MDisplayObject>();
    if (!caption) return false;
    showText(caption, translatableText, true);
    return true;
}

void setCallback(MDisplayObject* button, std::function<void()> callback) {
    if (auto* b = dynamic_cast<MButton*>(button)) b->callback = std::move(callback);
}

} // namespace

SureQuesion::Elements SureQuesion::find(MDisplayObjectContainer* dialog) {
    Elements e;
    if (!dialog) return e;
    MDisplayObjectContainer* c = dialog;
    // Descends one nesting level per turn; a child named "container" that is no container itself
    // ends the search at the current level.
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
    // Starts with one line, so an empty text gives one empty line and "a\n" gives two lines.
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
        // A click that arrives while the dialog is already being hidden is dropped, so it cannot
        // run an answer. An empty handler is allowed and just hides the dialog.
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
    if (e.title) showText(e.title, title, false);
    // An answer button takes its handler only together with its caption.
    if (setLabel(e.okBtn, yesLabel)) setCallback(e.okBtn, answer(std::move(onYes)));
    if (!noLabel.empty()) {
        if (setLabel(e.noBtn, noLabel)) setCallback(e.noBtn, answer(std::move(onNo)));
    } else if (e.noBtn) {
        e.noBtn->visible = false;
        run(e.noBtn, "disable");
        if (e.okBtn) e.okBtn->x = (e.okBtn->x + e.noBtn->x) / 2;
    }

    std::vector<std::string> lines = splitLines(text);
    int fields = lineFieldCount(e.inner);
    for (int i = 1; i <= fields; ++i)
        showText(e.inner->getChildrenByName("txt" + std::to_string(i)), "", false);
    int first = firstLineField(fields, static_cast<int>(lines.size()));
    if (first < 1) return; // more lines than fields: none is shown
    for (std::size_t i = 0; i < lines.size(); ++i) {
        MDisplayObject* field =
            e.inner->getChildrenByName("txt" + std::to_string(first + static_cast<int>(i)));
        if (!field) break;
        showText(field, lines[i], false);
    }
}

void SureQuesion::retire(MDisplayObjectContainer* dialog) {
    Elements e = find(dialog);
    for (MDisplayObject* button : {e.okBtn, e.noBtn}) {
        run(button, "onOut");
        run(button, "disable");
    }
}

void SureQuesion::backPressed(MDisplayObjectContainer* dialog) {
    Elements e = find(dialog);
    if (e.noBtn)
        run(e.noBtn, "executeOnClick");
    else if (e.okBtn)
        run(e.okBtn, "executeOnClick");
}

} // namespace engine::system
