/*
 * Runs the fighting side of a unit: its hit points, its place in the friend or enemy list, its
 * choice of target and its firing rhythm. init enters the unit in its side's list, and the target
 * searches go through the opponents. Each update counts the firing delay down and drops a dead
 * target before updateLogic runs. shoot restarts the delay and creates the projectile, while
 * damageIt and killIt take a dying unit off the lists before onDie.
 */
#include "Unit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Lib.h"
#include "engine/system/Arith.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Bullet.h"

VELLORUM_REFLECT(Unit, "Unit", engine::MSprite,
                 .prop(
                     "target", [](Self& s) { return s.target.get(); }, [](Self& s, Unit* u) { s.target = u; })
                     V_FIELD(currentHP) V_FIELD(HP) V_FIELD(damage) V_FIELD(isEnemy) V_FIELD(delay)
                         V_FIELD(currentDelay) V_FIELD(bulletsCount) V_FIELD(currentBullet) V_FIELD(range)
                             V_FIELD(bulletType) V_FIELD(bulletName) V_FIELD(bounds) V_FIELD(level)
                                 V_FIELD(isShooter) V_FIELD(size) V_METHOD(init) V_METHOD(dispose)
                                     V_METHOD(killIt) V_METHOD(findClosestTarget) V_METHOD(findShooterTarget)
                                         V_METHOD(findBiggestTarget) V_METHOD(setMaxDelayToAll)
                                             V_METHOD(clear))

namespace {
constexpr double PI = 3.141592653589793;
constexpr double PI2 = 6.283185307179586;

// A unit that is not listed is ignored, so dispose may run again from the destructor after a
// death. Erasing shifts the vector, so a loop over a side list must not go on with old iterators
// after a unit dies.
void removeFrom(std::vector<Unit*>& list, Unit* u) {
    auto it = std::find(list.begin(), list.end(), u);
    if (it != list.end()) list.erase(it);
}
} // namespace

// ---- distances

int32_t Unit::squaredDistance(double x1, double y1, double x2, double y2) {
    // The products are made in unsigned arithmetic because signed overflow would be undefined.
    // Offsets of 3 and 4 give 25.
    const uint32_t dx = static_cast<uint32_t>(arith::toInt(x1 - x2));
    const uint32_t dy = static_cast<uint32_t>(arith::toInt(y1 - y2));
    return static_cast<int32_t>(dx * dx + dy * dy); // wraps as 32-bit integer arithmetic does
}

// Measures to the rim of u, not its centre: 50 away from a unit with bounds 20 gives 30, and a
// point inside the rim gives a negative value.
int32_t Unit::edgeDistance(double X, double Y, const Unit& u) {
    const int32_t d2 = squaredDistance(u.x_Global, u.y_Global, X, Y);
    return arith::toInt(std::sqrt(static_cast<double>(d2)) - u.bounds);
}

// ---- class operations

int32_t Unit::armouredHit(int32_t d, int armour) {
    if (armour <= 0 || d <= 1) return d;
    // Each armour step takes a quarter off, but at least 1 gets through: a hit of 8 becomes 6 at
    // armour 1 and 1 at armour 4.
    return std::max(1, arith::toInt(d - d / 4.0 * armour));
}

int32_t Unit::shortenedDelay(int32_t delay, int fireRate) {
    // Each step takes off a quarter of the delay: 100 becomes 75 at rate 1 and 0 at rate 4.
    return arith::toInt(delay - delay / 4.0 * fireRate);
}

void Unit::setMaxDelayToAll() {
    for (Unit* u : st.friends)
        u->currentDelay = NO_FIRE_DELAY;
    for (Unit* u : st.enemies)
        u->currentDelay = NO_FIRE_DELAY;
}

// Only empties the lists; the units themselves are not removed or changed.
void Unit::clear() {
    st.friends.clear();
    st.enemies.clear();
}

