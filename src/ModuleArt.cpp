// The generated art of modules, turrets, rockets and title letters (see ModuleArt.h).
//
// Sections:
//   ---- colour matrices
//   ---- which art a module shows
//   ---- helpers
//   ---- decorated turrets and module bodies
//   ---- rockets
//   ---- title letters
//   ---- what a frame is painted from
#include "ModuleArt.h"

#include "Random.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "gameObjects/Module.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using gameObjects::Module;
using platform::Bitmap;
using platform::Picture;
using platform::PictureRef;

// ---- colour matrices

namespace {

// Each row holds the weights of red, green, blue and alpha, then a constant offset. The fixed
// fourth row passes alpha through unchanged.
ColorMatrix rows(std::array<double, 5> r, std::array<double, 5> g, std::array<double, 5> b) {
    return {r[0], r[1], r[2], r[3], r[4], g[0], g[1], g[2], g[3], g[4],
            b[0], b[1], b[2], b[3], b[4], 0,    0,    0,    1,    0};
}

} // namespace

const char* ModuleArt::tintName(Tint t) {
    switch (t) {
    case Tint::ROCKET_LAUNCHER:
        return "rocket launcher";
    case Tint::ROCKET:
        return "rocket";
    case Tint::LASER:
        return "laser";
    case Tint::PLASMA:
        return "plasma";
    case Tint::RIFLE:
        return "rifle";
    case Tint::CUSTOM:
        return "custom";
    case Tint::SHIELD:
        return "shield";
    case Tint::HEAVY_SHIELD:
        return "heavy shield";
    case Tint::FUEL:
        return "fuel";
    case Tint::CABIN:
        return "cabin";
    case Tint::ALIEN:
        return "alien";
    case Tint::TITLE:
        return "title";
    case Tint::RANDOM_HUE:
        return "random hue";
    }
    return "random hue";
}

// Blue has weight 1 in every row, so blue areas of a picture turn grey or nearly so, while red and
// green areas take the tint's two colours. With LASER, pure blue 100 gives 80, 80, 80, and pure
// red 100 gives 30, -10, 80 before clamping. RANDOM_HUE has no fixed matrix and throws;
// tintMatrix() sends it to randomHueMatrix().
ColorMatrix ModuleArt::matrix(Tint t) {
    switch (t) {
    case Tint::ROCKET_LAUNCHER:
        return rows({1, 0.9, 1, 0, 0}, {0.8, 0.1, 1, 0, -20}, {0.7, 0.1, 1, 0, -20});
    case Tint::ROCKET:
        return rows({1, 0.9, 1, 0, 20}, {0.8, 0.1, 1, 0, -30}, {0.7, 0.1, 1, 0, -30});
    case Tint::LASER:
        return rows({0.5, 0, 1, 0, -20}, {0.1, 1, 1, 0, -20}, {1, 1, 1, 0, -20});
    case Tint::PLASMA:
        return rows({0.1, 1, 1, 0, -20}, {0.8, 0.7, 1, 0, -20}, {0.3, 0, 1, 0, -20});
    case Tint::RIFLE:
        return rows({1, 0.2, 1, 0, -20}, {0.5, 0.1, 1, 0, -20}, {0.1, 0, 1, 0, -20});
    case Tint::CUSTOM:
        return rows({0.25, 0.7, 1, 0, -20}, {0.2, 0.4, 1, 0, -20}, {0.3, 0, 1, 0, -20});
    case Tint::SHIELD:
        return rows({0.5, 0, 1, 0, -30}, {0.5, 0.8, 1, 0, -30}, {0.5, 0.8, 1, 0, -30});
    case Tint::HEAVY_SHIELD:
        return rows({0.2, 0, 1, 0, -30}, {0.4, 1, 1, 0, -30}, {0.3, 0.4, 1, 0, -30});
    case Tint::FUEL:
        return rows({0.3, 0.5, 1, 0, -10}, {0.3, 0.3, 1, 0, -10}, {0.3, 0.1, 1, 0, -10});
    case Tint::CABIN:
        return rows({0.7, 0.8, 1, 0, -20}, {0.7, 0, 1, 0, -20}, {0.73, 0.8, 1, 0, -20});
    case Tint::ALIEN:
        return rows({0.6, 1, 1, 0, 0}, {0.1, 0.3, 1, 0, 0}, {0.1, 0, 1, 0, 0});
    case Tint::TITLE:
        return rows({0.3, 1, 1, 0, -10}, {0.3, 0.7, 1, 0, -10}, {0.5, 0.2, 1, 0, -10});
    case Tint::RANDOM_HUE:
        break;
    }
    throw std::logic_error("the random hue matrix is drawn, not named");
}

