// The question dialog: fills a "sureQuestion" library object (title, message lines, yes and no
// buttons) and answers the back key while a dialog is shown.
//
// Expected structure: zero or more nested containers named "container"; in the innermost one the
// buttons "okBtn" and "noBtn" (each with a text field in its "label" slot), the text field
// "title" and the line fields "txt1", "txt2", ... numbered from 1 without gaps. The buttons are
// MButtons, or objects of another class with the methods onOut, disable and executeOnClick; a
// button without one is named in the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class MDisplayObject;
class MDisplayObjectContainer;
} // namespace engine

namespace engine::system {

class SureQuesion {
  public:
    struct Elements {
        MDisplayObjectContainer* inner =
            nullptr; // the innermost container (the dialog itself without nesting)
        MDisplayObject* okBtn = nullptr;
        MDisplayObject* noBtn = nullptr;
        MDisplayObject* title = nullptr;
    };

    static Elements find(MDisplayObjectContainer* dialog);

    // Fills the dialog. Without a no label the No button is hidden and disabled and the OK
    // button moves half way towards it.
    static void init(MDisplayObjectContainer* dialog, const std::string& title, const std::string& text,
                     const std::string& yesLabel, std::function<void()> onYes, const std::string& noLabel,
                     std::function<void()> onNo);

    // The message split at every line feed and every carriage return (each one is a break).
    static std::vector<std::string> splitLines(const std::string& text);
    // Number of line fields "txt1".."txtN" without gaps.
    static int lineFieldCount(MDisplayObjectContainer* inner);
    // Field number of the first line for `lines` lines in `fields` fields (may be 0 or less:
    // then nothing is shown).
    static int firstLineField(int fields, int lines);

    // The dialog is hiding: its buttons leave their hover look and take no more clicks.
    static void retire(MDisplayObjectContainer* dialog);
    // Back key while a dialog is shown: clicks No if there is one, else OK.
    static void backPressed(MDisplayObjectContainer* dialog);
};

} // namespace engine::system
