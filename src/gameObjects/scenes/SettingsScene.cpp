/*
 * Shows the language, fullscreen and analytics options and changes them from the button methods.
 * After a change showOptions reads the values back from where they are kept, so the buttons show
 * the state in force and not a local copy. A new language also has to reach text fields that
 * already exist, which retranslateAll does by walking the scene trees and the dialog.
 */
#include "gameObjects/scenes/SettingsScene.h"

#include <algorithm>

#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/Background.h"
#include "platform/Platform.h"

namespace gameObjects::scenes {

using engine::system::MLocale;
using engine::system::Settings;

VELLORUM_REFLECT(gameObjects::scenes::SettingsScene, "gameObjects.scenes.SettingsScene", engine::MScene,
                 V_SLOT(bg) V_SLOT(resetBtn) V_SLOT(contBtn) V_SLOT(homeBtn) V_SLOT(langBtn)
                     V_SLOT(fullscreenBtn) V_SLOT(analyticsBtn) V_METHOD(nextLanguage)
                         V_METHOD(toggleFullscreen) V_METHOD(toggleAnalytics))

namespace {

// The toggle's "value" sprite: frame 0 off, 1 on.
void showSwitch(engine::MButton* b, bool on) {
    if (!b) return;
    if (auto* s = dynamic_cast<engine::MSprite*>(b->getChildrenByName("value"))) s->frame = on ? 1 : 0;
}

// A disabled language keeps its place in languagesKey under this marker key, so the positions of
// the others do not shift.
bool usable(const std::string& key) {
    return key != MLocale::DISABLED_KEY;
}

} // namespace

void SettingsScene::newPreConstruction() {
    MScene::newPreConstruction();
    bg = nullptr;
    resetBtn = contBtn = homeBtn = nullptr;
    langBtn = fullscreenBtn = analyticsBtn = nullptr;
}

void SettingsScene::onShow() {
    if (bg) bg->seedBackdrop(SKY_SEED, true);
    showOptions();
}

void SettingsScene::showOptions() {
    if (langBtn)
        if (auto* t = dynamic_cast<engine::MTextField*>(langBtn->getChildrenByName("value")))
            t->setText(languageName(MLocale::chosen));
    showSwitch(fullscreenBtn, fullscreenWanted());
    showSwitch(analyticsBtn, engine::ads::GoogleAnality::allowed());
}

// ---- language

std::string SettingsScene::languageAfter(const std::string& key) {
    // Walks the list in a circle. With keys A, disabled, B, the language after A is B (index 1 is
    // skipped), and after B comes index (2 + 1) % 3 = 0, A again.
    const std::vector<std::string>& keys = MLocale::languagesKey;
    auto at = std::find(keys.begin(), keys.end(), key);
    // An unknown key counts as position 0, so the search starts at index 1.
    const std::size_t from = at == keys.end() ? 0 : static_cast<std::size_t>(at - keys.begin());
    for (std::size_t i = 1; i <= keys.size(); ++i) {
        const std::string& next = keys[(from + i) % keys.size()];
        if (usable(next)) return next;
    }
    // Reached when no key is usable or the list is empty; in the latter case the loop body, with
    // its modulo by the size, never runs.
    return key;
}

std::string SettingsScene::languageName(const std::string& key) {
    const std::vector<std::string>& keys = MLocale::languagesKey;
    auto at = std::find(keys.begin(), keys.end(), key);
    if (at == keys.end()) return key;
    // languages runs parallel to languagesKey, so one index serves both.
    const auto& table = MLocale::languages[static_cast<std::size_t>(at - keys.begin())];
    auto name = table.find("LANGNAME");
    return name == table.end() || name->second.empty() ? key : name->second;
}

void SettingsScene::nextLanguage() {
    const std::string next = languageAfter(MLocale::chosen);
    // With a single usable language the circle ends where it began and nothing needs translating.
    if (next == MLocale::chosen) return;
    // Must come before retranslateAll, which fetches each text from the chosen language.
    MLocale::setLanguage(next);
    retranslateAll();
    showOptions();
}

void SettingsScene::retranslate(engine::MDisplayObject* tree) {
    if (!tree) return;
    // Fields without a text key, such as those filled with composed text, keep what they show.
    if (auto* t = dynamic_cast<engine::MTextField*>(tree))
        if (!t->getTranslatableID().empty()) t->setText(MLocale::g(t->getTranslatableID()));
    if (auto* c = dynamic_cast<engine::MDisplayObjectContainer*>(tree))
        for (engine::MDisplayObject* child : c->childrens)
            retranslate(child);
}

// A scene may be reached by more than one of these routes; its texts are then just set again to
// the same values. Null entries are ignored by retranslate.
void SettingsScene::retranslateAll() {
    retranslate(engine::MStage::currentScene);
    for (engine::MScene* s : engine::MStage::showStack)
        retranslate(s);
    for (auto& [name, s] : engine::Lib::staticScenes)
        retranslate(s);
    retranslate(engine::MStage::modalDialog);
}

// ---- fullscreen

bool SettingsScene::fullscreenWanted() {
    const Settings::Value v = Settings::readPermanent(FULLSCREEN_KEY);
    // A missing or non-boolean value counts as windowed.
    return v.is_boolean() && v.get<bool>();
}

void SettingsScene::applyWindowOption(platform::Platform& p) {
    // The platform is asked to toggle, not to set, so the states are compared first; a window
    // already right would otherwise be flipped.
    if (p.fullscreen() != fullscreenWanted()) p.toggleFullscreen();
}

void SettingsScene::toggleFullscreen() {
    // Stored before the window is touched, because applyWindowOption reads the choice back from
    // the store.
    Settings::writePermanent(FULLSCREEN_KEY, !fullscreenWanted());
    if (platform::Platform* p = engine::MEngine::platform()) applyWindowOption(*p);
    showOptions();
}

// ---- analytics

void SettingsScene::toggleAnalytics() {
    engine::ads::GoogleAnality::setAllowed(!engine::ads::GoogleAnality::allowed());
    showOptions();
}

} // namespace gameObjects::scenes
