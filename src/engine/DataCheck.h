// The data check: reads the eight data files of an assets folder and every resource they name,
// and lists each problem with its file and element. What the data must hold beyond its own
// consistency (text keys, scenes, library objects the code asks for) is not known here: the
// engine gives its own requirements (engineRequirements) and the game its own
// (src/GameRequirements.cpp), and the caller hands both in.
//
// Three kinds of finding:
// - Errors: a file that is missing or does not parse; a class id a node or record uses that the
//   class registry lacks; a field the class's reflection record lacks; a malformed value; a
//   required text key, scene or object that is missing; a registry id named twice; a reference
//   to a registry id or library object that does not exist; a picture or sound that the data
//   names and that is missing or unusable; a picture with a part of no frames or without any
//   frame that makes a texture; a source picture with fewer (or an odd number of) frames than
//   the game needs.
// - Not built or authored yet: a class of the registry the program does not have yet, and
//   missing content that the requirements list as not authored yet (DataRequirements::notYet).
//   Their own short list; never errors, in strict mode neither.
// - Warnings: everything else that is dubious but works (a row given twice, an untranslated
//   text, a timeline on a class that ignores it). Strict mode counts them as errors.
#pragma once

#include "engine/Lib.h"

#include <functional>
#include <set>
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

// What a program requires of its data. Adding a requirement is adding a name to its list.
struct DataRequirements {
    std::vector<std::string> textKeys;            // the default language holds each
    std::vector<std::string> everyLanguageKeys;   // every language holds each
    std::vector<std::string> sameInEveryLanguage; // a language may not change them (seeded names)
    std::vector<std::string> scenes;              // scenes the code shows
    std::vector<std::string> staticScenes;        // scenes that must be static (isStatic="true")
    std::vector<std::string> objects;             // library objects the code loads
    std::vector<std::string> objectPrefixes;      // the code picks among the objects named so: one at least
    std::vector<std::string> classNamesLoaded;    // class names the code loads: no prototype may take one
    std::vector<std::string> soundFields; // registry-id fields holding sound ids (the others: textures)
    // Content not authored yet: pictures, sounds, scenes and objects that may be missing for now.
    std::set<std::string> notYet;

    // This and `more`, in one.
    DataRequirements& add(const DataRequirements& more);
};

struct DataCheckOptions {
    bool strict = false; // warnings count as errors
    bool quick = false;  // resources only looked up, not loaded (the check at every start)
};

class DataCheck {
  public:
    enum class Kind { Error, Warning, NotYet };
    struct Problem {
        Kind kind;
        std::string file;
        std::string where; // the element, e.g. node "btn" > node 2
        std::string what;
        bool error() const { return kind == Kind::Error; }
        std::string line() const; // "error: data/objects.xml: node "btn": ..."
    };
    struct Report {
        std::vector<Problem> problems;
        int errors = 0;
        int warnings = 0;
        int notYet = 0;
        bool ok() const { return errors == 0; }
    };
    using Options = DataCheckOptions;

    // What the engine itself asks of the data: its own texts in every language, the transition,
    // question, wait and pause objects, the trophy room, the sound fields of its classes.
    static DataRequirements engineRequirements();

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

    static Report run(const std::string& assetsDir, const DataRequirements& required, Options options = {});
    // Runs the check and prints every error and warning, the short list of what is not built or
    // authored yet, and a summary line; returns the exit status (0, or 1 when there are errors).
    static int runAndPrint(const std::string& assetsDir, const DataRequirements& required,
                           Options options = {});
    // The not-built-or-authored-yet findings of a report in a few lines, grouped by what they are.
    static std::vector<std::string> notYetLines(const Report& report);
};

} // namespace engine
