// vellorum-pictures: look at pictures of the content library.
//   vellorum-pictures [--dir DIR] info NAME
//   vellorum-pictures [--dir DIR] render NAME FRAME OUT.png [SCALE [ROTATION_DEG [MIRROR]]]
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Pictures.h"

using platform::Picture;

namespace {

void tree(const Picture& p, int depth) {
  for (int i = 0; i < p.numChildren(); ++i) {
    const Picture* c = p.childAt(i);
    std::printf("%*s%s %s  pos (%g, %g) scale (%g, %g) rot %g alpha %g%s", depth * 2, "",
                c->isClip() ? "clip " : "shape", c->name.empty() ? "-" : c->name.c_str(), c->x, c->y, c->scaleX,
                c->scaleY, c->rotation, c->alpha, c->visible ? "" : " hidden");
    if (c->isClip()) std::printf("  frames %d (at %d)", c->totalFrames(), c->currentFrame());
    std::printf("\n");
    if (c->isClip()) tree(*c, depth + 1);
  }
}

int usage() {
  std::cerr << "usage: vellorum-pictures [--dir DIR] info NAME\n"
               "       vellorum-pictures [--dir DIR] render NAME FRAME OUT.png [SCALE [ROTATION_DEG [MIRROR]]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--dir") {
    Picture::setSearchDirs({args[1]});
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) return usage();
  try {
    auto pic = Picture::create(args[1]);
    if (!pic) {
      std::cerr << "no picture named " << args[1] << "\n";
      return 1;
    }
    if (args[0] == "info") {
      for (int f = 0; f < pic->totalFrames(); ++f) {
        pic->gotoFrame(f);
        const platform::Rect b = pic->getBounds();
        std::printf("frame %d%s%s  bounds (%g, %g, %g, %g)\n", f, pic->frameLabel().empty() ? "" : " label ",
                    pic->frameLabel().c_str(), b.x, b.y, b.width, b.height);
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