// Takes four draws: the hue, then one red weight per row, where a draw of 0.5 gives 0.65. They are
// separate statements because C++ leaves the order of evaluating function arguments open, and
// another order would change the colours a seed gives.
ColorMatrix ModuleArt::randomHueMatrix() {
    double R = 0, G = 0, B = 0;
    Galaxy::hueColor0_6(6 * Random::rnd(), R, G, B);
    const double d1 = Random::rnd();
    const double d2 = Random::rnd();
    const double d3 = Random::rnd();
    return rows({0.3 + 0.7 * d1, R, 1, 0, 0}, {0.3 + 0.7 * d2, G, 1, 0, 0}, {0.3 + 0.7 * d3, B, 1, 0, 0});
}

// ---- which art a module shows

std::optional<ModuleArt::ArtKey> ModuleArt::moduleArtOf(int type) {
    // The first number is the base texture that moduleLook() switches on, so the two must agree.
    // Types without generated art give nullopt.
    switch (type) {
    case Module::SHIELD:
        return ArtKey{52, moduleSeed};
    case Module::SHIELD2:
        return ArtKey{138, moduleSeed};
    case Module::FUEL:
        return ArtKey{54, fuelSeed};
    default:
        return std::nullopt;
    }
}

std::optional<ModuleArt::ArtKey> ModuleArt::turretArtOf(int type, int level, int damage, int range,
                                                        int bulletsCount) {
    // The seed decides the look. Level 2 of RIFFLE has its own, ALIENGUN shifts by 7 per level,
    // and CRAFTED derives it from its stats: range 300, damage 5 and 2 bullets give 300 + 535 +
    // 20018 = 20853, so equal stats give equal art. The sums are made in double, which avoids int
    // overflow before the conversion.
    switch (type) {
    case Module::LASER:
        return ArtKey{39, laserSeed};
    case Module::ROCKET:
        return ArtKey{34, 0};
    case Module::RIFFLE:
        return ArtKey{37, level == 2 ? rifleSeed2 : rifleSeed};
    case Module::ALIENGUN:
        return ArtKey{41, arith::toInt(alienGunSeed + 7.0 * level)};
    case Module::PLASMA:
        return ArtKey{163, plasmaSeed};
    case Module::CRAFTED:
        return ArtKey{45, arith::toInt(double(range) + 107.0 * damage + 10009.0 * bulletsCount)};
    default:
        return std::nullopt;
    }
}

// A base not listed gets a random hue, no growth and no mirroring. The random hue also uses up
// four draws before the gun is generated, so adding a base here changes its details as well as its
// colour.
ModuleArt::ModuleLook ModuleArt::moduleLook(int base) {
    switch (base) {
    case 51:
        return {Tint::CABIN, 0.05, false};
    case 52:
        return {Tint::SHIELD, 0.07, true};
    case 138:
        return {Tint::HEAVY_SHIELD, 0.07, true};
    case 54:
        return {Tint::FUEL, 0.07, true};
    default:
        return {Tint::RANDOM_HUE, 0, false};
    }
}

// The cases must match the bases from turretArtOf(). Base 41 alone takes its details from another
// picture.
ModuleArt::TurretLook ModuleArt::turretLook(int base) {
    switch (base) {
    case 34:
        return {Tint::ROCKET_LAUNCHER, "_ship_detail_s"};
    case 39:
        return {Tint::LASER, "_ship_detail_s"};
    case 37:
        return {Tint::RIFLE, "_ship_detail_s"};
    case 163:
        return {Tint::PLASMA, "_ship_detail_s"};
    case 45:
        return {Tint::CUSTOM, "_ship_detail_s"};
    case 41:
        return {Tint::ALIEN, "_alien_details1"};
    default:
        return {Tint::RANDOM_HUE, "_ship_detail_s"};
    }
}

