// The cache of rasterised pictures: what it gives back, what it refuses (damaged, short or
// foreign files, folders it cannot write), and the texture store reading and refreshing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Context.h"
#include "engine/MEngine.h"
#include "engine/PictureCache.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"
#include "support/Files.h"
#include "support/PixelContext.h"

namespace fs = std::filesystem;
using engine::TextureCreator;
using engine::reest::Reests;
using engine::system::MT;
using testgpu::pixelsOf;
using testsupport::ScratchDir;
using testsupport::slurp;
using testsupport::spit;

namespace cache = engine::PictureCache;

namespace {

// The file's closing check, recomputed after a deliberate edit: the file is then well formed
// on the outside and only its contents say whether it can be used.
std::string resealed(std::string bytes) {
    // The last 8 bytes are the old check and are left out of the new one. The input must be at
    // least 8 bytes long, or the subtraction wraps.
    bytes.resize(bytes.size() - 8);
    uint64_t h = 14695981039346656037ull;
    // Read as unsigned, so a byte above 0x7F does not spread its sign over the high bits of the
    // hash. The steps are those of 64-bit FNV-1a: xor first, then multiply.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The check is stored with its lowest byte first.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(char((h >> (8 * i)) & 0xff));
    return bytes;
}

// Overwrites four bytes in place, lowest first; the length of the file stays the same, so the
// later fields keep their offsets.
void put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((v >> (8 * i)) & 0xff);
}

// The frames differ in size and transparency, and the very last pixel differs from its fill, so
// swapped frames, mixed-up dimensions or a lost tail all show.
std::vector<platform::Bitmap> twoFrames() {
    std::vector<platform::Bitmap> frames;
    frames.emplace_back(3, 2, 0xFF102030u);
    frames.emplace_back(1, 4, 0x80FFFFFFu);
    frames[1].setPixel32(0, 3, 0x01020304u);
    return frames;
}

// Sizes are compared before pixels: memcmp reads the length given by a's frame from both, which is
// right only when the dimensions agree.
bool sameFrames(const std::vector<platform::Bitmap>& a, const std::vector<platform::Bitmap>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].width() != b[i].width() || a[i].height() != b[i].height()) return false;
        if (std::memcmp(a[i].pixels(), b[i].pixels(), size_t(a[i].width() * a[i].height()) * 4) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(PictureCacheTest, StoredFramesComeBackOnlyFromAnIntactFileOfTheirOwnKey) {
    ScratchDir dir("picture-cache");
    const std::string d = dir.dir().string();
    const std::string key = "content 1 build 2\nclass tile\nrect 0 0 64 32 scale 1";
    EXPECT_FALSE(cache::load(d, key)) << "nothing stored yet";
    cache::store(d, key, twoFrames());
    const auto back = cache::load(d, key);
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameFrames(*back, twoFrames()));
    const std::string good = slurp(cache::pathFor(d, key));
    // The file starts with 8 bytes of format and the 4-byte key length at offset 8; then come the
    // key, the 4-byte frame count and the first frame's width. The edits below depend on these
    // offsets.
    const size_t keyAt = 8 + 4, countAt = keyAt + key.size(), widthAt = countAt + 4;

    // A file of another key under this key's name (a name clash, or a file copied by hand).
    const std::string other = key + " ";
    // The other file is intact in itself, with a matching check, so only comparing the key stored
    // inside it can tell that it is foreign.
    cache::store(d, other, twoFrames());
    spit(cache::pathFor(d, key), slurp(cache::pathFor(d, other)));
    EXPECT_FALSE(cache::load(d, key)) << "a foreign file";

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"last byte lost", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"a byte too many", [](std::string b) { return b + "x"; }},
        {"a pixel changed",
         [](std::string b) {
             // Counting from the end, 8 bytes are the check and the 4 before them the last pixel.
             // This edit is not sealed again, so the check alone must catch it.
             b[b.size() - 12] ^= 1;
             return b;
         }},
        {"another format",
         [](std::string b) {
             // The last of the 8 format bytes; with a fresh check the format comparison is what
             // has to refuse the file.
             b[7] = '9';
             return resealed(b);
         }},
        {"a key length past the end",
         [&](std::string b) {
             put32(b, 8, 0xFFFFFFF0u);
             return resealed(b);
         }},
        {"countless frames",
         [&](std::string b) {
             put32(b, countAt, 0x7FFFFFFFu);
             return resealed(b);
         }},
        {"one frame fewer",
         [&](std::string b) {
             // The second frame's bytes are then left over between the frames and the check, so a
             // reader must also insist on ending exactly there.
             put32(b, countAt, 1);
             return resealed(b);
         }},
        {"a frame past the end",
         [&](std::string b) {
             // The first frame is 2 pixels high, so this width asks for 16384 * 2 * 4 = 131072
             // bytes, far more than the file holds.
             put32(b, widthAt, 16384);
             return resealed(b);
         }},
        {"a frame wider than any",
         [&](std::string b) {
             // All bits set, which is -1 if the width is taken as a signed number.
             put32(b, widthAt, 0xFFFFFFFFu);
             return resealed(b);
         }},
        {"the key's last letter changed",
         [&](std::string b) {
             // The final '1' of the key becomes '3'. The length still fits, so this needs a
             // comparison of the text itself.
             b[countAt - 1] ^= 2;
             return resealed(b);
         }},
    };
    for (const Case& c : cases) {
        // Each case damages a copy of the good file. Storing afterwards has to replace whatever
        // lies there, so a damaged file costs one rebuild and is not a lasting failure.
        spit(cache::pathFor(d, key), c.damage(good));
        EXPECT_FALSE(cache::load(d, key)) << c.what;
        cache::store(d, key, twoFrames());
        const auto rebuilt = cache::load(d, key);
        ASSERT_TRUE(rebuilt) << c.what << ": stored again";
        EXPECT_TRUE(sameFrames(*rebuilt, twoFrames())) << c.what;
    }
    // A folder in the file's place.
    fs::remove(cache::pathFor(d, key));
    // A folder cannot be replaced by a file, so the store fails here. It must do so without
    // throwing, and the loop below checks that it also tidies up after itself.
    fs::create_directory(cache::pathFor(d, key));
    EXPECT_FALSE(cache::load(d, key));
    cache::store(d, key, twoFrames());
    EXPECT_FALSE(cache::load(d, key));
    for (const auto& e : fs::directory_iterator(dir.dir()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos)
            << "no temporary file is left: " << e.path();
}

