// vellorum-pictures modules OUT.png and ship RECORD OUT.png: the game's own modules and ship
// drawn by the engine on real OpenGL ES 2 (offscreen), with the game's data, textures and
// generated art, for looking at them.
//   modules: a contact sheet, one row per module type (named on the left), levels 1, 2, 5, 10
//            and 20 across, as the hangar shows them.
//   ship:    a ship record assembled as a level flies it: modules, links, engines (burning) and
//            wings, on the space colour.
#include "Galaxy.h"
#include "Player.h"
#include "engine/Context.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/MEngine.h"
#include "engine/MEngineLinks.h"
#include "engine/MTextField.h"
#include "engine/TextureCreator.h"
#include "engine/system/MT.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "platform/Assets.h"
#include "platform/Pictures.h"
#include "platform/gpu/Gles2Context.h"
#include "platform/gpu/OffscreenGl.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using engine::MDisplayObjectContainer;
using engine::system::ClassTable;
using gameObjects::Module;

namespace {

constexpr int kPixelsPerUnit = 2;
constexpr int kW = 750, kH = 480; // the logical screen, which the back buffer shows whole

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine on an offscreen GL context, with the game's data, textures, fonts and art.
class GlStage {
  public:
    GlStage() : gl_(kW * kPixelsPerUnit, kH * kPixelsPerUnit) {
        const std::string dir = platform::assets::defaultDir();
        platform::Picture::setSearchDirs(platform::assets::subDirs(dir, "content/pictures"));
        ctx_ = std::make_unique<platform::Gles2Context>();
        ctx_->configureBackBuffer(kW * kPixelsPerUnit, kH * kPixelsPerUnit);
        engine::Context::init(ctx_.get());
        engine::MEngine::sizeMultiplier = kPixelsPerUnit; // pictures rasterised at twice the size
        engine::Lib::readDataTexts(engine::DataFiles::startUp(dir));
        engine::system::MT::initAll();
        engine::links::readFonts(readFile(platform::assets::find(dir, engine::DataFiles::FONTS)));
        Galaxy::init();
        Player::init();
        Module::dragTime = true; // still, as the building screens show modules
        gameObjects::Gun::lockAll = true;
    }
    // Draws the tree over the space colour and returns the back buffer.
    platform::Bitmap draw(MDisplayObjectContainer* root) {
        ctx_->clear(0.02, 0.027, 0.06, 1);
        root->recalcGlobalsRecursive();
        root->renderInner();
        const platform::PixelImage img = ctx_->readBackBuffer();
        platform::Bitmap b(img.width, img.height);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                b.setPixel32(x, y, img.at(x, y) | 0xFF000000u);
        return b;
    }

  private:
    platform::OffscreenGl gl_;
    std::unique_ptr<platform::Gles2Context> ctx_;
};

engine::MTextField* label(MDisplayObjectContainer* parent, const std::string& text, double x, double y,
                          double size) {
    auto* t = ClassTable::make<engine::MTextField>();
    t->x = x;
    t->y = y;
    t->scaleX = size * 2;
    t->scaleY = size;
    t->setFont(0);
    t->setText(text);
    parent->addChild(t);
    return t;
}

// A module as the hangar shows it; crafted modules from a matching number of crystals.
Module* makeModule(int type, int level, double x, double y) {
    if (type != Module::CRAFTED) return Module::getNew(type, level, x, y);
    const int sum = level + 2, r = (sum + 2) / 3, g = (sum + 1) / 3, b = sum / 3;
    return Module::getNew(type, level, x, y, r + 1, 95 + 25 * g, b, 5 + 2 * sum, 4 * sum);
}

} // namespace

