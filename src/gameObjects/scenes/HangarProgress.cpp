// The hangar's progress: crystals, the unlocked list, boxes, port cells, engineers, the new-game
// equipment and the progress keys. Class-wide and usable without a scene: what touches the
// hangar scene does so only while one exists.
//
// Sections:
//   ---- the port grid
//   ---- crystals and the progress keys
//   ---- unlocked modules
//   ---- boxes
//   ---- crew, crystals and port cells
//   ---- a new game
#include "engine/MMovieClip.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/Settings.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"

#include <algorithm>

namespace gameObjects::scenes {

using engine::system::Settings;

// ---- the port grid

namespace {

// Opening numbers by row (top row first), left to right.
constexpr int CELL_NUMBERS[5][9] = {
    {44, 42, 40, 38, 37, 39, 41, 43, 45}, // y 4
    {35, 28, 26, 24, 22, 23, 25, 27, 36}, // y 3
    {33, 20, 14, 8, 3, 9, 15, 21, 34},    // y 2
    {31, 18, 12, 6, 2, 7, 13, 19, 32},    // y 1
    {29, 16, 10, 4, 1, 5, 11, 17, 30},    // y 0
};

// Numbers read from the settings are brought to int by arith::toInt, so load can assign them
// straight to its int fields.
int readInt(const char* key, int def) {
    return arith::toInt(Settings::readNumber(key, def));
}

} // namespace

// A hook set in st.achievement takes the key instead of the button, so an award goes one way or
// the other and not both.
void Hangar::giveAchievement(const std::string& key) {
    if (st.achievement)
        st.achievement(key);
    else
        engine::achievements::AchievementButton::giveIt(key);
}

// Gives 0 outside the grid, which can't clash with a real cell because the numbers run from 1 to
// 45 without repeats.
int Hangar::cellNumber(int x, int y) {
    if (x < -4 || x > 4 || y < 0 || y > 4) return 0;
    // The table lists the top row first, so y is flipped and x is shifted by 4. Cell (0,0) reads
    // row 4, column 4 and gives 1; cell (-4,4) reads row 0, column 0 and gives 44.
    return CELL_NUMBERS[4 - y][x + 4];
}

// A cell is open when its number is not above size. Size 5 gives (0,0), (0,1), (0,2), (-1,0) and
// (1,0), in that order; size 0 gives an empty list.
std::vector<Hangar::Cell> Hangar::openCells(int size) {
    std::vector<Cell> out;
    for (int x = -4; x <= 4; ++x)
        for (int y = 0; y <= 4; ++y)
            if (cellNumber(x, y) <= size) out.push_back({cellNumber(x, y), x, y});
    // The loops collect cells column by column, so the sort is what puts them in opening order.
    std::sort(out.begin(), out.end(), [](const Cell& a, const Cell& b) { return a.number < b.number; });
    return out;
}

// ---- crystals and the progress keys

int Hangar::getCrystals() {
    // The count is kept only in scrambled form. Code that reads or sets st.crystalsScrambled
    // directly has to handle that form itself.
    return crystalScramble::unscramble(st.crystalsScrambled);
}

void Hangar::setCrystals(int value) {
    st.crystalsScrambled = crystalScramble::scramble(value);
}

// Puts the progress values into the settings but does not flush them; commit does that. The box
// list, the unlocked list and the module store have keys of their own and are not written here.
void Hangar::save() {
    using GS = GameplayScene;
    Settings::write("triesCounter", GS::triesCounter);
    Settings::write("score", GS::score);
    Settings::write("crystalsR", GS::crystalsR);
    Settings::write("crystalsG", GS::crystalsG);
    Settings::write("crystalsB", GS::crystalsB);
    // The scrambled value goes out as it is and load takes it back the same way, so neither side
    // may convert it.
    Settings::write("crystals", st.crystalsScrambled);
    Settings::write("portSize", portSize);
    // The key is spelled differently from the field. load uses the same spelling, and changing it
    // on one side would lose the saved count.
    Settings::write("ingenersCount", enginersCount);
    Settings::write("currentLevelX", GS::currentLevelX);
    Settings::write("currentLevelY", GS::currentLevelY);
    Settings::write("completedLevelX", GS::completedLevelX);
    Settings::write("completedLevelY", GS::completedLevelY);
    Settings::write("maxCompletedLevelNum", GS::maxCompletedLevelNum);
}

void Hangar::load() {
    using GS = GameplayScene;
    GS::triesCounter = readInt("triesCounter", 0);
    GS::score = readInt("score", 0);
    GS::crystalsR = readInt("crystalsR", 1);
    GS::crystalsG = readInt("crystalsG", 1);
    GS::crystalsB = readInt("crystalsB", 1);
    // The default must be a scrambled zero, since getCrystals unscrambles whatever is stored here.
    st.crystalsScrambled = readInt("crystals", crystalScramble::scramble(0));
    portSize = readInt("portSize", MIN_PORT_SIZE);
    enginersCount = readInt("ingenersCount", 3);
    GS::currentLevelX = readInt("currentLevelX", 0);
    GS::currentLevelY = readInt("currentLevelY", 0);
    // The default is -1 while currentLevelX starts at 0, so with nothing saved the completed level
    // differs from the current one.
    GS::completedLevelX = readInt("completedLevelX", -1);
    GS::completedLevelY = readInt("completedLevelY", 0);
    GS::maxCompletedLevelNum = readInt("maxCompletedLevelNum", 0);
    // Runs once the level fields above have been read, so it works from the loaded values and not
    // those of an earlier game.
    GS::recalcMaxCompletedLeve();
    wireBase();
}

// ---- unlocked modules

std::vector<Hangar::Pair> Hangar::parseUnlocked(const std::string& text) {
    // The text is a flat list with the level before the type, while a Pair holds the type first.
    // "1,4,3,7" becomes (4,1) and (7,3). A last field without a partner is dropped.
    std::vector<Pair> out;
    if (text.empty()) return out;
    const std::vector<std::string> f = Module::splitRecord(text, ',');
    for (size_t i = 0; i + 1 < f.size(); i += 2)
        out.emplace_back(Module::parseField(f[i + 1]), Module::parseField(f[i]));
    return out;
}

// Writes what parseUnlocked reads, ordered by level and then by type: (7,3) and (4,1) give
// "1,4,3,7". The sort also brings equal pairs together, which std::unique needs to drop them. The
// list is taken by value, so the caller's order stays as it was.
std::string Hangar::formatUnlocked(std::vector<Pair> pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    // Two pairs raised to the same level would show one module twice in the shop.
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    std::string out;
    for (const Pair& p : pairs) {
        if (!out.empty()) out += ",";
        out += std::to_string(p.second) + "," + std::to_string(p.first);
    }
    return out;
}

std::vector<Hangar::Pair> Hangar::getUnlockedModules() {
    std::vector<Pair> pairs = parseUnlocked(Settings::readString(UNLOCKED_KEY, ""));
    // The saved text runs from the lowest level up, so reversing it puts the highest levels first.
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

// A higher level covers the lower ones: with level 5 of a type listed, its level 3 counts as
// unlocked too.
bool Hangar::alreadyUnlocked(int type, int level) {
    for (const Pair& p : parseUnlocked(Settings::readString(UNLOCKED_KEY, "")))
        if (p.first == type && p.second >= level) return true;
    return false;
}

// Returns false and writes nothing when the level is already covered, so true means the saved list
// has changed.
bool Hangar::unlockModule(int type, int level) {
    if (alreadyUnlocked(type, level)) return false;
    std::vector<Pair> pairs = parseUnlocked(Settings::readString(UNLOCKED_KEY, ""));
    bool raised = false;
    for (Pair& p : pairs) {
        // A pair two or more levels behind is raised, while one exactly a level behind stays and
        // gets a new pair beside it. With level 3 listed, unlocking 5 turns the 3 into 5, but
        // unlocking 4 leaves 3 and 4. Unlocking 6 after that raises both, and formatUnlocked
        // merges the two equal pairs.
        if (p.first == type && p.second < level - 1) {
            p.second = level;
            raised = true;
        }
    }
    if (!raised) pairs.emplace_back(type, level);
    Settings::write(UNLOCKED_KEY, formatUnlocked(pairs));
    return true;
}

const std::vector<Hangar::Pair>& Hangar::newGameUnlocks() {
    static const std::vector<Pair> list = {
        {Module::FUEL, 1}, {Module::RIFFLE, 1}, {Module::LASER, 1}, {Module::GRABBER, 1}};
    return list;
}

// ---- boxes

std::vector<int> Hangar::boxes() {
    // The order matters: addContainer appends at the back and a granted box is erased from the
    // front. A value that is not an array counts as no boxes.
    std::vector<int> out;
    const Settings::Value v = Settings::read(BOXES_KEY);
    if (!v.is_array()) return out;
    for (const Settings::Value& e : v) {
        if (e.is_number())
            out.push_back(arith::toInt(e.get<double>()));
        else
            engine::system::log("Hangar: skipped a box entry that is not a number: " + e.dump());
    }
    return out;
}

void Hangar::writeBoxes(const std::vector<int>& list) {
    // An empty list removes the key instead of storing an empty array.
    if (list.empty()) {
        Settings::clear(BOXES_KEY);
        return;
    }
    Settings::Value v = Settings::Value::array();
    for (int e : list)
        v.push_back(e);
    Settings::write(BOXES_KEY, v);
}

int Hangar::addContainer(int entry) {
    // An entry of -1 asks for a box fitting the current level. The resolved entry is what gets
    // stored and returned.
    if (entry == -1) entry = boxLevel(GameplayScene::getCurrentLevelNum());
    std::vector<int> list = boxes();
    list.push_back(entry);
    writeBoxes(list);
    needCheckBoxes = true;
    return entry;
}

std::string Hangar::boxButtonName(int entry) {
    if (entry == ENGINEER_BOX) return "enginer_btn";
    // Any other entry is a module box, and its number is the level grantShownBox gives the module.
    if (entry == PILOT_BOX) return "aust_btn";
    return "contBtn";
}

// Clears only what is known of the box on screen. The saved list is left alone, so a box whose
// reward was not granted is still in it for the next check.
void Hangar::forgetShownBox() {
    boxAdded = false;
    needCheckBoxes = true;
    st.shownBox = 0;
    st.shownBoxOpened = false;
    st.shownBoxGranted = false;
    st.boxModule = nullptr;
    moduleFromBox = nullptr;
}

void Hangar::commit() {
    Settings::flush();
}

namespace {

// Takes the box on screen off the box list, once: its reward is being granted in this write.
bool takeShownBox(int kind) {
    // True comes back only for the first grant of a shown box of this kind. Callers use that both
    // to avoid taking a second box off the list and to decide whether to commit.
    HangarState& s = Hangar::st;
    if (!s.boxAdded || s.shownBoxGranted || s.shownBox != kind) return false;
    std::vector<int> list = Hangar::boxes();
    if (!list.empty()) list.erase(list.begin());
    Hangar::writeBoxes(list);
    s.shownBoxGranted = true;
    return true;
}

} // namespace

void Hangar::grantShownBox() {
    // The engineer and pilot branches leave shownBoxGranted to takeShownBox. Setting it here first
    // would make that call refuse, and the box would stay on the list.
    if (!boxAdded || st.shownBoxGranted) return;
    if (st.shownBox == PILOT_BOX) {
        increasePort();
        return;
    }
    if (st.shownBox == ENGINEER_BOX) {
        addEnginer();
        return;
    }
    // A module box: the module goes into the store at once (shown when the box ends), and the
    // store is saved with the box taken off the list.
    Hangar* h = currentHangar;
    if (h && h->defaultAcceptor && h->modulesLayer) {
        // Without a module picked for the box the type falls back to RIFFLE. The level is held to
        // at least 1, so an entry of 0 still makes a level 1 module.
        const int type = moduleFromBox ? moduleFromBox->type : static_cast<int>(Module::RIFFLE);
        try {
            Module* m = Module::getNew(type, std::max(1, st.shownBox));
            m->alpha = 0;
            h->modulesLayer->addChild(m);
            h->defaultAcceptor->accept(m);
            st.boxModule = m;
        } catch (const std::exception& e) {
            engine::system::log(std::string("Hangar: the box module could not be made: ") + e.what());
        }
    }
    st.shownBoxGranted = true;
    std::vector<int> list = boxes();
    if (!list.empty()) list.erase(list.begin());
    writeBoxes(list);
    // The store and the progress keys follow the shortened box list before the single commit, so
    // the module and the removal of its box are flushed together.
    if (h && h->defaultAcceptor) h->defaultAcceptor->save(STORE_KEY);
    save();
    commit();
}

// ---- crew, crystals and port cells

void Hangar::addCrystalR() {
    // Changes only the count in memory; it reaches the settings with the next save.
    GameplayScene::crystalsR += 1;
}

void Hangar::addCrystalG() {
    GameplayScene::crystalsG += 1;
}

void Hangar::addCrystalB() {
    GameplayScene::crystalsB += 1;
}

void Hangar::addCrystals() {
    // The sum is made on the plain number, as adding to the scrambled value would not add
    // crystals.
    setCrystals(getCrystals() + 100);
    if (currentScene) currentScene->refreshCounters();
}

void Hangar::addEnginer() {
    // The box is taken before the count is saved, so both changes are in the settings by the time
    // of the commit below.
    const bool fromBox = takeShownBox(ENGINEER_BOX);
    if (Hangar* h = currentHangar; h && h->labBtn) {
        h->labBtn->visible = true;
        h->labBtn->alpha = 1;
        h->labBtn->resetTimeLine();
        h->labBtn->play();
    }
    enginersCount = std::min(MAX_ENGINEERS, enginersCount + 1);
    save();
    // Only a box reward is flushed at once. Other calls leave the flush to whoever commits next.
    if (fromBox) commit();
}

// Returns whether the port grew. At full size it returns false, but a shown pilot box is still
// taken off the list and the progress is saved.
bool Hangar::increasePort() {
    const bool fromBox = takeShownBox(PILOT_BOX);
    bool changed = false;
    if (portSize < MAX_PORT_SIZE) {
        portSize += 1;
        changed = true;
        // The size test above stops further growth at the maximum, so this fires on the step that
        // reaches it and not on later calls.
        if (portSize == MAX_PORT_SIZE) giveAchievement("BUILD45");
        if (Hangar* h = currentHangar) {
            // Called after portSize has been raised, so the rebuild sees the new size.
            h->buildPorts();
            if (h->pilotsIcon) {
                h->pilotsIcon->resetTimeLine();
                h->pilotsIcon->play();
            }
        }
    }
    save();
    if (fromBox) commit();
    if (currentScene) currentScene->refreshCounters();
    return changed;
}

// ---- a new game

const std::vector<Hangar::StartModule>& Hangar::newGameShip() {
    // Each entry is type, level, x and y in grid coordinates, so the three modules stand one above
    // another in the middle column.
    static const std::vector<StartModule> ship = {
        {Module::FUEL, 1, 0, 0}, {Module::GRABBER, 1, 0, 1}, {Module::CABIN, 1, 0, 2}};
    return ship;
}

const std::vector<Hangar::Pair>& Hangar::newGameStore() {
    static const std::vector<Pair> store = {{Module::PLASMA, 1},  {Module::PLASMA, 3},  {Module::PLASMA, 5},
                                            {Module::PLASMA, 10}, {Module::CABIN_1, 5}, {Module::CABIN_2, 5},
                                            {Module::CABIN_3, 5}, {Module::RIFFLE, 1},  {Module::GRABBER, 1}};
    return store;
}

std::string Hangar::newGameShipRecord() {
    std::string out;
    for (const StartModule& m : newGameShip()) {
        if (!out.empty()) out += "#";
        // Writes type, level, column and row, with column and row counted from the top left as in
        // CELL_NUMBERS. The cabin at (0,2) ends in ",4,2" and the fuel module at (0,0) in ",4,4".
        out += std::to_string(m.type) + "," + std::to_string(m.level) + "," + std::to_string(m.x + 4) + "," +
               std::to_string(4 - m.y);
    }
    return out;
}

// Clears the class-wide state first, which works without a hangar, and then empties the scene if
// there is one. It does not save.
void Hangar::reset() {
    Hangar* h = currentHangar;
    needShowEffect = false;
    st.mapAfterLevel = false;
    setCrystals(0);
    forgetShownBox();
    // These pointers may refer to modules removed further down, so they are dropped first.
    dragModule = overedModule = describedModule = nullptr;
    gettedFromAcceptor = nullptr;
    if (!h) return;
    if (engine::MDisplayObject* box = h->getChildrenByName("contBtn")) box->remove();
    if (Ship* s = h->ship()) {
        for (Module* m : s->modulesInPlay())
            m->remove();
        s->reset();
    }
    if (h->modulesLayer) {
        // The loop runs over a copy because removing a child changes the layer's own list.
        // Children that are not modules stay.
        std::vector<engine::MDisplayObject*> all = h->modulesLayer->childrens;
        for (engine::MDisplayObject* o : all)
            if (dynamic_cast<Module*>(o)) o->remove();
    }
}

} // namespace gameObjects::scenes
