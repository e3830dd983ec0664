#pragma once
// The score panel (library object "scoresUI"): shows the score, lets the player type a name and
// submits both. Children linked by name: "scoreTxt", "nameTxt" (text fields), "submitBtn" (its
// call path "this␞parent␞submit"), "caret" (blinks after the name while it can be edited).
//
// The name comes from typed text (the platform's text input, never raw key codes): letters (Latin
// and Cyrillic, shown as capitals), digits and spaces; anything else is dropped, the field
// separator U+241E included; at most MAX_NAME characters. Backspace, Delete and Left remove the
// last character. The name is kept in the permanent store ("playerName").
//
// submit() sends the score to the platform's leaderboard, keeps it in the local records, and, when
// a web score service is set, sends name and score there; the records room then opens with the
// answer (or, without a service, with the local records and a notice). An empty name is not
// submitted: the name field wobbles instead. Nothing here throws.
#include "engine/MMovieClip.h"
#include "engine/system/State.h"

#include <cstdint>
#include <string>

namespace engine {
class MButton;
class MTextField;
} // namespace engine

namespace engine::achievements {

class SubmitDialogue : public MMovieClip {
    VELLORUM_CLASS(SubmitDialogue)

    static constexpr std::size_t MAX_NAME = 16;
    static constexpr const char* NAME_KEY = "playerName";

    MTextField* scoreTxt = nullptr; // named child slots
    MTextField* nameTxt = nullptr;
    MButton* submitBtn = nullptr;
    MDisplayObject* caret = nullptr;
    int32_t score = 0;
    std::string androidLeaderboardID, iOSLeaderboardID;
    int32_t blink = 0;

    struct State {
        State() {}
        bool disableNameEdit = false;
        std::string playerName;
        SubmitDialogue* editing = nullptr; // the panel taking typed text
    };
    static inline State st;
    static inline auto& disableNameEdit = st.disableNameEdit;
    static inline auto& playerName = st.playerName;
    static void reset() { st = {}; }
    VELLORUM_STATE(SubmitDialogue)

    void newPreConstruction() override;
    void constructor() override;
    void destructor() override;
    void update() override;

    void submit();
    static void setPlayerName(const std::string& name);
    // What typing `typed` after `name` gives: the allowed characters only, capitals, cut to MAX_NAME.
    static std::string appendTyped(const std::string& name, const std::string& typed);
    // `name` without its last character (a whole UTF-8 character).
    static std::string dropLast(const std::string& name);

  private:
    void showName();
};

} // namespace engine::achievements
