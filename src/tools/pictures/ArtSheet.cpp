// vellorum-pictures art OUT.png [SCALE [ROWS]]: the generated module art as the painter makes it, on the
// CPU: one row per module kind with generated pictures (module bodies, then turrets over the
// plain module body) at levels 1, 2, 5, 10 and 20, a row of rockets (loaded and in flight) for
// launcher levels 1 to 20, and the twelve title letters. ROWS (e.g. "0,3,11") keeps only those
// rows. For looking at the art content.
#include "Galaxy.h"
#include "ModuleArt.h"
#include "Random.h"
#include "Sheet.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "gameObjects/Module.h"
#include "platform/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using gameObjects::Module;

namespace {

// Builds the rows of generated art one after another, optionally keeps a chosen few, then stacks
// and saves them. Each picture starts as a painting description from ModuleArt, which paint turns
// into a bitmap at the sheet's scale. Texture records and their rectangles are loaded first, since
// paint may take its size from them. The random generator is shared state: the turret, rocket and
// letter steps reseed it, so their order of calls matters.
std::string readTextures() {
    const char* env = std::getenv("VELLORUM_ASSETS");
    const std::string path = std::string(env && *env ? env : VELLORUM_SOURCE_ASSETS) + "/data/textures.xml";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A negative width or height in the painting means "use the texture record's", each decided on its
// own; the id must then have a record with a rectangle.
platform::Bitmap paint(const ModuleArt::Painting& p, int id, int scale) {
    const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(id);
    Galaxy::PaintJob job;
    job.f = p.f;
    job.addBorder = p.border;
    job.addShadow = p.shadow;
    job.sources = p.list();
    job.W = p.W >= 0 ? p.W : rec->rect->width;
    job.H = p.H >= 0 ? p.H : rec->rect->height;
    job.sizing = scale;
    return Galaxy::paintBitmap(job);
}

// A picture of the content as the texture store rasterises it: centred on its origin.
platform::Bitmap plain(const std::string& name, int size, int scale) {
    // Size is in picture units: 64 at scale 2 gives a bitmap 128 pixels square. A name with no
    // class leaves it undrawn.
    platform::Bitmap bmp(size * scale, size * scale);
    if (auto cls = Galaxy::getClassByName(name))
        cls->clone()->draw(bmp, platform::Matrix::scaling(scale, scale) *
                                    platform::Matrix::translation(size / 2.0, size / 2.0));
    return bmp;
}

} // namespace

int artSheet(const std::vector<std::string>& args) {
    // Scales below 1 are raised to 1, so "0" still gives a sheet.
    const int scale = args.size() > 2 ? std::max(1, std::stoi(args[2])) : 2;
    engine::reest::Reests::greest.fromXML(readTextures());
    engine::reest::Reests::greest.initTextureRectangleData(engine::TextureCreator::resolvePicture);
    sheets::Rows rows;
    const int levels[] = {1, 2, 5, 10, 20};

    for (int type : {Module::FUEL, Module::SHIELD, Module::SHIELD2}) {
        std::vector<platform::Bitmap> row;
        const ModuleArt::ArtKey art = *ModuleArt::moduleArtOf(type);
        for (int level : levels)
            row.push_back(
                paint(ModuleArt::moduleFrame(art.base, art.seed, level), ModuleArt::MODULE_FRAMES, scale));
        rows.push_back(std::move(row));
    }
    for (int type :
         {Module::RIFFLE, Module::LASER, Module::ROCKET, Module::ALIENGUN, Module::PLASMA, Module::CRAFTED}) {
        std::vector<platform::Bitmap> row;
        for (int level : levels) {
            // The level takes part in the lookup, so the art may differ along the row. The result
            // is dereferenced unchecked: every type listed above must have turret art.
            const ModuleArt::ArtKey art = *ModuleArt::turretArtOf(type, level, 2, 120, 1);
            platform::Bitmap cell =
                plain(type == Module::ALIENGUN ? "Module_aliengun" : "Module_base", 64, scale);
            // Reseeding for each cell keeps its turret independent of the cells painted before it.
            Random::seed(1);
            cell.draw(
                paint(ModuleArt::turretFrame(art.base, art.seed, level), ModuleArt::TURRET_FRAMES, scale));
            if (type == Module::ROCKET) {
                Random::seed(7);
                // Replays the earlier launcher levels and discards their frames, so the random
                // sequence stands where this level expects it. Level 5 runs indexes 0 to 3 here
                // and takes index 4 below; level 1 skips nothing.
                for (int i = 0; i < level - 1 && i < 19; ++i)
                    ModuleArt::rocketFrames(i);
                auto [loaded, flying] = ModuleArt::rocketFrames(level - 1);
                (void)flying;
                // The rocket goes over the turret, 16 units down: 32 pixels at scale 2.
                cell.draw(paint(loaded, ModuleArt::ROCKETS, scale),
                          platform::Matrix::translation(0, 16.0 * scale));
            }
            row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    {
        std::vector<platform::Bitmap> row;
        Random::seed(7);
        for (int i = 0; i < 20; ++i) {
            // Runs for all 20 indexes although few are shown, because skipping a call would shift
            // the random sequence for later ones. Indexes 0, 4, 8, 12, 16 and 19 are kept, that is
            // levels 1, 5, 9, 13, 17 and 20, giving twelve cells.
            auto [loaded, flying] = ModuleArt::rocketFrames(i);
            if (i % 4 == 0 || i == 19) {
                row.push_back(paint(loaded, ModuleArt::ROCKETS, scale));
                row.push_back(paint(flying, ModuleArt::ROCKETS, scale));
            }
        }
        rows.push_back(std::move(row));
    }
    {
        std::vector<platform::Bitmap> row;
        // Seeded once for the whole row, so the letters must be made in id order to come out the
        // same.
        Random::seed(12345);
        for (int id = ModuleArt::FIRST_LETTER; id <= ModuleArt::LAST_LETTER; ++id)
            row.push_back(paint(ModuleArt::letterFrame(id), id, scale));
        rows.push_back(std::move(row));
    }

    if (args.size() > 3) {
        // Rows count from 0: 0 to 2 are modules, 3 to 8 turrets, 9 rockets, 10 letters. The output
        // follows the order of the list, so "9,0" puts rockets on top; an index past the last row
        // is ignored, and an item that isn't a number throws.
        std::vector<std::vector<platform::Bitmap>> kept;
        std::stringstream list(args[3]);
        for (std::string item; std::getline(list, item, ',');)
            if (const size_t n = std::stoul(item); n < rows.size()) kept.push_back(std::move(rows[n]));
        rows = std::move(kept);
    }
    const platform::Bitmap out = sheets::stack(rows, 6 * scale);
    out.savePNG(args[1]);
    std::printf("%s: %dx%d\n", args[1].c_str(), out.width(), out.height());
    return 0;
}
