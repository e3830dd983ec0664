// vellorum-pictures: look at pictures of the content library.
//   vellorum-pictures [--dir DIR] info NAME
//   vellorum-pictures [--dir DIR] render NAME FRAME OUT.png [SCALE [ROTATION_DEG [MIRROR]]]
//   vellorum-pictures [--dir DIR] sheet OUT.png SCALE [--matrix m0,...,m19] NAME...
//     every frame of every NAME (one row each) on the space colour, optionally painted
//   vellorum-pictures [--dir DIR] aliens X Y OUT.png [SCALE]
//   vellorum-pictures [--dir DIR] art OUT.png [SCALE]
//     the generated module art, rockets and title letters, painted on the CPU
//   vellorum-pictures modules OUT.png
//     every module type at levels 1, 2, 5, 10 and 20, drawn by the engine on OpenGL
//   vellorum-pictures ship RECORD OUT.png
//     a ship record assembled with its links, engines and wings, drawn by the engine
//     the alien bodies and hands of level (X, Y) as the level repaint paints them
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Sheet.h"
#include "platform/Pictures.h"

using platform::Picture;

int aliensSheet(const std::vector<std::string>& args);  // Aliens.cpp
int artSheet(const std::vector<std::string>& args);     // ArtSheet.cpp
int modulesSheet(const std::vector<std::string>& args); // Modules.cpp
int shipPicture(const std::vector<std::string>& args);  // Modules.cpp

namespace {

void tree(const Picture& p, int depth) {
    for (int i = 0; i < p.numChildren(); ++i) {
        const Picture* c = p.childAt(i);
        std::printf("%*s%s %s  pos (%g, %g) scale (%g, %g) rot %g alpha %g%s", depth * 2, "",
                    c->isClip() ? "clip " : "shape", c->name.empty() ? "-" : c->name.c_str(), c->x, c->y,
                    c->scaleX, c->scaleY, c->rotation, c->alpha, c->visible ? "" : " hidden");
        if (c->isClip()) std::printf("  frames %d (at %d)", c->totalFrames(), c->currentFrame());
        std::printf("\n");
        if (c->isClip()) tree(*c, depth + 1);
    }
}

// One row per picture, its frames side by side, each drawn (and optionally colour-painted) on
// its own, then laid over the space colour.
int sheet(const std::vector<std::string>& args) {
    const double scale = std::stod(args[2]);
    size_t first = 3;
    bool paint = false;
    platform::ColorMatrix cm = platform::identityColorMatrix();
    if (args.size() > 4 && args[3] == "--matrix") {
        paint = true;
        size_t at = 0;
        for (int i = 0; i < 20; ++i) {
            size_t used = 0;
            cm[size_t(i)] = std::stod(args[4].substr(at), &used);
            at += used + 1;
        }
        first = 5;
    }
    sheets::Rows rows;
    const int gap = 8;
    for (size_t n = first; n < args.size(); ++n) {
        auto pic = Picture::create(args[n]);
        if (!pic) {
            std::cerr << "no picture named " << args[n] << "\n";
            return 1;
        }
        std::vector<platform::Bitmap> row;
        for (int f = 0; f < pic->totalFrames(); ++f) {
            pic->gotoFrame(f);
            platform::Matrix m = platform::Matrix::scaling(scale, scale);
            const platform::Rect b = pic->getBounds(m);
            platform::Bitmap cell(std::max(1, int(std::ceil(b.width)) + 2),
                                  std::max(1, int(std::ceil(b.height)) + 2));
            m.translate(-std::floor(b.x) + 1, -std::floor(b.y) + 1);
            pic->draw(cell, m);
            if (paint) cell.applyColorMatrix(cm);
            row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    const platform::Bitmap out = sheets::stack(rows, gap);
    out.savePNG(args[1]);
    std::printf("%s: %dx%d\n", args[1].c_str(), out.width(), out.height());
    return 0;
}

constexpr const char* kUsage =
    "usage: vellorum-pictures [--dir DIR] info NAME\n"
    "       vellorum-pictures [--dir DIR] render NAME FRAME OUT.png [SCALE [ROTATION_DEG [MIRROR]]]\n"
    "       vellorum-pictures [--dir DIR] sheet OUT.png SCALE [--matrix m0,...,m19] NAME...\n"
    "       vellorum-pictures [--dir DIR] aliens X Y OUT.png [SCALE]\n"
    "       vellorum-pictures [--dir DIR] art OUT.png [SCALE [ROWS]]\n"
    "       vellorum-pictures modules OUT.png\n"
    "       vellorum-pictures ship RECORD OUT.png\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() >= 2 && args[0] == "--dir") {
        Picture::setSearchDirs({args[1]});
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return usage();
    try {
        if (args[0] == "sheet" && args.size() >= 4) return sheet(args);
        if (args[0] == "aliens" && args.size() >= 4) return aliensSheet(args);
        if (args[0] == "art" && args.size() >= 2) return artSheet(args);
        if (args[0] == "modules" && args.size() == 2) return modulesSheet(args);
        if (args[0] == "ship" && args.size() == 3) return shipPicture(args);
        auto pic = Picture::create(args[1]);
        if (!pic) {
            std::cerr << "no picture named " << args[1] << "\n";
            return 1;
        }
        if (args[0] == "info") {
            for (int f = 0; f < pic->totalFrames(); ++f) {
                pic->gotoFrame(f);
                const platform::Rect b = pic->getBounds();
                std::printf("frame %d%s%s  bounds (%g, %g, %g, %g)\n", f,
                            pic->frameLabel().empty() ? "" : " label ", pic->frameLabel().c_str(), b.x, b.y,
                            b.width, b.height);
                tree(*pic, 1);
            }
            return 0;
        }
        if (args[0] == "render" && args.size() >= 4) {
            pic->gotoFrame(std::stoi(args[2]));
            const double scale = args.size() > 4 ? std::stod(args[4]) : 1;
            const double rot = args.size() > 5 ? std::stod(args[5]) * M_PI / 180 : 0;
            const double mirror = args.size() > 6 && args[6] != "0" ? -1 : 1;
            platform::Matrix m = platform::Matrix::scaling(scale * mirror, scale);
            m.rotate(rot);
            const platform::Rect b = pic->getBounds(m);
            if (b.empty()) {
                std::cerr << "frame draws nothing\n";
                return 1;
            }
            platform::Bitmap out(int(std::ceil(b.width)) + 2, int(std::ceil(b.height)) + 2);
            m.translate(-std::floor(b.x) + 1, -std::floor(b.y) + 1);
            pic->draw(out, m);
            out.savePNG(args[3]);
            std::printf("%s: %dx%d\n", args[3].c_str(), out.width(), out.height());
            return 0;
        }
        return usage();
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