Unit* Unit::findClosestModule(double X, double Y) {
    int32_t best = 100000000;
    Unit* found = nullptr;
    for (Unit* f : st.friends) {
        int32_t d = squaredDistance(f->x_Global, f->y_Global, X, Y);
        // Units with control points are a second choice. One at distance 100 scores 10000 +
        // 1000000 and loses to an ordinary unit at distance 1000, which scores 1000000.
        if (f->controlPoints() > 0) d = static_cast<int32_t>(static_cast<uint32_t>(d) + 1000000u);
        if (d < best) {
            best = d;
            found = f;
        }
    }
    return found;
}

// The limit 10000 is a plain edge distance, not a squared one; the result is null when no enemy is
// nearer than that.
Unit* Unit::findRedirectionTarget(double X, double Y) {
    int32_t best = 10000;
    Unit* found = nullptr;
    for (Unit* e : st.enemies) {
        const int32_t d = edgeDistance(X, Y, *e);
        if (d < best) {
            best = d;
            found = e;
        }
    }
    return found;
}

// ---- life

void Unit::newPreConstruction() {
    MSprite::newPreConstruction();
    target = nullptr;
    currentHP = HP = damage = 0;
    isEnemy = false;
    delay = currentDelay = 0;
    bulletsCount = currentBullet = 0;
    range = bulletType = bounds = level = 0;
    bulletName.clear();
    isShooter = false;
    // Not 0 like the other numbers, because damageIt divides the push by size.
    size = 1;
}

void Unit::constructor() {
    bulletName.clear();
    target = nullptr;
}

void Unit::destructor() {
    dispose();
}

// HP, delay and bulletsCount must be set beforehand, as the running values are copied from them.
// The first wait is a quarter of the delay, 22 for a delay of 90. Call it once per life: dispose
// takes out one entry per list.
void Unit::init(bool enemy) {
    isEnemy = enemy;
    currentHP = HP;
    currentDelay = delay / 4;
    currentBullet = bulletsCount;
    sideList().push_back(this);
}

void Unit::dispose() {
    removeFrom(st.enemies, this);
    removeFrom(st.friends, this);
}

void Unit::damageIt(int32_t d, double sX, double sY) {
    if (!isEnemy && gameObjects::Battlefield::gameIsEnded()) return;
    // A unit already dead takes no more hits, so onDie is not run a second time.
    if (currentHP <= 0) return;
    if (!isEnemy) {
        const int shield = gameObjects::Battlefield::improveShield();
        if (shield > 0) {
            if (d <= 1) {
                // A hit of 1 cannot be made smaller, so the shield lets a random roll cancel it
                // whole instead.
                if (gameObjects::Battlefield::random() < 0.25) return;
            } else {
                d = armouredHit(d, shield);
            }
        }
    }
    // Damage of 3 or more gives the full tint, which update fades by 0.1 a call, so it is gone
    // after about ten.
    tint = std::min(1.0, d / 3.0);
    xSpeed += sX / size;
    ySpeed += sY / size;
    currentHP -= d;
    if (currentHP <= 0) {
        // Leaving the lists first means that a target search made from onDie no longer finds this
        // unit.
        dispose();
        onDie();
    }
}

// Goes past the shield and the check for an ended battle that damageIt makes.
void Unit::killIt() {
    if (currentHP <= 0) return;
    currentHP = 0;
    dispose();
    onDie();
}

void Unit::update() {
    if (tint > 0) tint = std::max(0.0, tint - 0.1);
    // The count runs on below zero. With a delay of 90 it stops at -91, and a unit that has held
    // fire that long gets its full burst back.
    if (currentDelay < -delay)
        currentBullet = bulletsCount;
    else
        --currentDelay;
    // A target that died, was removed or was reused for another object is let go.
    if (Unit* t = target.get(); !t || t->currentHP <= 0) target = nullptr;
    updateLogic();
}

// ---- targets

void Unit::findClosestTarget() {
    // Starting from range leaves out opponents at or beyond it. If none qualifies, the present
    // target stays.
    int32_t best = range;
    for (Unit* c : opponents()) {
        const int32_t d = edgeDistance(x_Global, y_Global, *c);
        if (d < best) {
            target = c;
            best = d;
        }
    }
}

