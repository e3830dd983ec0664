#include "gameObjects/Module.h"

#include "engine/system/Arith.h"
#include "engine/system/MLocale.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace gameObjects {

namespace {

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
    std::string sign = n < 0 ? "-" : "";
    if (n < 0) n = -n;
    std::string s = sign + std::to_string(n / 100);
    long long f = n % 100;
    if (f == 0) return s;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02lld", f);
    std::string frac = buf;
    if (frac.back() == '0') frac.pop_back();
    return s + "." + frac;
}

// Reload in seconds, kept to hundredths (truncated).
long long reloadHundredths(int delay) {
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

int Module::nameToType(const std::string& name) {
    for (const auto& [id, n] : kTypes)
        if (name == n) return id;
    return -1;
}

bool Module::isPremiumType(int type) {
    return type == PLASMA || type == CABIN_1 || type == CABIN_2 || type == CABIN_3;
}

bool Module::isButtonType(int type) {
    return type == NUKE || type == HEAL || type == CALL;
}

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
        const std::string n = std::to_string(isPremium() ? 5 * level : level);
        size_t at = l.find('%');
        if (at != std::string::npos) l.replace(at, 1, n);
        t += " " + l;
    }
    return t;
}

std::string Module::getDescText() const {
    return getDescTextEx(nullptr);
}

std::string Module::getDescTextEx(const Module* other) const {
    std::string out;
    if (!isPremium() && price != 0) out += line("PRICE:", std::to_string(price));
    auto compared = [&](const char* key, int v, int u) {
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
    if (delay > 0) {
        const std::string suffix = bulletsCount > 1 ? " x " + std::to_string(bulletsCount) : "";
        const long long v = reloadHundredths(delay);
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

} // namespace gameObjects