int modulesSheet(const std::vector<std::string>& args) {
    GlStage stage;
    const std::vector<int> types{
        Module::CABIN,   Module::CABIN_1, Module::CABIN_2, Module::CABIN_3, Module::FUEL,     Module::RIFFLE,
        Module::LASER,   Module::SHIELD,  Module::GRABBER, Module::ROCKET,  Module::ALIENGUN, Module::PLASMA,
        Module::SHIELD2, Module::CRAFTED, Module::NUKE,    Module::HEAL,    Module::CALL};
    const int levels[] = {1, 2, 5, 10, 20};
    const double cell = 66, left = 150, top = 44;
    const int rowsPerPage = 6;
    std::vector<platform::Bitmap> pages;
    for (size_t first = 0; first < types.size(); first += rowsPerPage) {
        auto* root = ClassTable::make<MDisplayObjectContainer>();
        if (first == 0)
            for (size_t l = 0; l < 5; ++l)
                label(root, "level " + std::to_string(levels[l]), left + cell * double(l), 14, 12);
        for (size_t i = first; i < types.size() && i < first + rowsPerPage; ++i) {
            const double y = top + cell * double(i - first) + cell / 2;
            label(root, Module::typeToName(types[i]), 60, y, 12);
            for (size_t l = 0; l < 5; ++l)
                root->addChild(makeModule(types[i], levels[l], left + cell * double(l), y));
        }
        pages.push_back(stage.draw(root));
        root->remove();
    }
    // Each page's rows stacked into one sheet (the header once).
    const int rowPx = int(cell) * kPixelsPerUnit, topPx = int(top) * kPixelsPerUnit;
    const int widthPx = int(left + cell * 5) * kPixelsPerUnit;
    platform::Bitmap out(widthPx, topPx + rowPx * int(types.size()) + 8, 0xFF05070F);
    for (size_t p = 0; p < pages.size(); ++p) {
        const int rows = int(std::min<size_t>(rowsPerPage, types.size() - p * rowsPerPage));
        const int fromY = p == 0 ? 0 : topPx;
        const int h = (p == 0 ? topPx : 0) + rows * rowPx;
        out.copyPixels(pages[p], 0, fromY, widthPx, h, 0, p == 0 ? 0 : topPx + int(p * rowsPerPage) * rowPx);
    }
    out.savePNG(args[1]);
    std::printf("%s: %dx%d\n", args[1].c_str(), out.width(), out.height());
    return 0;
}

int shipPicture(const std::vector<std::string>& args) {
    GlStage stage;
    auto* root = ClassTable::make<MDisplayObjectContainer>();
    auto* ship = ClassTable::make<gameObjects::Ship>();
    ship->links = ClassTable::make<MDisplayObjectContainer>();
    ship->modules = ClassTable::make<MDisplayObjectContainer>();
    ship->guns = ClassTable::make<MDisplayObjectContainer>();
    for (auto* l : {ship->links, ship->modules, ship->guns})
        ship->addChild(l);
    root->addChild(ship);
    Module::ship = ship;
    std::vector<Module*> list = gameObjects::Ship::modulesOfRecord(args[1]);
    if (list.empty()) {
        std::fprintf(stderr, "the record holds no module\n");
        return 1;
    }
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (Module* m : list) {
        ship->modules->addChild(m);
        m->isOnShipModule = true;
        minX = std::min(minX, m->toX);
        maxX = std::max(maxX, m->toX);
        minY = std::min(minY, m->toY);
        maxY = std::max(maxY, m->toY);
    }
    ship->rebuildLinks();
    ship->enableEngines();
    // The ship in the middle of the screen, as large as fits (at most twice its size).
    const double w = maxX - minX + 150, h = maxY - minY + 150;
    const double scale = std::min({2.0, kW / w, kH / h});
    ship->scale = scale;
    ship->x = kW / 2.0 - (minX + maxX) / 2 * scale;
    ship->y = kH / 2.0 - (minY + maxY) / 2 * scale;
    platform::Bitmap out = stage.draw(root);
    out.savePNG(args[2]);
    std::printf("%s: %dx%d, %zu modules\n", args[2].c_str(), out.width(), out.height(), list.size());
    return 0;
}