void Unit::findShooterTarget() {
    int32_t bestShooter = range;
    int32_t bestOther = range;
    Unit* shooter = nullptr;
    for (Unit* c : opponents()) {
        const int32_t d = edgeDistance(x_Global, y_Global, *c);
        if (c->isShooter) {
            if (d < bestShooter) {
                bestShooter = d;
                shooter = c;
            }
        } else if (d < bestOther) {
            bestOther = d;
            target = c;
        }
    }
    // A shooter within range wins over a nearer unit that does not shoot; the others count only
    // when no shooter was found.
    if (shooter) target = shooter;
}

void Unit::findBiggestTarget() {
    int32_t biggest = 0;
    int32_t bestDist = range;
    for (Unit* c : opponents()) {
        const int32_t d = edgeDistance(x_Global, y_Global, *c);
        // Size decides before distance: bounds 20 at distance 90 beats bounds 10 at distance 10,
        // if both are in range. Equal sizes go to the nearer one.
        if (c->bounds > biggest && d <= range) {
            target = c;
            biggest = c->bounds;
            bestDist = d;
        } else if (c->bounds == biggest && d < bestDist) {
            target = c;
            bestDist = d;
        }
    }
}

bool Unit::targetIsClosestThat(double dist) {
    Unit* t = target.get();
    if (!t) return false;
    const double dx = t->x_Global - x_Global, dy = t->y_Global - y_Global;
    // Comparing squares saves the root; a target at exactly dist does not count.
    return dx * dx + dy * dy < dist * dist;
}

double Unit::angleToTarget() {
    Unit* t = target.get();
    return t ? angleTo(t->x_Global, t->y_Global) : 0;
}

double Unit::angleTo(double X, double Y) {
    // The angle is relative to the unit's own rotation, and one correction by a full turn is
    // enough while that rotation lies within -PI to PI. A direction of 3 with rotation -3 gives 6,
    // corrected to about -0.28, the short way round.
    double a = std::atan2(Y - y_Global, X - x_Global) - r_Global;
    if (a > PI)
        a -= PI2;
    else if (a < -PI)
        a += PI2;
    return a;
}

// ---- firing

gameObjects::Bullet* Unit::shoot(double X, double Y, double ang) {
    // With a burst of 2 and a delay of 90, the first shot sets a wait of 10 and the second sets 90
    // and refills the burst.
    currentBullet -= 1;
    if (currentBullet <= 0) {
        currentDelay = std::max(delay, 10);
        currentBullet = bulletsCount;
    } else {
        currentDelay = 10;
    }
    if (!isEnemy) {
        const int firerate = gameObjects::Battlefield::improveFirerate();
        // The upgrade also shortens the wait of 10 inside a burst.
        if (firerate > 0) currentDelay = shortenedDelay(currentDelay, firerate);
    }
    gameObjects::Bullet* b = nullptr;
    // A named projectile gets the unit's level as its last init argument and a link back to the
    // unit; the standard one gets bulletType and no link here.
    if (!bulletName.empty()) {
        engine::MDisplayObject* o = engine::Lib::loadObject(bulletName);
        b = dynamic_cast<gameObjects::Bullet*>(o);
        if (!b) {
            // The loaded object has the wrong class and nobody will use it, so it is removed
            // before the error is thrown.
            o->remove();
            throw std::invalid_argument("Unit: library object \"" + bulletName + "\" is not a projectile");
        }
        b->damage = damage;
        b->init(X, Y, ang, level);
        b->module = this;
    } else {
        b = engine::Lib::loadObjectAs<gameObjects::Bullet>("bullet");
        if (!b) throw std::invalid_argument("Unit: library object \"bullet\" is not a projectile");
        b->damage = damage;
        b->init(X, Y, ang, bulletType);
    }
    b->target = target.get();
    return b;
}
