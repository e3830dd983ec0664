// The combat unit. Order of a hit (damageIt): a friend ignores hits once the level has ended;
// a dead unit ignores every hit; a friend's hit is cut by the ship's armour cabins; then the
// tint, the knockback, the hit points, and on death dispose before onDie.
#include "Unit.h"

#include "engine/system/Arith.h"
#include "gameObjects/Module.h"
#include "gameObjects/PlayLinks.h"
#include "gameObjects/Ship.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(Unit, "Unit", engine::MSprite,
                 V_FIELD(target) V_FIELD(currentHP) V_FIELD(HP) V_FIELD(damage) V_FIELD(isEnemy)
                     V_FIELD(delay) V_FIELD(currentDelay) V_FIELD(bulletsCount) V_FIELD(currentBullet)
                         V_FIELD(range) V_FIELD(bulletType) V_FIELD(bulletName) V_FIELD(bounds) V_FIELD(level)
                             V_FIELD(isShooter) V_FIELD(size) V_METHOD(setMaxDelayToAll) V_METHOD(clear))

namespace {

constexpr double PI = 3.141592653589793;

// Squared distance of two global positions the searches' way: offsets truncated to integers,
// squared and summed in 32-bit arithmetic.
int32_t squaredTruncated(double ax, double ay, double bx, double by) {
    const int32_t dx = arith::toInt(ax - bx);
    const int32_t dy = arith::toInt(ay - by);
    const uint32_t s = static_cast<uint32_t>(dx) * static_cast<uint32_t>(dx) +
                       static_cast<uint32_t>(dy) * static_cast<uint32_t>(dy);
    return static_cast<int32_t>(s);
}

// Distance from a point to a unit's edge: the root of the squared distance less its bounds.
int32_t edgeDistance(double x, double y, const Unit* u) {
    const int32_t sq = squaredTruncated(u->x_Global, u->y_Global, x, y);
    return arith::toInt(std::sqrt(static_cast<double>(sq)) - u->bounds);
}

} // namespace

void Unit::newPreConstruction() {
    engine::MSprite::newPreConstruction();
    target = nullptr;
    currentHP = HP = damage = 0;
    isEnemy = false;
    delay = currentDelay = 0;
    bulletsCount = currentBullet = 0;
    range = bulletType = 0;
    bulletName.clear();
    bounds = level = 0;
    isShooter = false;
    size = 1;
}

void Unit::constructor() {
    bulletName.clear();
    target = nullptr;
}

void Unit::init(bool enemy) {
    isEnemy = enemy;
    currentHP = HP;
    currentDelay = delay / 4;
    currentBullet = bulletsCount;
    (enemy ? enemies : friends).push_back(this);
}

void Unit::dispose() {
    auto& list = isEnemy ? enemies : friends;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}

void Unit::damageIt(int d, double sX, double sY) {
    if (!isEnemy && gameObjects::PlayLinks::gameIsEnded()) return;
    if (currentHP <= 0) return;
    const int armour = gameObjects::Ship::IMPROVE_SHIELD;
    if (!isEnemy && armour > 0) {
        if (d <= 1) {
            if (gameObjects::PlayLinks::random() < 0.25) return;
        } else {
            d = armouredHit(d, armour);
        }
    }
    tint = std::min(1.0, d / 3.0);
    xSpeed += sX / size;
    ySpeed += sY / size;
    currentHP -= d;
    if (currentHP <= 0) {
        dispose();
        onDie();
    }
}

void Unit::update() {
    if (tint > 0) tint = std::max(0.0, tint - 0.1);
    if (currentDelay < -delay)
        currentBullet = bulletsCount;
    else
        currentDelay -= 1;
    if (target && target->currentHP <= 0) target = nullptr;
    updateLogic();
}

void Unit::findClosestTarget() {
    int32_t best = range;
    for (Unit* u : isEnemy ? friends : enemies) {
        const int32_t d = edgeDistance(x_Global, y_Global, u);
        if (d < best) {
            target = u;
            best = d;
        }
    }
}

void Unit::findShooterTarget() {
    int32_t bestShooter = range, bestOther = range;
    Unit* shooter = nullptr;
    for (Unit* u : isEnemy ? friends : enemies) {
        const int32_t d = edgeDistance(x_Global, y_Global, u);
        if (u->isShooter) {
            if (d < bestShooter) {
                bestShooter = d;
                shooter = u;
            }
        } else if (d < bestOther) {
            bestOther = d;
            target = u;
        }
    }
    if (shooter) target = shooter;
}

void Unit::findBiggestTarget() {
    int32_t biggest = 0, best = range;
    for (Unit* u : isEnemy ? friends : enemies) {
        const int32_t d = edgeDistance(x_Global, y_Global, u);
        if (u->bounds > biggest && d <= range) {
            target = u;
            biggest = u->bounds;
            best = d;
        } else if (u->bounds == biggest && d < best) {
            target = u;
            best = d;
        }
    }
}

bool Unit::targetIsClosestThat(double dist) {
    if (!target) return false;
    const double dx = target->x_Global - x_Global, dy = target->y_Global - y_Global;
    return dx * dx + dy * dy <= dist * dist;
}

double Unit::angleToTarget() {
    return angleTo(target->x_Global, target->y_Global);
}

double Unit::angleTo(double X, double Y) {
    double a = std::atan2(Y - y_Global, X - x_Global) - r_Global;
    if (a > PI)
        a -= 2 * PI;
    else if (a < -PI)
        a += 2 * PI;
    return a;
}

void Unit::shoot(double X, double Y, double ang) {
    currentBullet -= 1;
    if (currentBullet <= 0) {
        currentDelay = std::max(delay, 10);
        currentBullet = bulletsCount;
    } else {
        currentDelay = 10;
    }
    if (!isEnemy) currentDelay = shortenedDelay(currentDelay, gameObjects::Ship::IMPROVE_FIRERATE);
    // The projectile itself (a "bullet", or the named one) is made by the weapons code.
    (void)X;
    (void)Y;
    (void)ang;
}

int Unit::armouredHit(int d, int armour) {
    if (armour <= 0 || d <= 1) return d;
    return std::max(1, arith::toInt(d - d / 4.0 * armour));
}

int Unit::shortenedDelay(int delay, int fireRate) {
    return arith::toInt(delay - delay / 4.0 * fireRate);
}

void Unit::setMaxDelayToAll() {
    for (Unit* u : enemies)
        u->currentDelay = 1000000;
    for (Unit* u : friends)
        u->currentDelay = 1000000;
}

void Unit::clear() {
    enemies.clear();
    friends.clear();
}

Unit* Unit::findClosestModule(double X, double Y) {
    int64_t best = 100000000;
    Unit* found = nullptr;
    for (Unit* u : friends) {
        int64_t d = squaredTruncated(u->x_Global, u->y_Global, X, Y);
        // Cabins are chosen only when nothing else is nearer than their distance plus this.
        if (auto* m = dynamic_cast<gameObjects::Module*>(u); m && m->controll > 0) d += 1000000;
        if (d < best) {
            best = d;
            found = u;
        }
    }
    return found;
}

Unit* Unit::findRedirectionTarget(double X, double Y) {
    int32_t best = 10000;
    Unit* found = nullptr;
    for (Unit* u : enemies) {
        const int32_t d = edgeDistance(X, Y, u);
        if (d < best) {
            best = d;
            found = u;
        }
    }
    return found;
}
