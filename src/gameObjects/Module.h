#pragma once
// A ship module's identity (type and level) and its catalogue numbers, with
// the type table, price rules, premium flag and the texts that describe it.
#include <string>

namespace gameObjects {

class Module {
  public:
    enum Type {
        CABIN = 0,
        CABIN_1 = 1,
        CABIN_2 = 2,
        CABIN_3 = 3,
        FUEL = 5,
        RIFFLE = 10,
        LASER = 15,
        SHIELD = 20,
        GRABBER = 25,
        ROCKET = 30,
        ALIENGUN = 35,
        PLASMA = 36,
        SHIELD2 = 40,
        CRAFTED = 50,
        NUKE = 55,
        HEAL = 56,
        CALL = 57,
    };

    int type = 0;
    int level = 1;
    int HP = 0;
    int damage = 0;
    int range = 0;
    int fuel = 0;
    int capacity = 0;
    int delay = 0;
    int bulletsCount = 0;
    int price = 0;

    // Name key of a type id; throws std::invalid_argument("Unknown module type").
    static std::string typeToName(int type);
    // Type id of a name key, or -1.
    static int nameToType(const std::string& name);
    static bool isPremiumType(int type);
    static bool isButtonType(int type);

    bool isPremium() const { return isPremiumType(type); }
    void calculatePrice();
    std::string getTitle() const;
    std::string getDescText() const;
    std::string getDescTextEx(const Module* other) const;
};

} // namespace gameObjects
