// The ship module.
//
// Sections:
//   ---- the type table and the texts
//   ---- records
//   ---- making a module and its view
//   ---- in play: hits, death, loading, buttons
//   ---- hooks of the display tree
#include "gameObjects/Module.h"

#include "Player.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Gun.h"
#include "gameObjects/LosedDetail.h"
#include "gameObjects/Resource.h"
#include "gameObjects/Ship.h"
#include "gameObjects/Taker.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

VELLORUM_REFLECT(gameObjects::Module, "gameObjects.Module", Unit,
                 V_FIELD(fuel) V_FIELD(capacity) V_FIELD(price) V_FIELD(toX) V_FIELD(toY) V_FIELD(type)
                     V_FIELD(bar) V_FIELD(currentLoading) V_FIELD(controll) V_FIELD(acceptor)
                         V_FIELD(priority) V_FIELD(gun) V_FIELD(button) V_FIELD(isButtoned)
                             V_FIELD(isOnShipModule) V_FIELD(artBaseImage) V_FIELD(artSeed) V_FIELD(dragTime)
                                 V_FIELD(attacker) V_FIELD(fuelSeed) V_FIELD(ship) V_METHOD(updateView)
                                     V_METHOD(updateFrameView) V_METHOD(refreshBar)
                                         V_METHOD(prepareToAnimation) V_METHOD(buttonPressed)
                                             V_METHOD(repairContext) V_METHOD(dropAllResources)
                                                 V_METHOD(ripOff))

