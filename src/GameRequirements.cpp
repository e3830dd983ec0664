// What the game requires of its data and content, for the data check (--validate-data, and the
// quick check at every start). The engine's own requirements come from the engine
// (engine::DataCheck::engineRequirements); these are the game's.
//
// Adding a requirement is one line: a name on a line of its own in the list it belongs to. When
// you author a scene, object or picture that is listed under "not authored yet", take its line
// out: the check points out listed content that exists.
//
// Sections: text keys · every-language keys · same in every language · scenes · objects · object
// prefixes · class names loaded · sound fields · not authored yet.
#include "GameRequirements.h"

#include <sstream>

namespace {

// ---- text keys the game looks up: the default language holds each
const char* const TEXT_KEYS = R"(
GALAXY_S
GALAXY_E
GALAXY_GL
GALAXY_SO
GALAXY_M
A_BUILD45
AN_BUILD45
AG_BUILD45
A_KILL3BOSS
AN_KILL3BOSS
AG_KILL3BOSS
A_SAVE20
AN_SAVE20
AG_SAVE20
A_UPGRADE20
AN_UPGRADE20
AG_UPGRADE20
A_WINNER
AN_WINNER
AG_WINNER
CABIN
CABIN_1
CABIN_2
CABIN_3
FUEL
RIFFLE
LASER
SHIELD
GRABBER
ROCKET
ALIENGUN
PLASMA
SHIELD2
CRAFTED
NUKE
HEAL
CALL
CABIN_1_EXD
CABIN_2_EXD
CABIN_3_EXD
LEVEL_D
NEWKIND
PRICE:
HP:
DAMAGE:
RANGE:
CAPACITY:
FUEL:
RELOAD:
BUTTONIZED
COMPLETED
DANGER
G_PLACE
DANGERLEVEL
ARHVIDEON
ALIEN_S
ALIEN_M
ALIEN_B
HEALTH
DAMAGE
SHOOTER
KAMIKADZE
MELE
TRASH
TRASH2
WEAPONS
SERVICES
NOCRYSTALS
INGENERS
NEED_RC
NEED_GC
NEED_BC
WAVE
MECHANIC
MECHANIC_F
SUREENEW_TITLE
SUREENEW_TEXT
CRASH_TITLE
CRASH_TEXT
CRASH_REPORT
FINDEDPILOT_T2
FINDEDENGINER_T2
PLAY
CONTINUE
NEWGAME
SETTINGS
HISCORES
MOREGAMES
QUIT
CLICKTOC
CLICKTOSPAWN
COMPLETE
CONGRATULATIONS
CONTROLL:
CRYSTTAKED
CRYST_B
CRYST_G
CRYST_R
EWERYTIME
FINDEDENGINER
FINDEDENGINER_T1
FINDEDPILOT
FINDEDPILOT_T1
FORTODAY
GALAXYFREE
LAUNCH
LEVEL
LIVERS
LOSE
MAINMENU
NOCRYSTALS_M
OPENEDTECH
PAUSE
PLEASEWAIT
REPAIRUNIT
RESET
TECHTOOPEN
THANKSFP
TIME:
TITLE
)";

// ---- text keys every language holds
const char* const EVERY_LANGUAGE_KEYS = R"(
GALAXY_S
GALAXY_E
GALAXY_GL
GALAXY_SO
)";

// ---- text keys a language may not change: planet names are generated from these syllables
const char* const SAME_IN_EVERY_LANGUAGE = R"(
GALAXY_S
GALAXY_E
GALAXY_GL
GALAXY_SO
)";

// ---- scenes the code shows, and those of them that must be static
const char* const SCENES = R"(
mainMenu
hangar
mapScene
details
recordsRoom
winroom
gameplay
shop
)";
const char* const STATIC_SCENES = R"(
hangar
)";

// ---- library objects the code loads
const char* const OBJECTS = R"(
vipText
splash
pointer_bad
pointer_good
nuclear
nuclear2
groundD
supportShip_1
supportShip_2
supportShip_3
supportShip_w
supportShip_b
motherBase
eff_hideWave
coin
alien_L
alien_M
alien_B
enemyBody
alien_spy
beamM
scream
exp_a_s
exp_a_b
lair_h
lair_e
lair_s
lair_b
lair_c
lair_
lair_i_p2
lair_i_t
lair_i_p
lair_i_p3
lair_i_p4
lair_i_p5
lair_i_el
lair_i_er
lair_i_el2
lair_i_er2
lair_i_el3
lair_i_er3
lair_i_el4
lair_i_er4
lair_i_el5
lair_i_er5
dieModule
shipLink
engine
taker
taker2
takerM
mod_nuke
mod_heal
mod_call
mod_btnlvl2
mod_btnlvl3
shield_f
exp_module
exp_fire
particleG
bullet
rocket
rocketHolder
bulletB
exp_s
res_C
res_R
res_G
res_B
res_cont
res_aust
res_enginer
res_f
circle
map_star
map_hl
map_lock
map_link
mapItem
win_panel
port_a
port_l
eff_showWave
contBtn
aust_btn
enginer_btn
shopItem
shopGroup
shopItemNew
shopItemHelp
animR
animG
animB
animRr
animGr
animBr
)";

// ---- library objects the code picks one of by the start of their name: at least one each
const char* const OBJECT_PREFIXES = R"(
enemyHand_
)";

// ---- class names the code loads as classes: a library prototype of that name would hide one

const char* const CLASS_NAMES_LOADED = R"(
gameObjects.Module
gameObjects.Gun
engine.MSprite
)";

// ---- registry-id fields of game classes that hold sound ids (the others hold texture ids)
const char* const SOUND_FIELDS = R"(
sound
)";

// ---- not authored yet: pictures, scenes and objects that may be missing for now
const char* const NOT_AUTHORED_YET = R"(
Friend_body
Friend_hand
Friend_leg
Fx_noDebris
)";

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

engine::DataRequirements gameRequirements() {
    engine::DataRequirements r;
    r.textKeys = words(TEXT_KEYS);
    r.everyLanguageKeys = words(EVERY_LANGUAGE_KEYS);
    r.sameInEveryLanguage = words(SAME_IN_EVERY_LANGUAGE);
    r.scenes = words(SCENES);
    r.staticScenes = words(STATIC_SCENES);
    r.objects = words(OBJECTS);
    r.objectPrefixes = words(OBJECT_PREFIXES);
    r.classNamesLoaded = words(CLASS_NAMES_LOADED);
    r.soundFields = words(SOUND_FIELDS);
    for (const std::string& name : words(NOT_AUTHORED_YET))
        r.notYet.insert(name);
    return r;
}

engine::DataRequirements dataRequirements() {
    return engine::DataCheck::engineRequirements().add(gameRequirements());
}