// The dashes keep keys apart: 1, 12, 3 and 11, 2, 3 would both read 1123 without them.
std::string ModuleArt::key(int base, int level, int seed) {
    return std::to_string(base) + "-" + std::to_string(level) + "-" + std::to_string(seed);
}

// ---- helpers

namespace {

const engine::reest::GreestRecord& recordOf(int image) {
    const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(image);
    if (!rec) throw std::out_of_range("texture " + std::to_string(image) + " is not registered");
    return *rec;
}

engine::reest::Rectangle rectOf(int image) {
    const engine::reest::GreestRecord& rec = recordOf(image);
    if (!rec.rect) throw std::out_of_range("texture " + std::to_string(image) + " has no rectangle");
    return *rec.rect;
}

// Returns a clone because the class picture is shared through the cache, and place() changes
// position, scale and frame.
PictureRef detailInstance(const std::string& name) {
    std::shared_ptr<const Picture> cls = Galaxy::getClassByName(name);
    if (!cls) throw std::out_of_range("content has no picture " + name);
    return cls->clone();
}

int frameCountOf(const std::string& name) {
    std::shared_ptr<const Picture> cls = Galaxy::getClassByName(name);
    if (!cls) throw std::out_of_range("content has no picture " + name);
    return cls->totalFrames();
}

// Child pictures (named parts and nested pictures) of the current frame, in child order.
std::vector<Picture*> childPictures(const Picture& pic) {
    // The pointers are borrowed from `pic` and are valid only as long as it keeps those children.
    std::vector<Picture*> out;
    for (int i = 0; i < pic.numChildren(); ++i)
        if (Picture* c = pic.childAt(i); c && c->isClip()) out.push_back(c);
    return out;
}

// Each child picture shows frame 1 + (draw mod its frame count).
std::vector<int> drawChildFrames(const std::vector<int>& counts, const std::vector<Picture*>& children) {
    // Loops over the counts, not the children: a plan made from given inputs has no pictures but
    // must use up the same draws, or everything drawn after would differ. The returned frames
    // count from 1, gotoFrame() from 0.
    std::vector<int> frames;
    for (size_t i = 0; i < counts.size(); ++i) {
        const int n = std::max(1, counts[i]);
        const int f = 1 + Random::g() % n;
        frames.push_back(f);
        if (i < children.size()) children[i]->gotoFrame(f - 1);
    }
    return frames;
}

// Moves the rectangle's corner to pixel 0, 0, so a picture drawn around its own centre fits the
// bitmap. The size is at least 1 by 1.
Bitmap render(const Picture& pic, const engine::reest::Rectangle& r) {
    Bitmap bmp(std::max(1, arith::toInt(r.width)), std::max(1, arith::toInt(r.height)));
    pic.draw(bmp, platform::Matrix::translation(-r.x, -r.y) * pic.localMatrix(), true);
    return bmp;
}

// Any non-zero pixel counts, however faint. The loops that push details outwards end only when
// this turns false, so a silhouette touching the edge relies on reads outside the bitmap giving 0.
bool opaque(const Bitmap& bmp, double x, double y) {
    return bmp.getPixel32(arith::toInt(x), arith::toInt(y)) != 0;
}

// Parts are planned in bitmap pixels; the picture's units start at the rectangle's corner.
void place(Picture& p, const ModuleArt::Part& part, const engine::reest::Rectangle& r) {
    // Part frames count from 1. A part at pixel 10 with a rectangle starting at -32 is placed at
    // -22.
    p.gotoFrame(part.frame - 1);
    p.x = part.x + r.x;
    p.y = part.y + r.y;
    p.scaleX = part.scaleX;
    p.scaleY = part.scaleY;
    p.rotation = part.rotation;
}

} // namespace

PictureRef ModuleArt::instanceOf(int image) {
    const engine::reest::GreestRecord& rec = recordOf(image);
    PictureRef pic = engine::TextureCreator::createPicture(rec.c);
    if (!pic) throw std::out_of_range("texture " + std::to_string(image) + " has no picture");
    return pic;
}

// ---- decorated turrets and module bodies

