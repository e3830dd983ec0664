/*
 * Assembles alien bodies from picture parts, fitting legs, eyes and jaws against an alpha mask of
 * the bare body. A body is painted in its resting look, its parts are switched to their second
 * frames, and the same picture is painted again. The level step runs this for each size present,
 * stores the attack points in the global AlienSettings records, then continues with the big
 * alien's hand and arms. One random stream runs through all of it, so adding, dropping or moving a
 * draw changes what follows.
 */
#include "generators/AlienBodies.h"

#include "AlienSettings.h"
#include "Galaxy.h"
#include "Random.h"
#include "engine/system/Arith.h"

#include <cmath>
#include <stdexcept>

namespace generators {

namespace {

constexpr double kDegrees = 57.29577;

// The result is never null, so callers use it without a check.
platform::PictureRef make(const std::string& name) {
    platform::PictureRef p = platform::Picture::create(name);
    if (!p) throw std::runtime_error("alien bodies: the content has no picture \"" + name + "\"");
    return p;
}

// Shows the variant frame of a draw (frames count from 1: 1 + draw mod count). A picture
// without frames keeps what it shows.
void showVariant(platform::Picture& p, int draw) {
    // gotoFrame counts from 0: draw 7 on a picture of 3 frames goes to index 1, the second frame.
    // The test also avoids a remainder by zero.
    if (p.totalFrames() > 0) p.gotoFrame(draw % p.totalFrames());
}

// Every child of the picture at its current frame goes to its second frame.
void secondFrameOfChildren(platform::Picture& p) {
    for (int i = 0; i < p.numChildren(); ++i)
        p.childAt(i)->gotoFrame(1);
}

// Kept after assembly so that the second look can turn both spikes by opposite angles.
struct SpikePair {
    platform::PictureRef first, second;
};

} // namespace

bool AlienBodies::onBody(const platform::Bitmap& mask, double x, double y) {
    // Tested before the conversion, because truncation would turn -0.5 into column 0. Written as a
    // negation so that NaN is rejected too.
    if (!(x >= 0 && y >= 0)) return false;
    const int ix = arith::toInt(x), iy = arith::toInt(y);
    if (ix >= mask.width() || iy >= mask.height()) return false;
    return mask.alphaAt(ix, iy) != 0;
}

int AlienBodies::paintOffscreen(const AlienPaintJob& job, int W, int H, int sizing,
                                const std::array<double, 20>& f) {
    if (!job.source) return 0;
    Galaxy::PaintJob p;
    p.f = f;
    p.addBorder = job.border;
    p.sources = {job.source};
    p.W = W;
    p.H = H;
    p.mathAttackPoint = job.measure;
    p.sizing = sizing;
    // The hand frame reaches the painting through a global, so the caller's value is put back
    // afterwards.
    const int keep = Galaxy::handFrame;
    Galaxy::handFrame = job.handFrame;
    int reach = 0;
    Galaxy::paintBitmap(p, &reach);
    Galaxy::handFrame = keep;
    return reach;
}

// Each leg segment adds two spikes mirrored in y, and the eyes are mirrored about the middle row.
// The number of draws depends on the picture's clips and on how many tries the mask forces, so a
// changed body picture also shifts the draws that follow it.
AlienBodyLook AlienBodies::generateBody(const AlienTexture& t, int z, int eyes, const AlienPainter& paint) {
    AlienBodyLook look;
    look.textureId = t.id;
    platform::PictureRef body = make(t.picture);
    for (int i = 0; i < body->numChildren(); ++i) {
        platform::Picture* c = body->childAt(i);
        if (c->isClip()) showVariant(*c, Random::g());
    }
    int legs = 2 * z;
    // 60 of the 128 values remove a leg: z = 3 gives 5 or 6 legs.
    if ((Random::g() & 127) < 60) legs -= 1;
    const int q = z - 1;
    look.legs = legs;

    const double w = t.w, h = t.h;
    platform::Bitmap mask(t.w, t.h);
    // The marker children must go before the mask is drawn, or they would count as body. The mask
    // is taken before spikes are added, so every leg is fitted to the bare body.
    body->removeChildrenWithPrefix("point_");
    body->draw(mask);

    // A unit step crosses the mask within its two sides; the walk needs no more.
    const int maxSteps = 2 * (t.w + t.h);
    std::vector<SpikePair> pairs;
    for (int leg = 0; leg < legs; ++leg) {
        const int n = Random::g() % 50;
        // Squaring favours short legs: n up to 28 gives 1 segment, 29 to 40 gives 2, and 41 to 49
        // gives 3 (49 * 49 / 833 = 2.88).
        const int segments = 1 + arith::toInt(n * n / 833.0);
        double s = 0.7 + Random::rnd() * 0.3 * q;
        double a = (Random::rnd() * 0.8 + 0.2) * M_PI;
        const double da = 0.2 + Random::rnd() * 0.4;
        // One chooser for the whole leg, so all its spikes show the same variant.
        const int c = Random::g();
        for (int k = 0; k < segments; ++k) {
            SpikePair p{make("_enemy_spike"), make("_enemy_spike")};
            showVariant(*p.first, c);
            showVariant(*p.second, c);
            p.first->scaleX = s;
            p.first->scaleY = -s;
            p.second->scaleX = s;
            p.second->scaleY = s;
            p.first->x = p.second->x = w / 2;
            p.first->y = p.second->y = w / 2;
            p.first->rotation = a * kDegrees;
            p.second->rotation = -a * kDegrees;
            const double dx = std::cos(a), dy = std::sin(a);
            // Only the first spike is tested against the mask. The second takes the same steps
            // with y negated, which keeps the pair mirrored.
            for (int step = 0; step < maxSteps && onBody(mask, p.first->x, p.first->y); ++step) {
                p.second->x += dx;
                p.second->y -= dy;
                p.first->x += dx;
                p.first->y += dy;
            }
            body->addChild(p.first);
            body->addChild(p.second);
            pairs.push_back(p);
            // The next segment starts from the same point again, 10% smaller and turned by da, so
            // the leg fans out.
            s = 0.9 * s;
            a = a + da;
        }
    }
    look.spikePairs = static_cast<int>(pairs.size());

    std::vector<platform::PictureRef> face;
    platform::PictureRef eye1 = make("_enemy_eye"), eye2 = make("_enemy_eye");
    showVariant(*eye1, eyes);
    showVariant(*eye2, eyes);
    const double es = 0.8 + Random::rnd() * 0.2;
    const double ea = -0.2 + Random::rnd() * 0.4;
    eye2->scaleX = es;
    eye2->scaleY = -es;
    eye1->scaleX = es;
    eye1->scaleY = es;
    eye2->x = 0;
    eye2->y = 0;
    // Each try takes two draws and looks in the upper 47% of the mask; the other eye is mirrored
    // below. The limit ends the search on a mask with nothing opaque there.
    while (look.eyeTries < MAX_EYE_TRIES && !onBody(mask, eye2->x + 1, eye2->y)) {
        eye2->x = w * (0.2 + Random::rnd() * 0.6);
        eye2->y = h * (Random::rnd() * 0.47);
        ++look.eyeTries;
    }
    // Tested again because the last permitted try may have succeeded.
    look.eyesOnBody = onBody(mask, eye2->x + 1, eye2->y);
    eye1->x = eye2->x;
    eye1->y = h - eye2->y;
    eye1->rotation = ea * kDegrees;
    eye2->rotation = -ea * kDegrees;

    // The size is tested first, so a small body takes no draw here.
    if (z > 2 && (Random::g() & 1) == 1) {
        platform::PictureRef jaw = make("_enemy_jaws");
        jaw->x = 0;
        jaw->y = h / 2;
        showVariant(*jaw, Random::g());
        for (int i = 0; i < MAX_JAW_TRIES && !onBody(mask, jaw->x, jaw->y); ++i)
            jaw->x = eye1->x + 5 + Random::rnd() * 30;
        // A jaw that never met the body is left out, though its draws are spent.
        if (onBody(mask, jaw->x, jaw->y)) {
            body->addChild(jaw);
            face.push_back(jaw);
            look.jaws = true;
        }
    }
    body->addChild(eye1);
    body->addChild(eye2);
    face.push_back(eye1);
    face.push_back(eye2);

    AlienPaintJob job;
    job.textureId = t.id;
    job.source = body.get();
    job.border = 2;
    job.frame = 0;
    job.measure = true;
    // The attack point comes from the resting look only; the second painting does not measure.
    look.attackPoint = paint ? paint(job) : paintOffscreen(job, t.w, t.h);

    for (SpikePair& p : pairs) {
        // Drawn for every pair, even when a label starting with 'f' leaves the spikes unturned, so
        // the later draws do not depend on the label.
        const double turn = Random::rnd() * 60 - 30;
        if (p.first->frameLabel().rfind('f', 0) != 0) {
            p.first->rotation += turn;
            p.second->rotation -= turn;
        }
        secondFrameOfChildren(*p.first);
        secondFrameOfChildren(*p.second);
    }
    for (platform::PictureRef& f : face)
        secondFrameOfChildren(*f);
    job.frame = 1;
    job.measure = false;
    if (paint) paint(job);
    look.picture = body;
    return look;
}

AliensLook AlienBodies::paintLevelAliens(int eyes, bool middle, bool big,
                                         const std::function<AlienTexture(int id)>& texture,
                                         const std::vector<std::string>& armDesigns, int levelSeed,
                                         const AlienPainter& paint, const BigAlienBuilder& builder) {
    AliensLook out;
    out.small = generateBody(texture(SMALL_TEXTURE), 2, eyes, paint);
    // The stat records are global and are overwritten by each call; a size that is not present
    // keeps its old value.
    AlienSettings::settingsSmall.attackPoint = out.small.attackPoint;
    if (middle) {
        out.middle = generateBody(texture(MIDDLE_TEXTURE), 3, eyes, paint);
        AlienSettings::settingsMiddle.attackPoint = out.middle->attackPoint;
    }
    if (!big) return out;
    out.big = generateBody(texture(BIG_TEXTURE), 4, eyes, paint);
    AlienSettings::settingsBig.attackPoint = out.big->attackPoint;

    // The hand pictures: the frame chooser is drawn first, then the arm plan continues.
    const int handFrame = Random::g();
    platform::PictureRef hand = make("_enemy_hand");
    showVariant(*hand, handFrame);
    AlienPaintJob job;
    job.textureId = HAND_TEXTURE;
    job.source = hand.get();
    job.border = 2;
    job.handFrame = handFrame;
    if (paint) paint(job);
    secondFrameOfChildren(*hand);
    job.frame = 1;
    if (paint) paint(job);

    if (builder.loadBody) {
        builder.loadBody();
    } else {
        // Takes the draws that loading the body would have taken, so the arm plan starts from the
        // same point of the stream.
        for (int i = 0; i < BODY_CONSTRUCTION_DRAWS; ++i)
            Random::g();
    }
    out.arms = BigAlienArms::planAfterHand(handFrame, levelSeed, armDesigns);
    if (builder.addArms)
        builder.addArms(*out.arms);
    else if (out.arms->segments > 0)
        BigAlienArms::construct(levelSeed, out.arms->phaseShift, 0, 1);
    // Without addArms a single construct() call is enough: each segment re-seeds with the same
    // seed and takes five draws, so one leaves the generator where many would.
    return out;
}

} // namespace generators
