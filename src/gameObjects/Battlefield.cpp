#include "gameObjects/Battlefield.h"

#include <algorithm>

#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MMovieClip.h"
#include "engine/sound/Sounder.h"

namespace gameObjects {

namespace {
constexpr double PI2 = 6.283185307179586;
}

engine::MDisplayObject* Battlefield::spawnExplode(const std::string& name, double x, double y) {
    engine::MDisplayObject* o = engine::Lib::loadObject(name);
    o->x = x;
    o->y = y;
    o->r = random() * PI2;
    addToBulletsLayer(o);
    return o;
}

void Battlefield::addToBulletsLayer(engine::MDisplayObject* o) {
    engine::MDisplayObjectContainer* layer = st.mainLayer;
    if (!layer) return;
    const engine::system::Point p = layer->globalToLocal(o->x, o->y);
    o->x = p.x;
    o->y = p.y;
    layer->addChild(o);
    if (engine::MDisplayObjectContainer* c = o->asContainer())
        c->recalcGlobalsRecursive();
    else
        o->recalcGlobals();
}

void Battlefield::tryas(double strength) {
    if (strength > st.shake) st.shake = std::min(35.0, strength);
}

void Battlefield::snd(int id, double volume) {
    engine::sound::Sounder::snd(id, volume);
}

double Battlefield::random() {
    return engine::MMovieClip::platformRandom();
}

} // namespace gameObjects