ModuleArt::Gun ModuleArt::generateGun(int base, int level, double b, bool mirrored,
                                      const std::string& detailPart, const Inputs* given) {
    // Works in two stages: first a plan made of numbers alone, then, if there is a picture, the
    // details added to it. With `given` inputs the second stage is skipped, so a plan can be
    // computed without content. The result depends on the generator's state, so callers seed
    // Random first, and the order of draws must not change.
    Gun gun;
    std::vector<Picture*> children;
    engine::reest::Rectangle rect;
    if (given) {
        gun.inputs = *given;
        rect = {0, 0, double(given->w), double(given->h)};
    } else {
        gun.picture = instanceOf(base);
        rect = rectOf(base);
        children = childPictures(*gun.picture);
        for (Picture* c : children)
            gun.inputs.childFrameCounts.push_back(c->totalFrames());
        gun.inputs.detailFrameCount = frameCountOf(detailPart);
        gun.inputs.w = arith::toInt(rect.width);
        gun.inputs.h = arith::toInt(rect.height);
    }
    const Inputs& in = gun.inputs;
    Plan& plan = gun.plan;

    // 1-3: variants, body growth, passes (and the reseed of high levels).
    plan.childFrames = drawChildFrames(in.childFrameCounts, children);
    // Growth stops at level 11: with b = 0.07, level 5 gives 1.35 and level 11 or more gives 1.77.
    plan.bodyScale = 1 + std::min(level, 11) * b;
    if (gun.picture)
        if (Picture* body = gun.picture->getChildByName("body")) {
            body->scaleX *= plan.bodyScale;
            body->scaleY *= plan.bodyScale;
        }
    plan.passes = level + 1;
    // Above level 11 neither size nor pass count changes any more, and turretFrame() seeds without
    // the level, so without this reseed levels 12 and 13 of a turret would look the same. Level 11
    // makes 12 passes, the higher ones 11.
    if (level > 11) {
        plan.reseed = arith::toInt(double(Random::g()) + 17.0 * level);
        Random::seed(*plan.reseed);
        plan.passes = 11;
    }

    // 4: the pivot from the registry midpoint.
    if (const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(base);
        rec && !std::isnan(rec->midX) && !(rec->midX == 0 && rec->midY == 0))
        gun.pivotOffset = -rec->midX * plan.bodyScale;

    // 5: the middle row's opaque span.
    Bitmap silhouette;
    // The silhouette is taken after the body is scaled and the "point_" markers are removed, but
    // before details are added, so it shows the bare body. `in` refers to gun.inputs, so the span
    // found here is what the measure below reads.
    if (gun.picture) {
        gun.picture->removeChildrenWithPrefix("point_");
        silhouette = render(*gun.picture, rect);
        const int row = in.h / 2;
        gun.inputs.firstOpaque = gun.inputs.lastOpaque = -1;
        for (int x = 0; x < silhouette.width(); ++x)
            if (opaque(silhouette, x, row)) {
                if (gun.inputs.firstOpaque < 0) gun.inputs.firstOpaque = x;
                gun.inputs.lastOpaque = x;
            }
    }
    // Pulls the span in by one pixel at each end. Opaque pixels 10 to 53 in a width of 64 give
    // left 11, right 52, span 41 and a muzzle 20 right of the centre.
    Measure& m = plan.measure;
    m.left = in.firstOpaque + 1;
    m.right = in.lastOpaque - 1;
    m.span = m.right - m.left;
    m.y0 = in.h / 2.0;
    // A mirrored body is planned for its left half only, up to the centre line; the other half
    // comes from reflected parts. It has no muzzle.
    if (mirrored) {
        m.span /= 2;
        m.right = in.w / 2.0;
    } else {
        m.muzzle = m.right - in.w / 2.0;
        gun.muzzle = *m.muzzle;
    }

    // 7: the passes.
    const double growth = 1 + std::min(level, 11) * b / 5;
    const int detailFrames = std::max(1, in.detailFrameCount);
    for (int p = 0; p < plan.passes; ++p) {
        Pass pass;
        if (!mirrored) {
            pass.v = Random::g() % 50;
            // Integer division favours short rows: v up to 28 gives one pair, 29 to 40 two, 41 to
            // 49 three. Mirrored passes skip this draw and keep the count a Pass starts with.
            pass.pairs = 1 + (*pass.v * *pass.v) / 833;
        }
        // All draws of a pass are made before any part is laid out, so a row that stops early does
        // not shift the numbers of the next pass.
        for (double& u : pass.u)
            u = Random::rnd();
        pass.variant = Random::g();
        pass.s0 = (0.9 + 0.2 * pass.u[0]) * growth;
        pass.a0 = 20 * pass.u[1] + 5;
        pass.da = -9 + 4 * pass.u[2];
        pass.x0 = m.left + pass.u[3] * m.span;
        pass.dx = 3 + 6 * pass.u[4];
        pass.frame = pass.variant % detailFrames + 1;
        double s = pass.s0, a = pass.a0, x = pass.x0;
        for (int pair = 0; pair < pass.pairs; ++pair) {
            // The two parts of a pair reflect each other across the middle row: the vertical scale
            // and the angle change sign.
            pass.parts.push_back({x, m.y0, pass.s0, -s, a, pass.frame, false});
            pass.parts.push_back({x, m.y0, pass.s0, s, -a, pass.frame, false});
            if (mirrored) {
                // The same pair reflected at the vertical centre line, x becoming w - x. The
                // second stage relies on this order of four parts.
                pass.parts.push_back({in.w - x, m.y0, -pass.s0, -s, -a, pass.frame, true});
                pass.parts.push_back({in.w - x, m.y0, -pass.s0, s, a, pass.frame, true});
            }
            ++pass.placed;
            // The scale shrinks before the step, so parts close up along the row: with s0 = 1 and
            // dx = 6 the steps are 5.4 and then 4.86. The horizontal scale stays at s0.
            s = 0.9 * s;
            a += pass.da;
            x += pass.dx * s;
            // Tested after placing, so a pass keeps its first pair even when the next position is
            // past the end.
            if (x > m.right) break;
        }
        plan.passList.push_back(std::move(pass));
    }

    // The parts, pushed apart until they leave the silhouette.
    if (gun.picture) {
        for (const Pass& pass : plan.passList) {
            const size_t group = mirrored ? 4 : 2;
            for (size_t i = 0; i + group <= pass.parts.size(); i += group) {
                ModuleArt::Part A = pass.parts[i], B = pass.parts[i + 1];
                // Only A is probed; B moves the same distance the other way, which keeps the pair
                // symmetric even where the body is not.
                while (opaque(silhouette, A.x, A.y)) {
                    A.y += 1;
                    B.y -= 1;
                }
                std::vector<ModuleArt::Part> placed{A, B};
                if (mirrored) {
                    ModuleArt::Part A2 = pass.parts[i + 2], B2 = pass.parts[i + 3];
                    // The reflected parts take over the heights found on the left instead of
                    // probing their own side.
                    A2.y = A.y;
                    B2.y = B.y;
                    placed.push_back(A2);
                    placed.push_back(B2);
                }
                for (size_t n = 0; n < placed.size(); ++n) {
                    PictureRef d = detailInstance(n < 2 ? detailPart : std::string("_ship_detail_s"));
                    place(*d, placed[n], rect);
                    gun.picture->addChild(d);
                }
            }
        }
    }
    return gun;
}