TEST(PictureCacheTest, AFolderThatCannotBeWrittenChangesNothing) {
    ScratchDir dir("picture-cache");
    spit(dir / "plain-file", "not a folder");
    // The path leads through a plain file, so the cache folder cannot be created.
    const std::string d = (dir / "plain-file" / "cache").string();
    cache::store(d, "k", twoFrames());
    EXPECT_FALSE(cache::load(d, "k"));
    EXPECT_EQ(slurp(dir / "plain-file"), "not a folder");
}

// The texture store over a copy of the test pictures, with a cache folder of its own.
class CachedTexturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests work on a copy, because one of them edits tile.svg.
        fs::copy(std::string(VELLORUM_TEST_DIR) + "/fixtures", pictures.dir(), fs::copy_options::recursive);
        platform::Picture::setSearchDirs({pictures.dir().string()});
        resolve();
        Context::context = &ctx;
    }
    void TearDown() override {
        // Textures go first, while the context they were made in is still installed.
        MT::reset();
        TextureCreator::reset();
        Context::context = nullptr;
        engine::MEngine::sizeMultiplier = 1;
        Reests::reset();
        platform::Picture::setSearchDirs({});
    }
    // The registry's pictures read again, as a new run of the game does.
    void resolve() {
        // The decoded pictures and the registry are both dropped before the XML is read again;
        // otherwise an edited file would keep its old pixels or rectangle.
        platform::Picture::clearCache();
        Reests::reset();
        Reests::greest.fromXML(R"(<item name="textures">
  <item cn="NoImagePic" id="0"/>
  <item cn="strip" id="1" x="0" y="0" w="8" h="4" mx="0" my="0"/>
  <item cn="tile" id="2" x="0" y="0" w="64" h="32" mx="0" my="0"/>
  <item cn="wide" id="3"/>
</item>)");
        Reests::greest.initTextureRectangleData(TextureCreator::resolvePicture);
        MT::reset();
    }
    // Every pixel of every registry texture, in order.
    std::vector<std::vector<uint32_t>> everyPixel() {
        MT::initAll();
        std::vector<std::vector<uint32_t>> out;
        // Ids without textures have a null set and are skipped.
        for (const auto& set : MT::textures)
            if (set)
                for (const engine::MTexture* t : *set)
                    out.push_back(pixelsOf(t).pixels);
        return out;
    }
    size_t cacheFiles() {
        size_t n = 0;
        // With an error code a folder that does not exist counts as 0 files and raises no
        // exception.
        std::error_code ec;
        for (fs::directory_iterator it(cacheDir.dir(), ec), end; !ec && it != end; it.increment(ec))
            ++n;
        return n;
    }
    using Context = engine::Context;
    ScratchDir pictures{"pictures"};
    ScratchDir cacheDir{"picture-cache"};
    testgpu::PixelContext ctx;
};