namespace gameObjects {

using scenes::GameplayScene;

namespace {
// After a render-context loss the art asks every module and turret for its frame again.
const bool repairWired = (Player::repairHolders = &Module::repairContext, true);
} // namespace

using engine::Lib;
using engine::MDisplayObject;
using engine::MSprite;
using engine::system::Value;

// ---- the type table and the texts --------------------------------------------------------

namespace {

// Name lookup in both directions and the check for known types share this table. A type without a
// row here makes typeToName throw, and with it viewPlan and updateView.
const std::pair<int, const char*> kTypes[] = {
    {Module::CABIN, "CABIN"},     {Module::CABIN_1, "CABIN_1"},   {Module::CABIN_2, "CABIN_2"},
    {Module::CABIN_3, "CABIN_3"}, {Module::FUEL, "FUEL"},         {Module::RIFFLE, "RIFFLE"},
    {Module::LASER, "LASER"},     {Module::SHIELD, "SHIELD"},     {Module::GRABBER, "GRABBER"},
    {Module::ROCKET, "ROCKET"},   {Module::ALIENGUN, "ALIENGUN"}, {Module::PLASMA, "PLASMA"},
    {Module::SHIELD2, "SHIELD2"}, {Module::CRAFTED, "CRAFTED"},   {Module::NUKE, "NUKE"},
    {Module::HEAL, "HEAL"},       {Module::CALL, "CALL"},
};

std::string text(const std::string& key) {
    return engine::system::MLocale::g(key);
}

bool hasText(const std::string& key) {
    return engine::system::MLocale::haveId(key);
}

// A value that is an integer count of hundredths, shortest form: 150 -> "1.5".
std::string hundredths(long long n) {
    // The sign is set apart because -50 / 100 is 0 and would lose it; this way -50 gives "-0.5".
    std::string sign = n < 0 ? "-" : "";
    if (n < 0) n = -n;
    std::string s = sign + std::to_string(n / 100);
    long long f = n % 100;
    if (f == 0) return s;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02lld", f);
    std::string frac = buf;
    // At most one zero can go, as f isn't 0 here: "50" becomes "5", while "05" stays.
    if (frac.back() == '0') frac.pop_back();
    return s + "." + frac;
}

// Reload in seconds, kept to hundredths (truncated).
long long reloadHundredths(int delay) {
    // A delay of 90 gives 150, later shown as 1.5, and a delay of 50 gives 83, shown as 0.83.
    return arith::toInt(delay / 60.0 * 100);
}

std::string difference(double d) {
    std::string s = d > 0 ? "+" : "";
    if (d == std::trunc(d)) return s + std::to_string(static_cast<long long>(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", d);
    return s + buf;
}

std::string line(const std::string& key, const std::string& value, const std::string& suffix = "") {
    return text(key) + " " + value + suffix + "\n";
}

} // namespace

std::string Module::typeToName(int type) {
    for (const auto& [id, name] : kTypes)
        if (id == type) return name;
    throw std::invalid_argument("Unknown module type");
}

// An unknown name gives -1, unlike typeToName, which throws for an unknown id.
int Module::nameToType(const std::string& name) {
    for (const auto& [id, n] : kTypes)
        if (name == n) return id;
    return -1;
}

bool Module::isKnownType(int type) {
    for (const auto& entry : kTypes)
        if (entry.first == type) return true;
    return false;
}

bool Module::isPremiumType(int type) {
    return type == PLASMA || type == CABIN_1 || type == CABIN_2 || type == CABIN_3;
}

bool Module::isButtonType(int type) {
    return type == NUKE || type == HEAL || type == CALL;
}

// Sets a price for the three button types and leaves the price of other types alone. A NUKE of
// level 3 costs 120.
void Module::calculatePrice() {
    if (type == NUKE)
        price = 40 * level;
    else if (type == HEAL)
        price = 50 * level;
    else if (type == CALL)
        price = 20 * level;
}

std::string Module::getTitle() const {
    std::string t = text(typeToName(type));
    if (level > 0) {
        std::string l = text("LEVEL_D");
        // Premium modules show five times their level, so level 2 reads as 10.
        const std::string n = std::to_string(isPremium() ? 5 * level : level);
        size_t at = l.find('%');
        // Just the first '%' is replaced; a text without one is appended as it stands.
        if (at != std::string::npos) l.replace(at, 1, n);
        t += " " + l;
    }
    return t;
}

std::string Module::getDescText() const {
    return getDescTextEx(nullptr);
}

// Builds one line per value. With another module given, a differing value is shown as the other's
// number followed by the step to this one: HP 30 against 20 reads "20+10".
std::string Module::getDescTextEx(const Module* other) const {
    std::string out;
    if (!isPremium() && price != 0) out += line("PRICE:", std::to_string(price));
    auto compared = [&](const char* key, int v, int u) {
        // A value of zero in this module drops the line, even when the other module has one.
        if (v == 0) return;
        if (!other || v == u)
            out += line(key, std::to_string(v));
        else
            out += line(key, std::to_string(u) + difference(static_cast<double>(v) - u));
    };
    compared("HP:", HP, other ? other->HP : 0);
    compared("DAMAGE:", damage, other ? other->damage : 0);
    compared("RANGE:", range, other ? other->range : 0);
    compared("CAPACITY:", capacity, other ? other->capacity : 0);
    compared("FUEL:", fuel, other ? other->fuel : 0);
    if (isButtonType(type)) out += text("BUTTONIZED") + "\n";
    // Button modules get a delay of 0 in addButton and so show no reload line.
    if (delay > 0) {
        const std::string suffix = bulletsCount > 1 ? " x " + std::to_string(bulletsCount) : "";
        const long long v = reloadHundredths(delay);
        // With delays 90 and 120 this module has 150 and the other 200, which reads "2-0.50". The
        // bullet count in the suffix is this module's own.
        const long long u = other ? reloadHundredths(other->delay) : 0;
        if (!other || v == u)
            out += line("RELOAD:", hundredths(v), suffix);
        else
            out += line("RELOAD:", hundredths(u) + difference(v / 100.0 - u / 100.0), suffix);
    }
    const std::string extra = typeToName(type) + "_EXD";
    if (hasText(extra)) out += text(extra);
    return out;
}

// ---- records ------------------------------------------------------------------------------

int Module::parseField(const std::string& f) {
    size_t i = 0;
    bool negative = false;
    if (i < f.size() && f[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == f.size()) return 0;
    uint32_t v = 0; // wraps modulo 2^32 as the game's integers do
    for (; i < f.size(); ++i) {
        if (f[i] < '0' || f[i] > '9') return 0;
        // Unsigned arithmetic makes overflow well defined: "4294967297" wraps to 1.
        v = v * 10u + static_cast<uint32_t>(f[i] - '0');
    }
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
}

// Empty fields are kept, so "1,,2" has three parts and an empty text has one empty part. The
// positions parseRecord counts on therefore don't shift.
std::vector<std::string> Module::splitRecord(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

Module::Record Module::parseRecord(const std::string& text) {
    const std::vector<std::string> f = splitRecord(text, ',');
    // Fields beyond the end of the record read as 0, so short records are accepted.
    auto at = [&](size_t i) { return i < f.size() ? parseField(f[i]) : 0; };
    Record r;
    r.type = at(0);
    r.level = std::clamp(at(1), 0, MAX_LEVEL);
    size_t next = 2;
    // A crafted module carries five more numbers, in the order save writes them, which moves the
    // grid pair from field 2 to field 7. The clamps keep damaged records within range, with HP at
    // least 1.
    if (r.type == CRAFTED) {
        r.damage = std::clamp(at(2), 0, 1000000);
        r.range = std::clamp(at(3), 0, 100000);
        r.bulletsCount = std::clamp(at(4), 0, 1000);
        r.HP = std::clamp(at(5), 1, 1000000000);
        r.price = std::clamp(at(6), 0, 1000000000);
        next = 7;
    }
    // The grid place counts only when both column and row are there. "0,1,3,2" has column 3 and
    // row 2, which load turns into 150 and 100.
    if (f.size() >= next + 2) {
        r.hasGrid = true;
        r.column = at(next);
        r.row = at(next + 1);
    }
    return r;
}

Module* Module::load(const std::string& text) {
    const Record r = parseRecord(text);
    const double X = r.hasGrid ? r.column * 50.0 : 0;
    const double Y = r.hasGrid ? r.row * 50.0 : 0;
    return getNew(r.type, r.level, X, Y, r.damage, r.range, r.bulletsCount, r.HP, r.price);
}

// The five extra numbers are written for CRAFTED alone, because getNew takes them over for that
// type alone.
std::string Module::save() const {
    std::string s = std::to_string(type) + "," + std::to_string(level);
    if (type == CRAFTED)
        for (int v : {damage, range, bulletsCount, HP, price})
            s += "," + std::to_string(v);
    return s;
}

std::string Module::save(double shipX, double shipY) const {
    // Adding 25, half a cell, before the cut picks the nearer cell: an offset of 130 gives 155 /
    // 50 = 3.1, so 3, and 120 gives 2. The rest position toX is used instead of x, so swaying
    // doesn't change the record.
    return save() + "," + std::to_string(arith::toInt((toX - shipX + 25) / 50)) + "," +
           std::to_string(arith::toInt((toY - shipY + 25) / 50));
}

// ---- making a module and its view -----------------------------------------------------------

namespace {

// A library object by name; a missing one is logged and left out (null).
MDisplayObject* loadPart(const std::string& name) {
    try {
        return Lib::loadObject(name);
    } catch (const engine::LibError& e) {
        engine::system::log(std::string("Module: ") + e.what());
        return nullptr;
    }
}

} // namespace

// Works out from type and level what a module looks like and which parts it needs, without
// touching any module. updateView carries the plan out.
Module::ViewPlan Module::viewPlan(int type, int level) {
    typeToName(type); // unknown ids stop here
    ViewPlan v;
    switch (type) {
    case CABIN:
    case CABIN_1:
    case CABIN_2:
    case CABIN_3: {
        static const int bodies[] = {182, 196, 197, 198};
        // The type is the index, so the four cabin constants must stay 0 to 3.
        v.bodyImage = bodies[type];
        v.animSpeed = 0.02 + 0.001 * type;
        v.controll = 1;
        break;
    }
    case SHIELD:
        v.bodyImage = IMG_GENERATED;
        v.artBaseImage = 52;
        break;
    case SHIELD2:
        v.bodyImage = IMG_GENERATED;
        v.artBaseImage = 138;
        break;
    case FUEL:
        v.bodyImage = IMG_GENERATED;
        v.artBaseImage = 54;
        v.artSeed = fuelSeed;
        break;
    case GRABBER:
        // A grabber below level 1 gets no claw. Level 3 has two claws at opposite offsets, each
        // with a takersCount of 1, which loadResource uses to stop early.
        if (level == 1)
            v.claws = {{"taker", 0, 0, 0}};
        else if (level == 2)
            v.claws = {{"taker2", 0, 0, 0}};
        else if (level == 3)
            v.claws = {{"taker2", -6, 9, 1}, {"taker2", 6, -9, 1}};
        else if (level >= 4)
            v.claws = {{"takerM", 0, 0, 0}};
        break;
    case LASER:
        v.shooter = true;
        v.bulletFrame = 1;
        break;
    case ROCKET:
        v.shooter = true;
        v.bulletName = "rocket";
        break;
    case RIFFLE:
    case CRAFTED:
        v.shooter = true;
        break;
    case ALIENGUN:
        v.bodyImage = IMG_ALIENGUN;
        v.shooter = true;
        v.bulletFrame = 4;
        break;
    case PLASMA:
        v.shooter = true;
        v.bulletFrame = 5;
        break;
    case NUKE:
    case HEAL:
    case CALL:
        // These types have set hit points: 20 for NUKE, 15 for HEAL, and 10 per level for CALL, so
        // 30 at level 3.
        v.fixedHP = type == NUKE ? 20 : type == HEAL ? 15 : 10 * level;
        v.button = type == NUKE ? "mod_nuke" : type == HEAL ? "mod_heal" : "mod_call";
        v.bodyImage = IMG_BUTTON;
        if (level > 1) v.badge = "mod_btnlvl" + std::to_string(level);
        break;
    default:
        break;
    }
    return v;
}

Module* Module::getNew(int type, int level, double X, double Y, int damage, int range, int bulletsCount,
                       int HP, int price) {
    auto* m = dynamic_cast<Module*>(Lib::loadObject("gameObjects.Module"));
    if (!m) throw std::logic_error("the library class gameObjects.Module is not a module");
    // Type, level and the crafted numbers must be in place before updateView, which builds
    // everything from them and copies HP to currentHP.
    m->type = type;
    m->level = level;
    m->gun = nullptr;
    if (type == CRAFTED) {
        m->damage = damage;
        m->range = range;
        m->bulletsCount = bulletsCount;
        m->HP = HP;
        m->price = price;
    }
    // An unknown type throws in here. The half-built module is removed before the exception goes
    // on to the caller.
    try {
        m->updateView();
    } catch (...) {
        m->remove();
        throw;
    }
    m->r = UPRIGHT;
    // Position and rest position start equal, so the spring in updateLogic has nothing to pull at
    // first.
    m->x = m->toX = X;
    m->y = m->toY = Y;
    return m;
}

// Rebuilds the whole view from type and level, and may run again on the same module. It resets the
// fields, drops old parts, applies the plan, takes the parameters from Player and then adds button
// or turret. Each run also restores full hit points and forgets the loaded items without dropping
// them.
void Module::updateView() {
    loadedItems.clear();
    animation = IMG_BODY;
    artSeed = 33;
    artBaseImage = 0;
    bounds = 25;
    // The bar is made once and kept over later rebuilds; if it can't be loaded, the module works
    // without it.
    if (!bar) {
        bar = dynamic_cast<MSprite*>(loadPart("engine.MSprite"));
        if (bar) {
            bar->animation = IMG_BAR;
            bar->x = -18;
            bar->y = 0;
        }
    }
    if (bar) addChild(bar);

    bulletType = 0;
    bulletName.clear();
    fuel = capacity = controll = priority = 0;
    delay = 90;
    isShooter = false;
    isButtoned = false;
    name = typeToName(type);

    // A rebuilt view drops the claws and the button of the last one.
    for (MDisplayObject* c : claws_)
        if (!c->isInFreeList() && c->parent == this) c->remove();
    claws_.clear();
    // The stored pointer may outlive the button, and an object in the free list may be reused. It
    // is removed just when it is live and still hangs on this module.
    if (button && !button->isInFreeList() && button->parent == this) button->remove();
    button = nullptr;

    const ViewPlan v = viewPlan(type, level);
    animation = v.bodyImage;
    // While dragTime is set the body stands still, and addButton leaves the button disabled.
    animSpeed = dragTime ? 0 : v.animSpeed;
    controll = v.controll;
    isShooter = v.shooter;
    bulletType = v.bulletFrame;
    bulletName = v.bulletName;
    artBaseImage = v.artBaseImage;
    artSeed = v.artSeed;
    for (const ClawPlan& c : v.claws)
        addClaw(c);
    if (type == GRABBER) currentLoading = 0;
    // A negative fixedHP means the plan sets no hit points.
    if (v.fixedHP >= 0) HP = v.fixedHP;

    // Runs once the type's fields are set and before the lines that use its results: the lower
    // limit for HP, a shield's bounds and currentHP.
    Player::setModuleParameters(*this);
    if (!v.button.empty()) {
        damage = range = bulletsCount = 0;
        isButtoned = true;
        addButton(v);
    }
    // A module with no hit points would ignore every hit.
    HP = std::max(1, HP);
    // A shield's bounds are as wide as its range, not the 25 of other modules.
    if (type == SHIELD || type == SHIELD2) bounds = range;
    currentHP = HP;
    refreshBar();
    // Button modules stop here: they keep the button picture and priority 0 and get no turret.
    if (isButtoned) return;

    updateFrameView();
    // Higher levels get lower numbers and the type separates equal levels: type 3 gives -1997 at
    // level 2 and -997 at level 1.
    priority = -1000 * level + type;
    if (type == GRABBER) delay = 30;
    if (isShooter) {
        addTurret();
    } else if (gun) {
        if (!gun->isInFreeList()) gun->remove();
        gun = nullptr;
    }
}

void Module::addClaw(const ClawPlan& c) {
    MDisplayObject* part = loadPart(c.name);
    auto* claw = dynamic_cast<Taker*>(part);
    if (!claw) {
        // A loaded object of the wrong class is removed so that it isn't left without an owner.
        if (part) {
            engine::system::log("Module: the library object " + c.name + " is not a claw");
            part->remove();
        }
        return;
    }
    claw->x = claw->baseX = c.x;
    claw->y = claw->baseY = c.y;
    claw->module = this;
    claw->takersCount = c.takersCount;
    addChild(claw);
    claws_.push_back(claw);
}

// Adds the clickable part. When it can't be loaded, the module stays without a button and the rest
// of the view still gets built.
void Module::addButton(const ViewPlan& v) {
    auto* b = dynamic_cast<engine::MButton*>(loadPart(v.button));
    if (!b) return;
    b->x = 0;
    b->y = 0;
    addChild(b);
    button = b;
    animation = IMG_BUTTON;
    if (!v.badge.empty())
        if (MDisplayObject* badge = loadPart(v.badge)) b->addChild(badge);
    const bool usable = !dragTime && !GameplayScene::getGameIsEnded();
    if (usable)
        b->enable();
    else
        b->disable();
    delay = 0;
}

void Module::addTurret() {
    // The turret is kept over rebuilds, so just its type, level and look are set anew.
    if (!gun) {
        gun = dynamic_cast<Gun*>(loadPart("gameObjects.Gun"));
        if (!gun) return;
        addChild(gun);
    }
    gun->module = this;
    gun->type = type;
    gun->level = level;
    try {
        gun->updtaeView();
    } catch (const engine::LibError& e) { // a launcher without its rocket picture still fires
        engine::system::log(std::string("Module: ") + e.what());
    }
    if (type == ROCKET) gun->rotationSpeed = Gun::DEFAULT_ROTATION_SPEED / 2;
}

// A generated body claims its frame from art_, while any other body gives its claim back.
// animation, artBaseImage, artSeed and level must be set before the call.
void Module::updateFrameView() {
    if (animation == IMG_GENERATED)
        frame = art_.module(artBaseImage, artSeed, level); // lets go of its old frame first
    else
        art_.release();
    retakeCurrentAnimAndPic();
}

void Module::refreshBar() {
    if (!bar) return;
    // At half the hit points q is 0.5, which gives frame 2, y = -6 and scaleY = 0.75. The clamp
    // keeps the frame within 0 to 5, and an HP of 0 counts as empty.
    const double q = HP > 0 ? static_cast<double>(currentHP) / HP : 0;
    bar->frame = std::clamp(arith::toInt(q * 5), 0, 5);
    bar->y = (q - 1) * 12;
    bar->scaleY = q * 1.5;
}

void Module::prepareToAnimation() {
    updateView();
    init(false);
}

// ---- in play: hits, death, loading, buttons -------------------------------------------------

namespace {
void sound(int id) {
    engine::sound::Sounder::snd(id);
}
// One of two sounds with even chance.
void soundOf(int a, int b) {
    sound(Battlefield::random() < 0.5 ? a : b);
}
} // namespace

void Module::damageIt(int d, double sX, double sY) {
    Unit::damageIt(d, sX, sY);
    // A module that is out of hit points gets no hit sound or flash, and onDie has its own
    // effects.
    if (currentHP <= 0) return;
    if (type == SHIELD || type == SHIELD2) {
        soundOf(33, 34);
        if (range > 30 && isOnShipModule && ship && ship->guns)
            if (MDisplayObject* flash = loadPart("shield_f")) {
                flash->x = x;
                flash->y = y;
                if (attacker)
                    flash->r = std::atan2(attacker->y_Global - y_Global, attacker->x_Global - x_Global) -
                               ship->guns->r_Global;
                // A range of 96 shows the flash at 1.5 times its size.
                flash->scale = range / 64.0;
                ship->guns->addChild(flash);
            }
    } else {
        soundOf(35, 36);
        if (isCabinType(type)) GameplayScene::tryas(25);
    }
    refreshBar();
}

// Turns the module into a wreck that stays in place: parts fly off, cargo drops, and the ship
// loses the cabin or fuel it held.
void Module::onDie() {
    // Bar and turret leave first, so they are no longer children when makeLosedAllChildrens turns
    // the children into debris.
    if (bar) bar->remove();
    bar = nullptr;
    animSpeed = 0;
    if (gun && !gun->isInFreeList()) gun->remove();
    gun = nullptr;
    LosedDetail::makeLosedAllChildrens(this);
    claws_.clear();
    button = nullptr;
    sound(37);
    GameplayScene::tryas(55);
    art_.release();
    animation = IMG_WRECK;
    // A draw of 0.5 gives frame 1; the minimum keeps a draw of exactly 1 from giving frame 3.
    frame = std::min(2, arith::toInt(Battlefield::random() * 3));
    retakeCurrentAnimAndPic();
    if (type == GRABBER) dropAllResources();
    Ship* s = isOnShipModule ? ship : nullptr;
    if (s) {
        // viewPlan gives controll 1 to cabins and 0 to other types. When no cabin is left, the
        // ship is lost.
        s->TOTAL_CABINS -= controll;
        if (s->TOTAL_CABINS <= 0) {
            GameplayScene::shipLost();
            sound(25);
        }
    }
    if (MDisplayObject* e = loadPart("exp_module")) addChild(e);
    if (fuel > 0 || controll > 0)
        if (MDisplayObject* e = loadPart("exp_fire")) addChild(e);
    if (s) {
        // The ship loses the same share of its current fuel as this module held of the total: 50
        // of 200 turns 120 into 90. TOTAL_FUEL is read before reclacStats runs.
        if (fuel > 0 && s->TOTAL_FUEL > 0) s->currentFuel *= 1 - static_cast<double>(fuel) / s->TOTAL_FUEL;
        s->reclacStats();
    }
}

void Module::ripOff() {
    killIt();
    remove();
}

void Module::buttonUsed() {
    if (button && !button->isInFreeList() && button->parent == this) button->remove();
    button = nullptr;
}

// Stores one item and returns true once no more than takersCount places are left. With capacity 10
// and takersCount 1 the ninth item gives true, and the tenth also changes the picture to the full
// one.
bool Module::loadResource(const std::string& item, int takersCount) {
    loadedItems.push_back(item);
    // An empty name stands for a crystal, which is added to the hangar's count; dropAllResources
    // takes it off again.
    if (item.empty()) {
        sound(14);
        if (GameplayScene::hangar().addCrystals) GameplayScene::hangar().addCrystals(1);
    } else {
        sound(17);
    }
    currentLoading += 1;
    if (currentLoading >= capacity - takersCount) {
        if (currentLoading >= capacity) {
            animation = IMG_FULL_GRABBER;
            retakeCurrentAnimAndPic();
        }
        return true;
    }
    return false;
}

// Throws the cargo out, last item first, each with a random speed of up to 3 on both axes.
void Module::dropAllResources() {
    while (!loadedItems.empty()) {
        const std::string item = loadedItems.back();
        // The item leaves the list before the spawn, so one that can't be spawned is given up and
        // the loop still ends.
        loadedItems.pop_back();
        if (item.empty() && GameplayScene::hangar().addCrystals) GameplayScene::hangar().addCrystals(-1);
        MDisplayObject* res = nullptr;
        try {
            res = GameplayScene::spawnResource(x_Global, y_Global, item);
        } catch (const engine::LibError& e) {
            engine::system::log(std::string("Module: ") + e.what());
        }
        if (!res) continue;
        if (auto* r = dynamic_cast<MSprite*>(res)) {
            r->xSpeed = Battlefield::random() * 6 - 3;
            r->ySpeed = Battlefield::random() * 6 - 3;
        }
        if (auto* r = dynamic_cast<Resource*>(res)) r->moving = true;
    }
}

void Module::buttonPressed() {
    engine::MButton* b = engine::MButton::clickedButton;
    if (!b) return;
    // The click counts just when the parent is a module and this is its current button, so a
    // button elsewhere is ignored.
    if (auto* m = dynamic_cast<Module*>(b->parent); m && m->button == b) m->buttonUsed();
}

void Module::repairContext() {
    // The art has forgotten every claim; each holder asks for its frame again.
    for (Module* m : all) {
        m->updateFrameView();
        if (m->gun && !m->gun->isInFreeList()) m->gun->updateFrameView();
    }
}

// A living module with a ship handles ground contact, aiming and shield repair. The spring at the
// end runs for wrecks too.
void Module::updateLogic() {
    if (currentHP > 0 && ship) {
        if (isOnShipModule) {
            // The rock is probed 20 units from the centre on the side the ship is moving to, so a
            // ship backing away from rock isn't stopped by it.
            if ((ship->xSpeed > 0 && GameplayScene::isGroundLocal(x_Global + 20, y_Global)) ||
                (ship->xSpeed < 0 && GameplayScene::isGroundLocal(x_Global - 20, y_Global))) {
                touchGround(ship->xSpeed, x_Global + (ship->xSpeed > 0 ? 20 : -20), y_Global);
                // The module is kicked back before the ship's speed changes, as both use the old
                // value: at speed 3 the module gets -6 and the ship -0.3.
                xSpeed = -2 * ship->xSpeed;
                ship->xSpeed *= -0.1;
            }
            if ((ship->ySpeed > 0 && GameplayScene::isGroundLocal(x_Global, y_Global + 20)) ||
                (ship->ySpeed < 0 && GameplayScene::isGroundLocal(x_Global, y_Global - 20))) {
                touchGround(ship->ySpeed, x_Global, y_Global + (ship->ySpeed > 0 ? 20 : -20));
                ySpeed = -2 * ship->ySpeed;
                ship->ySpeed *= -0.1;
            }
        }
        if (gun) {
            if (!target) {
                // A search runs on one tick in 16, at times 6, 22, 38 and so on, which spares the
                // cost of searching on every tick.
                if ((GameplayScene::time & 15) == 6) {
                    if (type == ROCKET)
                        findBiggestTarget();
                    else if (type == LASER)
                        findShooterTarget();
                    else
                        findClosestTarget();
                }
            } else if (!targetIsClosestThat(range + target->bounds)) {
                // The target's bounds are added to the range, so its edge counts and not its
                // centre. A dropped target makes room for a new search.
                target = nullptr;
            }
            if (currentDelay <= 0 && target) gun->shoot();
        }
        // A damaged shield gains a twentieth of its HP, at most 5, once every 60 ticks: 3 at HP 60
        // and 5 at HP 200. It never passes full HP.
        if ((type == SHIELD || type == SHIELD2) && currentHP < HP && GameplayScene::time % 60 == 30) {
            currentHP = std::min(HP, arith::toInt(currentHP + std::min(5.0, HP / 20.0)));
            refreshBar();
        }
    }
    // The rocket shows again when less than half of the delay is left, so below 45 for a delay of
    // 90.
    if (currentHP > 0 && gun && gun->rocket && currentDelay < delay / 2.0) gun->rocket->visible = true;
    rSpeed += (UPRIGHT - r) / 13;
    rSpeed *= 0.8;
    // A damped spring pulls the module to its rest position: from 26 units away a resting module
    // gains 2, which the damping below cuts to 1.4.
    xSpeed += (toX - x) / 13;
    ySpeed += (toY - y) / 13;
    xSpeed *= 0.7;
    ySpeed *= 0.7;
}

void Module::touchGround(double speed, double px, double py) {
    // The sign of the speed doesn't matter, and contact at 0.9 or slower makes no particles.
    const double s = std::abs(speed);
    GameplayScene::tryas(s * 6);
    if (s > 0.9 && GameplayScene::mainLayer) try {
            GameplayScene::spawnExplode("particleG", px, py);
        } catch (const engine::LibError& e) {
            engine::system::log(std::string("Module: ") + e.what());
        }
}

// ---- hooks of the display tree ----------------------------------------------------------------

void Module::newPreConstruction() {
    // Clears what an earlier use of the object may have left, above all the pointers to parts,
    // ship slot and claws.
    Unit::newPreConstruction();
    fuel = capacity = price = 0;
    toX = toY = 0;
    type = 0;
    bar = nullptr;
    currentLoading = 0;
    loadedItems.clear();
    controll = 0;
    acceptor = nullptr;
    priority = 0;
    gun = nullptr;
    button = nullptr;
    isButtoned = false;
    isOnShipModule = false;
    artBaseImage = artSeed = 0;
    claws_.clear();
}

void Module::constructor() {
    isOnShipModule = false;
    acceptor = nullptr;
    size = 2;
    // The list must hold a module once, because the destructor erases a single entry.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    toX = x;
    toY = y;
    gun = nullptr;
    bar = nullptr;
    Unit::constructor();
}

void Module::init(bool enemy) {
    Unit::init(enemy);
    refreshBar();
}

void Module::destructor() {
    art_.release();
    // With no hit points left, code that still holds this module treats it as dead.
    currentHP = 0;
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) all.erase(it);
    // The acceptor is told, so that it doesn't keep pointing at a module that is gone.
    if (acceptor) acceptor->detach(this);
    Unit::destructor(); // leaves its side list
}

} // namespace gameObjects
