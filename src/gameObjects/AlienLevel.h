#pragma once
// The aliens' part of a level: their looks in the level repaint (bodies, hands and the big
// alien's arms, painted in the level's alien colours), the alien base placed on the main layer
// from its generated plan, and the gameplay scene's alien hooks (spawned aliens take their stat
// record, the base is built, aliens lose and regain control, the global target moves).
//
// Errors: a body, part or library object missing from the content is logged and that look is
// left as the content has it (the level still plays); the base's pieces missing from the object
// library are skipped and logged.
#include "Galaxy.h"
#include "generators/AlienBaseGenerator.h"
#include "generators/AlienBodies.h"

#include <optional>

namespace engine {
class MDisplayObject;
}

namespace gameObjects {

class AlienHeart;

class AlienLevel {
  public:
    // The level repaint's alien step (after the neck picture, before the lair pictures): the
    // bodies of the sizes present painted in the repaint's alien colours and measured, the hand
    // pictures, and "alien_B" rebuilt with its arms. Continues the repaint's draws.
    static generators::AliensLook paintLevelAliens(const LevelRepaint& repaint);

    // The alien pictures of the base, the spies and the effects that are not among the level
    // repaint's own (every frame of each, in the alien colours; no draws).
    static constexpr int PAINTED_EXTRAS[] = {420, 421, 422, 423, 424, 425, 426, 427, 227};
    static void paintExtras(const ColorMatrix& A);

    // The big alien: the loaded body with the planned arms behind everything, stored as
    // "alien_B" (replacing the content's own).
    static void addArms(engine::MDisplayObject& body, const generators::ArmPlan& plan);

    // The alien base of level number L hung from the first rock above (x, y), on the main layer.
    // Returns the plan it followed.
    static generators::BasePlan buildBase(int L, double x, double y);
    // The heart of the base last built (none once it is gone).
    static AlienHeart* heart();

    // Fills the gameplay scene's alien hooks (done once at start-up).
    static bool installHooks();
};

} // namespace gameObjects