// ---- rockets

int ModuleArt::rocketDetailFrameCount() {
    return frameCountOf("_rocket_details");
}

// Without buildPicture it makes the same draws and returns the plan alone, measured on a 64 by 32
// rectangle. Each pass adds one pair of details, pushed apart as in generateGun().
ModuleArt::Rocket ModuleArt::generateRocket(int level, bool buildPicture) {
    Rocket r;
    r.level = level;
    r.bodyScale = std::min(level, 11) * 0.08 + 1;
    engine::reest::Rectangle rect{0, 0, 64, 32};
    if (buildPicture) {
        r.picture = instanceOf(ROCKETS);
        rect = rectOf(ROCKETS);
        if (Picture* body = r.picture->getChildByName("body")) {
            body->scaleX *= r.bodyScale;
            body->scaleY *= r.bodyScale;
        }
    }
    // One more pass every second level: level 5 gives 3 and level 11 gives 6. Higher levels jump
    // to 11 and are reseeded with the level mixed in.
    r.passes = level / 2 + 1;
    if (level > 11) {
        r.reseed = arith::toInt(double(Random::g()) + 17.0 * level);
        Random::seed(*r.reseed);
        r.passes = 11;
    }
    Bitmap silhouette;
    if (r.picture) {
        r.picture->removeChildrenWithPrefix("point_");
        silhouette = render(*r.picture, rect);
    }
    // The span and the flame move outwards from x = 32 as the body grows. At level 0 details start
    // between 26 and 39 with the flame at 25; at level 5, where k is 1.4, between 23.6 and 41.8
    // with the flame at 22.2.
    const double k = r.bodyScale;
    r.spanStart = -6 * k + 32;
    r.span = (7 * k + 32) - r.spanStart;
    r.flameX = 32 - 7 * k;
    const int detailFrames = std::max(1, rocketDetailFrameCount());
    const double y0 = rect.height / 2;
    for (int p = 0; p < r.passes; ++p) {
        RocketPass pass;
        for (double& u : pass.u)
            u = Random::rnd();
        pass.variant = Random::g();
        // The body scale multiplies the random share alone: a draw of 0.5 with k = 1.4 gives 0.94.
        pass.s = 0.8 + 0.2 * pass.u[0] * k;
        pass.rotation = 10 * pass.u[1];
        pass.x = r.spanStart + pass.u[2] * r.span;
        pass.frame = pass.variant % detailFrames + 1;
        if (r.picture) {
            ModuleArt::Part A{pass.x, y0, pass.s, pass.s, pass.rotation, pass.frame, false};
            ModuleArt::Part B{pass.x, y0, pass.s, -pass.s, -pass.rotation, pass.frame, false};
            while (opaque(silhouette, A.x, A.y)) {
                A.y += 1;
                B.y -= 1;
            }
            for (const ModuleArt::Part& part : {A, B}) {
                PictureRef d = detailInstance("_rocket_details");
                place(*d, part, rect);
                r.picture->addChild(d);
            }
        }
        r.passList.push_back(pass);
    }
    if (buildPicture) {
        // The flame stays outside r.picture so that rocketFrames() can leave it off the loaded
        // rocket and keep it out of the tint.
        r.flame = detailInstance("_module_fire");
        r.flame->scaleX = r.flame->scaleY = k;
        r.flame->x = r.flameX;
        r.flame->y = 16;
    }
    return r;
}

