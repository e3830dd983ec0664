#pragma once
// The catalogue entry of one module type: its growing parameters and the
// values computed per level.
#include "ParameterRange.h"

#include <map>
#include <memory>
#include <vector>

namespace gameObjects {
class Module;
}

class ParametersSet {
  public:
    struct Values {
        int HP = 0, damage = 0, range = 0, fuel = 0, capacity = 0, delay = 0, price = 0, bulletsCount = 0;
    };

    explicit ParametersSet(int type) : type(type) {}

    ParametersSet& setHP(double s, double w = 1, double k = 1);
    ParametersSet& setDamage(double s, double w = 1, double k = 1);
    ParametersSet& setFuel(double s, double w = 1, double k = 1);
    ParametersSet& setCapacity(double s, double w = 1, double k = 1);
    ParametersSet& setRange(double s, double w = 1, double step = 30);
    ParametersSet& setBulletsCount(double s, double w = 1, double step = 1);
    ParametersSet& setDelay(double s, double w = 1, double k = 1);
    ParametersSet& setPrice(double s, double w = 1, double step = 1);

    // Values for a level (1 and up), cached; also written into a module.
    Values values(int level);
    void getValues(gameObjects::Module& m);

    int type;
    std::unique_ptr<ParameterRange> HP, damage, range, fuel, capacity, delay, price, bulletsCount;
    std::vector<ParameterRange*> all;
    std::map<int, Values> cache;

  private:
    ParametersSet& set(std::unique_ptr<ParameterRange>& slot, ParameterRange r);
};
