// The data check: reads the eight data files of an assets folder and every
// resource they name, and lists each problem with its file and element.
//
// Errors: a file that is missing or does not parse, a class id a node or record
// uses that the class registry lacks, a field the class's reflection record
// lacks, a malformed value, a missing required text key, a registry id named
// twice, a reference to a registry id or library object that does not exist, a
// picture with a part of no frames or without any frame that makes a texture, a
// source picture with fewer (or an odd number of) frames than the game needs.
// Warnings: names that do not resolve yet (a class, picture or sound not built
// so far) and library content the game asks for that is not authored yet.
// Strict mode counts warnings as errors.
#pragma once

#include "engine/Lib.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The eight data files, relative to the assets folder.
struct DataFiles {
    static constexpr const char* TEXTS = "data/texts.txt";
    static constexpr const char* TEXTURES = "data/textures.xml";
    static constexpr const char* CLASSES = "data/classes.xml";
    static constexpr const char* SOUNDS = "data/sounds.xml";
    static constexpr const char* REFLECTIONS = "data/reflections.xml";
    static constexpr const char* SCENES = "data/scenes.xml";
    static constexpr const char* OBJECTS = "data/objects.xml";
    static constexpr const char* FONTS = "data/fonts.xml";

    // The whole file as text; throws std::runtime_error naming the file when it cannot be read.
    static std::string read(const std::string& assetsDir, const char* file);
    // The texts Lib::readDataTexts reads at start-up. Without pictures and sounds (tools, tests
    // and benchmarks of game logic) the texture and sound registries stay empty: objects keep
    // their picture ids, nothing is rendered or decoded. Throws as read does.
    static Lib::StartUp startUp(const std::string& assetsDir, bool picturesAndSounds = true);
};

class DataCheck {
  public:
    struct Problem {
        bool error;
        std::string file;
        std::string where; // the element, e.g. node "btn" > node 2
        std::string what;
        std::string line() const; // "error: data/objects.xml: node "btn": ..."
    };
    struct Report {
        std::vector<Problem> problems;
        int errors = 0;
        int warnings = 0;
        bool ok() const { return errors == 0; }
    };

    // Whether a qualified class name is in the class table (by default: the
    // classes of this program); unset means no class counts as built.
    static std::function<bool(const std::string&)> classExists;

    // A picture the game makes by name with no registry row (a part it paints other pictures
    // from), with what it needs of the picture's frames.
    struct SourcePicture {
        std::string name;
        int minFrames = 1;
        bool evenFrames = false; // used in pairs of frames
    };
    // The source pictures the game asks for. Game code registers its own at start-up:
    //     const bool listed = engine::DataCheck::requirePicture({"_module_fire"});
    static const std::vector<SourcePicture>& sourcePictures();
    static bool requirePicture(const SourcePicture& picture);

    static Report run(const std::string& assetsDir, bool strict);
    // Runs the check and prints every problem and a summary line; returns the exit status (0 or 1).
    static int runAndPrint(const std::string& assetsDir, bool strict);
};

} // namespace engine
