/*
 * Lets a player type a name for a score and hands both to the score keepers. The constructor finds
 * the child parts, loads the stored name and installs two TextInput callbacks; typed text goes
 * through appendTyped and deletions through dropLast into the shared playerName, which showName
 * then displays. The name is class-wide state and outlives a panel, while st.editing marks the
 * panel that owns the callbacks. submit stores the name, passes the score on and removes the panel
 * before it opens the records room.
 */
#include "engine/achievements/SubmitDialogue.h"

#include <cstdint>

#include "engine/MButton.h"
#include "engine/MTextField.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/achievements/RecordsRoom.h"
#include "engine/system/Settings.h"
#include "engine/system/TextInput.h"
#include "engine/system/text/Utf8.h"
#include "platform/Platform.h"

namespace engine::achievements {

using system::Settings;
using system::text::decodeUtf8;
using system::text::encodeUtf8;

VELLORUM_REFLECT(engine::achievements::SubmitDialogue, "engine.achievements.SubmitDialogue",
                 engine::MMovieClip,
                 V_SLOT(scoreTxt) V_SLOT(nameTxt) V_SLOT(submitBtn) V_SLOT(caret) V_FIELD(score)
                     V_FIELD(androidLeaderboardID) V_FIELD(iOSLeaderboardID) V_FIELD(disableNameEdit)
                         V_FIELD(playerName) V_METHOD(submit) V_METHOD(setPlayerName))

namespace {

// The character as the name shows it (capitals), or 0 when names may not hold it.
char32_t allowed(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    // These small letters lie 0x20 above their capitals, so 0x430 becomes 0x410. The letter at
    // 0x451 is outside that run and needs its own pair.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20; // Cyrillic small letters
    if (c == 0x451) return 0x401;                  // ё
    if ((c >= 0x410 && c <= 0x42F) || c == 0x401) return c;
    return 0; // everything else, the field separator U+241E included
}

} // namespace

std::string SubmitDialogue::appendTyped(const std::string& name, const std::string& typed) {
    std::u32string have = decodeUtf8(name);
    for (char32_t c : decodeUtf8(typed)) {
        // The limit counts code points, not bytes: sixteen Cyrillic letters fit although they take
        // 32 bytes. With 15 characters present, typing "ab" adds A and drops the rest.
        if (have.size() >= MAX_NAME) break;
        if (char32_t a = allowed(c)) have.push_back(a); // U+FFFD of a broken byte is not allowed
    }
    return encodeUtf8(have);
}

std::string SubmitDialogue::dropLast(const std::string& name) {
    std::u32string have = decodeUtf8(name);
    // pop_back on an empty string is undefined, so an empty name comes back empty.
    if (!have.empty()) have.pop_back();
    return encodeUtf8(have);
}

void SubmitDialogue::newPreConstruction() {
    MMovieClip::newPreConstruction();
    scoreTxt = nameTxt = nullptr;
    submitBtn = nullptr;
    caret = nullptr;
    score = 0;
    androidLeaderboardID.clear();
    iOSLeaderboardID.clear();
    blink = 0;
}

void SubmitDialogue::setPlayerName(const std::string& name) {
    playerName = name;
    Settings::writePermanent(NAME_KEY, name);
}

void SubmitDialogue::showName() {
    if (nameTxt) nameTxt->setText(playerName);
    if (caret && nameTxt) {
        nameTxt->checkBuffersAndUpdateView();
        // Half the width is added because x is the middle of the text: x 100 and width 60 put the
        // caret at 134. The field is updated first, since its text has just changed.
        caret->x = nameTxt->x + nameTxt->fieldWidth / 2 + 4; // after the centred name
    }
}

void SubmitDialogue::constructor() {
    MMovieClip::constructor();
    // The parts may sit inside the panel's own clips (which animate them in).
    if (!scoreTxt) scoreTxt = dynamic_cast<MTextField*>(getChildrenByNameRecursive("scoreTxt"));
    // A child of another type casts to null, so showName, update and submit test these slots
    // before use.
    if (!nameTxt) nameTxt = dynamic_cast<MTextField*>(getChildrenByNameRecursive("nameTxt"));
    if (!submitBtn) submitBtn = dynamic_cast<MButton*>(getChildrenByNameRecursive("submitBtn"));
    if (!caret) caret = getChildrenByNameRecursive("caret");
    Settings::Value v = Settings::readPermanent(NAME_KEY, "");
    // A stored name is cleaned like a typed one (an older version may have kept anything).
    playerName = appendTyped("", v.is_string() ? v.get<std::string>() : std::string());
    showName();
    st.editing = this;
    system::TextInput::listener = [this](const std::string& typed) {
        if (disableNameEdit || st.editing != this) return;
        playerName = appendTyped(playerName, typed);
        showName();
    };
    // Returns true when the key was taken as a deletion, even if the name was already empty.
    system::TextInput::keyListener = [this](int code) {
        if (disableNameEdit || st.editing != this) return false;
        if (code != platform::key::Backspace && code != platform::key::Left && code != platform::key::Delete)
            return false;
        playerName = dropLast(playerName);
        showName();
        return true;
    };
}

void SubmitDialogue::destructor() {
    MMovieClip::destructor();
    // The callbacks hold a raw this and must not outlive the panel. If a newer panel has taken
    // over, editing points to that one and its callbacks have to stay.
    if (st.editing == this) {
        st.editing = nullptr;
        system::TextInput::listener = nullptr;
        system::TextInput::keyListener = nullptr;
    }
}

void SubmitDialogue::update() {
    MMovieClip::update();
    if (submitBtn) {
        submitBtn->enable();
        submitBtn->alpha = 1;
    }
    // The integer division keeps the caret visible for counts 1 to 19, hidden for 20 to 39, and so
    // on. While editing is disabled the counter stands still.
    if (caret) caret->visible = !disableNameEdit && (++blink / 20) % 2 == 0;
}

void SubmitDialogue::submit() {
    if (playerName.empty()) {
        if (nameTxt && nameTxt->parent)
            if (auto* b = dynamic_cast<MButton*>(nameTxt->parent)) b->highlight();
        return;
    }
    // Copies, so that nothing after remove() has to read the panel's members.
    const std::string name = playerName;
    const int32_t s = score;
    // Typing has changed the name in memory alone until here. It must be stored before the score
    // goes out, as LocalLeaderboard::submitScore takes the name from the permanent store.
    setPlayerName(name);
    HiscoreManager::submitScores(androidLeaderboardID, s, iOSLeaderboardID);
    HiscoreManager::keepLocalRecord(name, s);
    remove(); // the panel goes; the records room shows where the score stands
    RecordsRoom::open(name, std::to_string(s));
}

} // namespace engine::achievements
