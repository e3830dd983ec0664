#pragma once
// One module parameter that grows with the level: two seeded selection steps
// per level pick which parameters of a type grow.

class ParameterRange {
  public:
    int startLevel = 0;
    double fortune = 0;
    double fortuneAsMade = 0;
    double currentValue = 0;
    double stepAbs = 0;
    double stepMin = 1;
    double stepRange = 0;
    double minVal = -1000000000;

    ParameterRange() = default;
    // Start value s (truncated), weight w (the fortune is half of it), step argument k.
    ParameterRange(double s, double w, double k);

    void step();
    void priceStep(int l);
    void reset();
};