// ---- title letters

ModuleArt::Letter ModuleArt::generateLetter(int image) {
    // The gun's method turned upright: rows of details run down the letter, and each step tries
    // its left and right edges. The probes use a bitmap rendered before any detail is added, so
    // details do not build on one another.
    Letter letter;
    letter.picture = instanceOf(image);
    const engine::reest::Rectangle rect = rectOf(image);
    const std::vector<Picture*> children = childPictures(*letter.picture);
    std::vector<int> counts;
    for (Picture* c : children)
        counts.push_back(c->totalFrames());
    letter.childFrames = drawChildFrames(counts, children);
    letter.picture->removeChildrenWithPrefix("point_");
    const Bitmap bmp = render(*letter.picture, rect);
    const int w = bmp.width(), h = bmp.height();
    // The middle column gives the vertical range: opaque rows 5 to 58 give top 6, bottom 57 and
    // span 51.
    const int column = w / 2;
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
        if (opaque(bmp, column, y)) {
            if (first < 0) first = y;
            last = y;
        }
    letter.top = first + 1;
    letter.bottom = last - 1;
    letter.span = letter.bottom - letter.top;
    const int detailFrames = std::max(1, frameCountOf("_ship_detail_s"));
    for (int p = 0; p < 8; ++p) {
        const int v = Random::g() % 50;
        const int pairs = 1 + v * v / 833;
        const double u1 = Random::rnd(), u2 = Random::rnd(), u3 = Random::rnd(), u4 = Random::rnd(),
                     u5 = Random::rnd();
        const int variant = Random::g();
        double s = 0.8 + 0.6 * u1;
        double a = 20 * u2 + 5;
        const double da = -9 + 4 * u3;
        double y = letter.top + u4 * letter.span;
        const double dy = 3 + 6 * u5;
        const int frame = variant % detailFrames + 1;
        for (int pair = 0; pair < pairs; ++pair) {
            // Scans inwards from both sides for the first opaque pixel. In an empty row lx ends at
            // w - 1 and rx at 0, both on the wrong side of the centre, so the tests below add
            // nothing.
            double lx = 0;
            while (lx < w - 1 && !opaque(bmp, lx, y))
                lx += 1;
            double rx = w - 1;
            while (rx > 0 && !opaque(bmp, rx, y))
                rx -= 1;
            if (lx < w / 2.0) {
                PictureRef d = detailInstance("_ship_detail_s");
                // The quarter turn fits the gun's angles to an upright edge; the right side takes
                // the opposite vertical scale and angle.
                place(*d, {lx, y, s, s, a - 90, frame, false}, rect);
                letter.picture->addChild(d);
                ++letter.added;
            }
            if (rx > w / 2.0) {
                PictureRef d = detailInstance("_ship_detail_s");
                place(*d, {rx, y, s, -s, -a - 90, frame, false}, rect);
                letter.picture->addChild(d);
                ++letter.added;
            }
            s = 0.9 * s;
            a += da;
            y += dy * s;
            // As in the gun's rows, the test follows the placing, so the first step of each pass
            // is tried in any case.
            if (y > letter.bottom) break;
        }
    }
    return letter;
}

