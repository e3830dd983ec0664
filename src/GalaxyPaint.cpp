// The texture painter of Galaxy: content pictures drawn through a colour matrix, with the
// outline glows and the drop shadow, written over frames of the texture store.
#include "Galaxy.h"

#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"

#include <cmath>
#include <stdexcept>

namespace {

using platform::Bitmap;
using platform::Picture;

// drawFiltered() calls this for BORDER_1 and BORDER_2 alone, so the else branch is the look of
// BORDER_2.
platform::GlowFilter borderFilter(int type) {
    platform::GlowFilter g;
    g.color = 0x640000;
    g.alpha = 1;
    g.strength = 11;
    g.quality = 1;
    if (type == Galaxy::BORDER_1) {
        g.blurX = 1.99;
        g.blurY = 1.99;
    } else {
        g.blurX = 1;
        g.blurY = 1.1;
    }
    return g;
}

// Black at half the alpha.
platform::ColorMatrix shadowMatrix() {
    // The braces zero every coefficient, so the colour rows give 0. Index 18 is the alpha weight
    // of the alpha row in this row-major 4x5 layout.
    platform::ColorMatrix m{};
    m[18] = 0.5;
    return m;
}

// The picture's own placement, then the painter's origin and sizing.
platform::Matrix placement(const Picture& pic, const Galaxy::PaintJob& job, double dx = 0, double dy = 0) {
    // The rightmost factor applies first. A point at x = 5 with originX = -10 and sizing 2 lands
    // at (5 + 10) * 2 = 30. dx and dy are in picture units too, so a shift of -4 becomes -8 pixels
    // at that sizing.
    const double k = job.sizing;
    return platform::Matrix::scaling(k, k) *
           platform::Matrix::translation(dx - job.originX, dy - job.originY) * pic.localMatrix();
}

// Draws a picture over `target`; filtered draws are made on their own bitmap first (outline, then
// the matrix over the picture and its outline) and then laid over.
void drawFiltered(Bitmap& target, const Picture& pic, const Galaxy::PaintJob& job, const ColorMatrix& f,
                  int border, double dx = 0, double dy = 0) {
    // The matrix recolours a whole bitmap; run on `target` itself, it would also change what was
    // drawn there before.
    Bitmap layer(target.width(), target.height());
    pic.draw(layer, placement(pic, job, dx, dy), true);
    if (border == Galaxy::BORDER_1 || border == Galaxy::BORDER_2) layer.applyGlow(borderFilter(border));
    layer.applyColorMatrix(f);
    target.draw(layer, {}, false);
}

const engine::reest::GreestRecord* record(int id) {
    return engine::reest::Reests::greest.getItemByID(id);
}

} // namespace

// A lone picture gets the frame choice, the shadow and the outline. In a longer list the earlier
// pictures are drawn plain and the last takes the matrix and border; addShadow has no effect
// there.
Bitmap Galaxy::paintBitmap(const PaintJob& job, int* attackPointOut) {
    const ColorMatrix f = isGrayScale ? previewMatrix(job.f) : job.f;
    const int k = job.sizing < 1 ? 1 : job.sizing;
    Bitmap bmp(std::max(0, arith::toInt(job.W * k)), std::max(0, arith::toInt(job.H * k)));
    // This changes the caller's own pictures: they stay without their "point_" children after the
    // paint.
    for (Picture* p : job.sources)
        if (p) p->removeChildrenWithPrefix("point_");
    if (job.sources.size() == 1 && job.sources[0]) {
        Picture& pic = *job.sources[0];
        // Frames count from 0 and wrap: handFrame 7 on a picture of 3 frames shows frame 1.
        if (pic.totalFrames() > 1) pic.gotoFrame(handFrame % pic.totalFrames());
        // Two outlined copies, shifted left and up or down, are flattened into one
        // half-transparent black shape. This has to precede the main draw, since shadowMatrix()
        // would blacken the picture as well.
        if (job.addShadow) {
            drawFiltered(bmp, pic, job, f, BORDER_1, -4, -2);
            drawFiltered(bmp, pic, job, f, BORDER_1, -4, 2);
            bmp.applyColorMatrix(shadowMatrix());
        }
        drawFiltered(bmp, pic, job, f, job.addBorder);
    } else {
        for (size_t n = 0; n < job.sources.size(); ++n) {
            if (!job.sources[n]) continue;
            if (n + 1 < job.sources.size())
                job.sources[n]->draw(bmp, placement(*job.sources[n], job), true);
            else
                drawFiltered(bmp, *job.sources[n], job, f, job.addBorder);
        }
    }
    if (job.mathAttackPoint) {
        // Probed in picture units whatever the sizing.
        const int row = arith::toInt(job.H / 2);
        // Walks right from the centre to the first clear unit. With W = 80 and a clear unit at 61
        // the reach is 61 - 4 - 40 = 17.
        int x = arith::toInt(job.W / 2);
        while (x < job.W && bmp.alphaAt(x * k, row * k) != 0)
            ++x;
        const int reach = arith::toInt(x - 4 - job.W / 2);
        if (attackPointOut) *attackPointOut = reach;
    }
    return bmp;
}

void Galaxy::aplyColorsToTexture(int i, const ColorMatrix& f, int addBorder, int frame, int srcI,
                                 const PaintList& srcClip, bool mathAttackPoint, double W, double H,
                                 bool addShadow) {
    // A negative srcI means the texture repaints itself; otherwise picture and rectangle come from
    // srcI while the result is written to i.
    const int from = srcI < 0 ? i : srcI;
    const engine::reest::GreestRecord* rec = record(from);
    PaintJob job;
    job.f = f;
    job.addBorder = addBorder;
    job.addShadow = addShadow;
    job.mathAttackPoint = mathAttackPoint;
    job.sizing = engine::TextureCreator::textureSizing >= 2 ? 2 : 1;
    if (rec && rec->rect) {
        job.originX = rec->rect->x;
        job.originY = rec->rect->y;
    }
    // A negative size asks for the registered rectangle; 0 counts as a given size.
    job.W = W >= 0 ? W : (rec && rec->rect ? rec->rect->width : 0);
    job.H = H >= 0 ? H : (rec && rec->rect ? rec->rect->height : 0);

    // job.sources holds bare pointers, so this reference must outlive paintBitmap().
    platform::PictureRef own;
    if (srcClip.empty()) {
        if (!rec || !rec->c)
            throw std::out_of_range("aplyColorsToTexture: texture " + std::to_string(from) +
                                    " has no picture");
        own = engine::TextureCreator::createPicture(rec->c);
        job.sources = {own.get()};
    } else {
        job.sources = srcClip;
    }
    if (!engine::system::MT::getAnim(i))
        throw std::out_of_range("aplyColorsToTexture: texture " + std::to_string(i) + " has no set");
    int reach = 0;
    Bitmap bmp = paintBitmap(job, &reach);
    if (mathAttackPoint) attackPoint = reach;
    engine::system::MT::overwriteTexture(i, bmp, frame);
}

// The cached picture is shared, so callers clone it before changing anything. Whatever create()
// returns is kept, a null included.
std::shared_ptr<const Picture> Galaxy::getClassByName(const std::string& name) {
    auto it = paintState.classes.find(name);
    if (it != paintState.classes.end()) return it->second;
    std::shared_ptr<const Picture> cls = Picture::create(name);
    paintState.classes[name] = cls;
    return cls;
}
