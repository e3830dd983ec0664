/*
 * Makes loose copies of sprites and lets them drift off. makeLosedAllChildrens walks the children
 * of a sprite, has makeLosedIt copy each suitable one into the main layer, and removes the source.
 * update then slows the copy until it leaves the screen.
 */
#include "gameObjects/LosedDetail.h"

#include <cmath>

#include "gameObjects/Battlefield.h"

VELLORUM_REFLECT(gameObjects::LosedDetail, "gameObjects.LosedDetail", engine::MSprite,
                 V_METHOD(makeLosedAllChildrens) V_METHOD(makeLosedIt))

namespace gameObjects {

namespace {
double jitter() {
    return Battlefield::random() - 0.5;
}
} // namespace

void LosedDetail::makeLosedAllChildrens(engine::MSprite* sprite) {
    if (!sprite) return;
    // Going backwards keeps the indices of unvisited children valid while parts are removed; the
    // check below covers a list that shrank by more than one.
    for (int i = static_cast<int>(sprite->childrens.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(sprite->childrens.size())) continue;
        auto* part = dynamic_cast<engine::MSprite*>(sprite->childrens[static_cast<size_t>(i)]);
        if (!part || part->animation == IMG_KEEP) continue;
        // The copy comes before remove, since it reads the part's parent and global position.
        makeLosedIt(part);
        part->remove();
    }
}

LosedDetail* LosedDetail::makeLosedIt(engine::MSprite* sprite) {
    engine::MDisplayObjectContainer* layer = Battlefield::mainLayer();
    if (!sprite || !layer) return nullptr;
    auto* d = engine::system::ClassTable::make<LosedDetail>();
    d->animation = sprite->animation;
    d->frame = sprite->frame;
    d->scale = sprite->scale;
    d->scaleX = sprite->scaleX;
    d->scaleY = sprite->scaleY;
    d->midX = sprite->midX;
    d->midY = sprite->midY;
    // The copy hangs on another parent, so its angle and position are converted from global values
    // to those of the layer.
    d->r = sprite->r_Global - layer->r_Global;
    const engine::system::Point p = layer->globalToLocal(sprite->x_Global, sprite->y_Global);
    d->x = p.x;
    d->y = p.y;
    d->rSpeed = Battlefield::random() * 0.3 - 0.15;
    double vx = 0, vy = 0;
    if (const engine::MDisplayObject* from = sprite->parent) {
        vx = sprite->x_Global - from->x_Global;
        vy = sprite->y_Global - from->y_Global;
    }
    vx += jitter();
    vy += jitter();
    const double len = std::sqrt(vx * vx + vy * vy);
    // The direction is brought to length 2, so (3, 4) becomes (1.2, 1.6); the test avoids dividing
    // by zero.
    if (len > 0) {
        vx = vx / len * 2;
        vy = vy / len * 2;
    }
    d->xSpeed = vx + jitter();
    d->ySpeed = vy + jitter();
    layer->addChild(d);
    // update tests y_Global, so the globals must be right from the start.
    d->recalcGlobals();
    return d;
}

void LosedDetail::update() {
    xSpeed *= 0.98;
    ySpeed *= 0.98;
    rSpeed *= 0.99;
    if (y_Global >= 500) remove();
}

} // namespace gameObjects