// ---- what a frame is painted from

Galaxy::PaintList ModuleArt::Painting::list() const {
    // The pointers are borrowed, so the Painting must live until the paint is done.
    Galaxy::PaintList out;
    for (const PictureRef& p : pictures)
        out.push_back(p.get());
    return out;
}

namespace {

ColorMatrix tintMatrix(ModuleArt::Tint t) {
    return t == ModuleArt::Tint::RANDOM_HUE ? ModuleArt::randomHueMatrix() : ModuleArt::matrix(t);
}

} // namespace

ModuleArt::Painting ModuleArt::moduleFrame(int base, int seed, int level) {
    Painting p;
    // Seeding comes before the tint, so a random hue repeats too. Seed and level are added: seed 5
    // at level 3 draws the same numbers as seed 6 at level 2.
    Random::seed(static_cast<double>(seed) + level);
    const ModuleLook look = moduleLook(base);
    p.f = tintMatrix(look.tint);
    p.gun = generateGun(base, level, look.bodyGrowth, look.mirrored);
    // Added to the gun's picture, this part goes through the tint with it, while "_module_base2"
    // comes first in the list and is drawn plain beneath.
    p.gun.picture->addChild(detailInstance("_hp_back_bg"));
    p.pictures = {detailInstance("_module_base2"), p.gun.picture};
    return p;
}

ModuleArt::Painting ModuleArt::turretFrame(int base, int seed, int level) {
    Painting p;
    const TurretLook look = turretLook(base);
    p.f = tintMatrix(look.tint);
    // The level is not part of the seed, so up to level 11 a turret repeats the draws of the level
    // below and adds one pass: its details stay and grow as it is upgraded.
    Random::seed(seed);
    p.gun = generateGun(base, level, TURRET_GROWTH, false, look.detailPart);
    p.pictures = {p.gun.picture};
    p.W = p.H = TURRET_SIZE;
    return p;
}

std::pair<ModuleArt::Painting, ModuleArt::Painting> ModuleArt::rocketFrames(int i) {
    // Both frames share one generated rocket, so its details match when it is launched. The loaded
    // frame is a lone picture, the case in which paintBitmap() draws a shadow; the flying one
    // lists the flame first, which puts it untinted under the rocket.
    Rocket r = generateRocket(i);
    Painting loaded, flying;
    loaded.f = flying.f = matrix(Tint::ROCKET);
    loaded.border = flying.border = Galaxy::BORDER_2;
    loaded.shadow = true;
    loaded.pictures = {r.picture};
    flying.pictures = {r.flame, r.picture};
    return {loaded, flying};
}

ModuleArt::Painting ModuleArt::letterFrame(int image) {
    // Nothing is seeded here, so the details follow from the generator's state at the call.
    Painting p;
    p.f = matrix(Tint::TITLE);
    p.pictures = {generateLetter(image).picture};
    return p;
}