TEST_F(CachedTexturesTest, TheCacheGivesTheSamePixelsAndFollowsEveryPictureChange) {
    // The reference pixels are taken before any cache folder is set, so they come straight from
    // rasterising.
    const auto uncached = everyPixel();
    ASSERT_GE(uncached.size(), 6u);
    EXPECT_EQ(cacheFiles(), 0u) << "no cache folder, nothing kept";

    TextureCreator::cacheDir = cacheDir.dir().string();
    EXPECT_EQ(everyPixel(), uncached) << "a cold start";
    EXPECT_EQ(cacheFiles(), 3u) << "a file for each picture";
    EXPECT_EQ(everyPixel(), uncached) << "a warm start";

    // A warm start reads the file: a pixel changed inside it (sealed again) shows.
    const engine::reest::GreestRecord* tile = Reests::greest.getItemByID(2);
    char rect[160];
    // The hexadecimal %a form writes a double without rounding. The text must match the texture
    // store's own key letter for letter, or pathFor names another file.
    std::snprintf(rect, sizeof rect, "rect %a %a %a %a scale %a", 0.0, 0.0, 64.0, 32.0, 1.0);
    const std::string key = cache::contentStamp(platform::Picture::searchDirs()) + "\nclass tile\n" + rect;
    ASSERT_TRUE(tile && tile->rect);
    std::string bytes = slurp(cache::pathFor(cacheDir.dir().string(), key));
    // The tile's pixels alone take 64 * 32 * 4 = 8192 bytes.
    ASSERT_GT(bytes.size(), 64u * 32 * 4) << "the tile's file is named by this key";
    // The lowest byte of the last pixel, just before the 8-byte check: 0xFF0000FF turns into
    // 0xFF00005A at (63, 31).
    bytes[bytes.size() - 8 - 4] = char(0x5a);
    spit(cache::pathFor(cacheDir.dir().string(), key), resealed(bytes));
    // The textures already in memory do not follow the file; the edit shows after the next
    // initAll.
    EXPECT_EQ(pixelsOf(MT::textures[2]->front()).at(63, 31), 0xFF0000FFu);
    MT::initAll();
    EXPECT_EQ(pixelsOf(MT::textures[2]->front()).at(63, 31), 0xFF00005Au);

    // A changed picture is rasterised again, never taken from the old file.
    spit(pictures / "tile.svg", testsupport::replaceOnce(slurp(pictures / "tile.svg"), "#0000ff", "#00ff00"));
    resolve();
    MT::initAll();
    EXPECT_EQ(pixelsOf(MT::textures[2]->front()).at(63, 31), 0xFF00FF00u);
    // Three old files and three new ones: the key begins with a stamp of the picture folders'
    // contents, so one edited picture gives all three a new name.
    EXPECT_EQ(cacheFiles(), 6u);

    // A large screen's pictures are kept apart from a small screen's.
    engine::MEngine::sizeMultiplier = 2;
    MT::initAll();
    // The tile's 64 units at a multiplier of 2 give 128 pixels.
    EXPECT_EQ(MT::textures[2]->front()->t->width(), 128);
    EXPECT_EQ(pixelsOf(MT::textures[2]->front()).at(127, 63), 0xFF00FF00u);
}

TEST_F(CachedTexturesTest, AnUnwritableCacheFolderChangesNothing) {
    const auto uncached = everyPixel();
    spit(cacheDir / "file", "x");
    // A folder below a plain file cannot be made, so storing fails.
    TextureCreator::cacheDir = (cacheDir / "file" / "sub").string();
    // Compared twice: the first pass fails to store, and the second finds nothing to load and must
    // rasterise again.
    EXPECT_EQ(everyPixel(), uncached);
    EXPECT_EQ(everyPixel(), uncached);
    EXPECT_EQ(slurp(cacheDir / "file"), "x");
}
