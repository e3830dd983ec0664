// Sections: the engine's own requirements · the checker and its findings · texts · registries ·
// reflections · libraries · fonts · requirements, running and printing.
#include "engine/DataCheck.h"

#include "engine/LibRecords.h"
#include "engine/MTileGridMap.h"
#include "engine/reest/Reest.h"
#include "engine/system/MLocale.h"
#include "engine/system/Reflect.h"
#include "engine/system/text/Utf8.h"
#include "engine/tween/TimelineText.h"

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Pictures.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {
// Function-local, so a registration made while another file's static objects are being built finds
// the list constructed.
std::vector<DataCheck::SourcePicture>& sourceList() {
    static std::vector<DataCheck::SourcePicture> list;
    return list;
}
} // namespace

// Hands out the live list, not a copy. A later requirePicture may reallocate it, so references to
// single elements must not be kept across registrations.
const std::vector<DataCheck::SourcePicture>& DataCheck::sourcePictures() {
    return sourceList();
}

// Several callers may ask for the same picture; their demands are merged into the strictest one. A
// request for 4 frames and another for 6 in pairs leave one entry with minFrames 6 and evenFrames
// true. The result is true on both paths, so the call can serve as the initialiser of a static
// variable.
bool DataCheck::requirePicture(const SourcePicture& picture) {
    for (SourcePicture& known : sourceList())
        if (known.name == picture.name) {
            known.minFrames = std::max(known.minFrames, picture.minFrames);
            known.evenFrames = known.evenFrames || picture.evenFrames;
            return true;
        }
    sourceList().push_back(picture);
    return true;
}

// Replaceable lookup for the class registry check; by default it asks the class table. An empty
// function is tolerated there and makes each named class count as not built.
std::function<bool(const std::string&)> DataCheck::classExists = [](const std::string& name) {
    return system::ClassTable::find(name) != nullptr;
};

std::string DataFiles::read(const std::string& assetsDir, const char* file) {
    std::string path = platform::assets::find(assetsDir, file);
    // Binary mode keeps the bytes as they are on disk, without newline translation on platforms
    // that do it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads the start-up texts in one go; an unreadable file ends it with the exception from read.
// Without pictures and sounds the two registries are replaced by an empty root element, so the
// reader still gets well-formed XML with no rows.
Lib::StartUp DataFiles::startUp(const std::string& assetsDir, bool picturesAndSounds) {
    Lib::StartUp data;
    data.texts = read(assetsDir, TEXTS);
    data.textures = picturesAndSounds ? read(assetsDir, TEXTURES) : "<item name=\"textures\"/>";
    data.classes = read(assetsDir, CLASSES);
    data.sounds = picturesAndSounds ? read(assetsDir, SOUNDS) : "<item name=\"sounds\"/>";
    data.reflections = read(assetsDir, REFLECTIONS);
    data.scenes = read(assetsDir, SCENES);
    data.objects = read(assetsDir, OBJECTS);
    return data;
}

// Joins the parts with colons and leaves out an empty place: file "a.xml", where "row 3" and what
// "bad" give "error: a.xml: row 3: bad", and without the place "error: a.xml: bad".
std::string DataCheck::Problem::line() const {
    std::string s = kind == Kind::Error ? "error: " : kind == Kind::Warning ? "warning: " : "not yet: ";
    s += file;
    if (!where.empty()) s += ": " + where;
    return s + ": " + what;
}

namespace {

// What the engine's own code loads and looks up.
const char* const ENGINE_TEXT_KEYS[] = {
    "SUREEXIT_TITLE", "SUREEXIT_TEXT", "YES",       "NO",      "OK",    "CURRENTCOUNT:", "TROPHYROOM",
    "CLICKHERE",      "LOCAL_PILOT",   "RATEAPP_T", "RATEAPP", "RATEN", "RATEL",         "RATENR"};
// Prototypes that must stand in the object library under exactly these names.
const char* const ENGINE_OBJECTS[] = {"defaultFader", "sureQuestion", "waitPanel", "pauseLabel", "flyText",
                                      "notify",       "star",         "scoresUI",  "recordLine"};
// Used for both the required and the static scene lists, so each name must exist and also carry
// isStatic="true".
const char* const ENGINE_STATIC_SCENES[] = {"trophyRoom"};
// Fields whose ids point into the sound registry. A combo field that is not on the list of sound
// fields is looked up among the textures.
const char* const ENGINE_SOUND_FIELDS[] = {"clickSound", "overSound", "music_intro", "music_loop",
                                           "showAnimationSound"};

// Where a registry's names resolve.
enum class Registry { Textures, Classes, Sounds };

// Runs the checks and gathers their findings. The steps share state through the members: texts
// fills table, registry fills textures, classes and sounds, and reflectionFile fills reflections;
// later steps read them, so the calling order in DataCheck::run matters. A step that fails reports
// it and returns, and the following steps work with whatever has been filled.
struct Checker {
    using Kind = DataCheck::Kind;
    std::string assets;
    // Held by reference: the requirements must outlive the checker. It is also declared ahead of
    // soundFields, whose initialiser reads it.
    const DataRequirements& req;
    DataCheck::Options options;
    DataCheck::Report report;

    Checker(std::string assetsDir, const DataRequirements& required, DataCheck::Options o)
        : assets(std::move(assetsDir)), req(required), options(o) {}

    void add(Kind kind, const std::string& file, const std::string& where, const std::string& what) {
        // Strict mode turns warnings into errors before anything is stored, so the recorded kind
        // and the counters agree. Findings of the not-yet kind are not raised.
        if (kind == Kind::Warning && options.strict) kind = Kind::Error;
        report.problems.push_back({kind, file, where, what});
        // The conditional picks one of three counters as an lvalue, and the increment applies to
        // that one.
        ++(kind == Kind::Error ? report.errors : kind == Kind::Warning ? report.warnings : report.notYet);
    }
    void error(const std::string& f, const std::string& w, const std::string& m) {
        add(Kind::Error, f, w, m);
    }
    void warning(const std::string& f, const std::string& w, const std::string& m) {
        add(Kind::Warning, f, w, m);
    }
    void notYet(const std::string& f, const std::string& w, const std::string& m) {
        add(Kind::NotYet, f, w, m);
    }

    // Content the data or the code names and that is missing: an error, unless the requirements
    // list it as not authored yet. Listed content that exists is pointed out, so the list stays true.
    void missing(const std::string& name, const std::string& f, const std::string& w, const std::string& m) {
        // The name is the key of the not-yet list and must be spelled as the caller looks content
        // up: the mapped file name for pictures and sounds, the prefix itself for object prefixes.
        if (req.notYet.count(name))
            notYet(f, w, m + " (not authored yet)");
        else
            error(f, w, m);
    }
    void present(const std::string& name, const std::string& f, const std::string& w,
                 const std::string& what) {
        // The finding is a warning, so a stale entry in the list fails a strict run but not a
        // normal one.
        if (req.notYet.count(name))
            warning(f, w, what + " is listed as not authored yet but is there: take it off that list");
    }

    // Turns the exception of an unreadable file into a finding, so that one missing file does not
    // end the whole check. On false the caller must leave its step, since text holds nothing
    // usable.
    bool readFile(const char* file, std::string& text) {
        try {
            text = DataFiles::read(assets, file);
            return true;
        } catch (const std::exception& e) {
            error(file, "", e.what());
            return false;
        }
    }

    // Parses text into doc and checks the name of the root element; a null root skips that test.
    // Returns false after reporting, and the caller should then not walk the document.
    bool parseXml(const char* file, const std::string& text, pugi::xml_document& doc, const char* root) {
        // Without attribute whitespace conversion, line breaks and tabs inside attribute values
        // stay what they are instead of turning into spaces.
        pugi::xml_parse_result ok =
            doc.load_string(text.c_str(), pugi::parse_default & ~pugi::parse_wconv_attribute);
        if (!ok) {
            // Line of the failure for the reader.
            int line = 1;
            for (ptrdiff_t i = 0; i < ok.offset && size_t(i) < text.size(); ++i)
                if (text[size_t(i)] == '\n') ++line;
            error(file, "line " + std::to_string(line), std::string("does not parse: ") + ok.description());
            return false;
        }
        if (root && std::string(doc.document_element().name()) != root) {
            error(file, "",
                  std::string("the root element is <") + doc.document_element().name() + ">, not <" + root +
                      ">");
            return false;
        }
        return true;
    }

    // ---------------------------------------------------------------- texts
    system::MLocale::Table table;

    // Checks the language blocks against the requirements and against the default block, which is
    // the reference for the others. Missing required texts are errors; texts that merely lack a
    // translation are warnings.
    void texts() {
        std::string text;
        if (!readFile(DataFiles::TEXTS, text)) return;
        system::MLocale::Table t = system::MLocale::parseTable(text);
        // Stored before the first possible return below, because the font check needs the texts
        // even when the default block is absent.
        table = t;
        for (const std::string& k : t.disabled)
            warning(DataFiles::TEXTS, "language " + k, "marked incomplete (\"!!\") and disabled");
        int def = -1;
        for (size_t i = 0; i < t.keys.size(); ++i)
            if (t.keys[i] == "default") def = int(i);
        // Without the default block there is nothing to compare with, so the remaining text checks
        // are skipped.
        if (def < 0) {
            error(DataFiles::TEXTS, "", "there is no usable \"default\" language block");
            return;
        }
        const auto& d = t.languages[size_t(def)];
        // The union of both lists in a set, so a key named in both is reported once for the
        // default block. An empty text counts as missing, just like an absent key.
        std::set<std::string> required(req.textKeys.begin(), req.textKeys.end());
        required.insert(req.everyLanguageKeys.begin(), req.everyLanguageKeys.end());
        for (const std::string& k : required) {
            auto it = d.find(k);
            if (it == d.end() || it->second.empty())
                error(DataFiles::TEXTS, "language default", "required text key \"" + k + "\" is missing");
        }
        std::set<std::string> seen;
        for (size_t i = 0; i < t.keys.size(); ++i) {
            const std::string& lang = t.keys[i];
            if (lang == system::MLocale::DISABLED_KEY) continue;
            // A repeated block is reported but still goes through the checks below.
            if (!seen.insert(lang).second)
                warning(DataFiles::TEXTS, "language " + lang, "block given twice; the first is used");
            // The default block was checked above, and comparing it with itself would find
            // nothing. The test comes after the duplicate test so that a repeated default block is
            // noticed too.
            if (int(i) == def) continue;
            const auto& l = t.languages[i];
            // A key from this list that is absent here but present in the default block is
            // reported twice: as an error by this loop and as an untranslated text by the last
            // one. A key present with an empty text gives the error alone.
            for (const std::string& k : req.everyLanguageKeys) {
                auto it = l.find(k);
                if (it == l.end() || it->second.empty())
                    error(DataFiles::TEXTS, "language " + lang,
                          "text key \"" + k + "\" is missing (needed in every language)");
            }
            // Compares just the keys that both blocks hold; absence is the business of the other
            // loops.
            for (const std::string& k : req.sameInEveryLanguage) {
                auto a = l.find(k), b = d.find(k);
                if (a != l.end() && b != d.end() && a->second != b->second)
                    error(DataFiles::TEXTS, "language " + lang,
                          "\"" + k + "\" differs from the default block (generated names would change)");
            }
            // Goes through the default block, so a key that exists solely in the other language is
            // not mentioned.
            for (const auto& [key, value] : d)
                if (!l.count(key))
                    warning(DataFiles::TEXTS, "language " + lang,
                            "text key \"" + key + "\" is not translated");
        }
    }

    // ---------------------------------------------------------------- registries
    reest::Reest textures, classes, sounds;

    // Any one of the three file forms in any of the picture folders is enough. Nothing is opened
    // here, so a damaged file still counts as present.
    bool pictureExists(const std::string& name) const {
        // The error_code overload makes exists return false where it would otherwise throw, so a
        // folder that cannot be examined counts as not holding the file.
        std::error_code ec;
        for (const std::string& dir : platform::assets::subDirs(assets, "content/pictures")) {
            std::string base = dir + "/" + name;
            if (fs::exists(base + ".svg", ec) || fs::exists(base + ".png", ec) ||
                fs::exists(base + ".0.png", ec))
                return true;
        }
        return false;
    }
    // Same search as for pictures, with .wav or .ogg accepted.
    bool soundExists(const std::string& name) const {
        std::error_code ec;
        for (const std::string& dir : platform::assets::subDirs(assets, "content/sounds"))
            if (fs::exists(dir + "/" + name + ".wav", ec) || fs::exists(dir + "/" + name + ".ogg", ec))
                return true;
        return false;
    }

    // A picture that is there must load, with frames that make textures.
    void picture(const std::string& pic, const std::string& name, const char* file,
                 const std::string& where) {
        // A null picture and an exception during loading both end as one error on the row, and the
        // check goes on with the next row.
        try {
            platform::PictureRef p = platform::Picture::create(pic);
            if (!p)
                error(file, where, "picture \"" + name + "\" does not load");
            else
                pictureFrames(file, where, name, *p, true);
        } catch (const std::exception& e) {
            error(file, where, "picture \"" + name + "\" is unusable: " + e.what());
        }
    }

    // Checks one registry file and fills `into` for the steps that follow. The engine's own reader
    // builds the registry; the rows are then walked again in the XML document, because malformed
    // ids and repeated rows have to be judged from the raw attributes.
    void registry(const char* file, reest::Reest& into, Registry kind) {
        std::string text;
        if (!readFile(file, text)) return;
        pugi::xml_document doc;
        if (!parseXml(file, text, doc, "item")) return;
        try {
            into.fromXML(text);
        } catch (const std::exception& e) {
            error(file, "", e.what());
            return;
        }
        std::map<long long, std::string> byId;
        std::map<std::string, long long> byName;
        int row = 0;
        for (pugi::xml_node n : doc.document_element().children()) {
            if (n.type() != pugi::node_element) continue;
            // Counts elements of any name, so an unexpected element still takes up a row number
            // and the reported rows match their place in the file.
            ++row;
            std::string name = n.attribute("cn").as_string();
            std::string where = "row " + std::to_string(row) + " (\"" + name + "\")";
            if (std::string(n.name()) != "item") {
                error(file, where, std::string("unexpected element <") + n.name() + ">");
                continue;
            }
            if (name.empty()) error(file, where, "the row has no name (cn)");
            std::optional<long long> id = reest::Reest::leadingInteger(n.attribute("id").as_string());
            // Writing the number back must give the same text, which admits just the plain decimal
            // form: "7" passes, while "007" becomes "7" and is refused.
            bool cleanId = id && std::to_string(*id) == n.attribute("id").as_string();
            if (!cleanId || *id < 0) {
                error(file, where,
                      std::string("id \"") + n.attribute("id").as_string() +
                          "\" is not a number of 0 or more");
                // The rest of the row is skipped, so its picture, sound or class is not examined
                // until the id is repaired.
                continue;
            }
            // The first row keeps the id in the map, so a third row with the same id is also
            // reported against the first one.
            auto other = byId.find(*id);
            if (other != byId.end())
                error(file, where,
                      "id " + std::to_string(*id) + " is named twice (also \"" + other->second + "\")");
            else
                byId[*id] = name;
            // Id 0 does not claim a name. For the rows "a" = 0, "a" = 5 and "a" = 7, the second
            // replaces 0 by 5 without a word, and the third gets the warning while 5 stays
            // recorded.
            auto same = byName.find(name);
            if (same != byName.end() && same->second != 0 && *id != 0)
                warning(file, where,
                        "\"" + name + "\" is already registered under id " + std::to_string(same->second) +
                            "; this row is ignored");
            else if (same == byName.end() || same->second == 0)
                byName[name] = *id;
            if (kind == Registry::Textures) {
                // A rectangle is optional, but the presence of x makes all four attributes
                // necessary. Without x, the other three are not looked at.
                bool hasX = bool(n.attribute("x"));
                for (const char* a : {"x", "y", "w", "h"}) {
                    pugi::xml_attribute at = n.attribute(a);
                    if (hasX && (!at || !reest::Reest::leadingInteger(at.as_string())))
                        error(file, where,
                              std::string("rectangle attribute ") + a + "=\"" + at.as_string() +
                                  "\" is not an integer");
                }
                // Midpoints may be left out singly, and the literal text NaN is an accepted value;
                // anything else needs an integer.
                for (const char* a : {"mx", "my"}) {
                    pugi::xml_attribute at = n.attribute(a);
                    if (at && std::string(at.as_string()) != "NaN" &&
                        !reest::Reest::leadingInteger(at.as_string()))
                        error(file, where,
                              std::string("midpoint ") + a + "=\"" + at.as_string() +
                                  "\" is neither an integer nor NaN");
                }
                // The registry name is turned into the name its file goes by. The findings quote
                // the name as written in the row, while the file search and the not-yet list use
                // the converted one.
                std::string pic = reest::Reest::lookUpName(name);
                // NoImagePic may stand in the registry without a picture file. An empty name was
                // already reported above and is not searched for.
                if (!name.empty() && name != "NoImagePic") {
                    if (!pictureExists(pic)) {
                        missing(pic, file, where,
                                "picture \"" + name + "\" is missing from content/pictures");
                    } else {
                        present(pic, file, where, "picture \"" + name + "\"");
                        // Loading is the slow part; a quick run stops at the existence of the
                        // file.
                        if (!options.quick) picture(pic, name, file, where);
                    }
                }
            } else if (kind == Registry::Sounds) {
                std::string snd = reest::Reest::lookUpName(name);
                // Already reported as a row without a name.
                if (name.empty()) continue;
                if (!soundExists(snd)) {
                    missing(snd, file, where, "sound \"" + name + "\" is missing from content/sounds");
                } else {
                    present(snd, file, where, "sound \"" + name + "\"");
                    // The audio check is given this single sound, so whatever messages it returns
                    // belong to this row; each becomes an error of its own.
                    if (!options.quick)
                        for (const std::string& m : platform::Audio::checkSounds(
                                 platform::assets::subDirs(assets, "content/sounds"), {snd}))
                            error(file, where, "sound \"" + name + "\" is unusable: " + m);
                }
            } else if (kind == Registry::Classes) {
                // An unknown class counts as not built yet, never as an error, so it does not
                // raise the error count.
                if (!name.empty() &&
                    !(DataCheck::classExists && DataCheck::classExists(reest::Reest::lookUpName(name))))
                    notYet(file, where, "class \"" + name + "\" is not built yet");
            }
        }
    }

    // ---------------------------------------------------------------- picture frames
    // Every part of the picture, at every frame and any depth, has a frame ("draw mod frame
    // count" must never divide by 0); a registry picture also needs a frame that makes a texture.
    void pictureFrames(const char* file, const std::string& where, const std::string& name,
                       platform::Picture& pic, bool textured) {
        // The walk over the parts applies to registry pictures and source pictures alike; the
        // texture test below it applies to the former.
        std::vector<std::string> empty;
        partFrames(pic, name, 0, empty);
        for (const std::string& part : empty)
            error(file, where, "picture \"" + name + "\": part \"" + part + "\" has no frames");
        if (!textured) return;
        int usable = 0;
        // Children belong to the current frame, so the picture must be moved to a frame before it
        // is asked for the marker. Frames that hold the marker make no texture and are not counted
        // as usable.
        for (int f = 0; f < pic.totalFrames(); ++f) {
            pic.gotoFrame(f);
            if (!pic.getChildByName("loopFrameMarker")) ++usable;
        }
        // A picture with no frames at all was already listed by partFrames, so it does not get
        // this second error.
        if (pic.totalFrames() > 0 && usable == 0)
            error(file, where, "picture \"" + name + "\": every frame is a loop marker, no texture is made");
    }
    // Collects the paths of parts without frames, such as "ship > door > #2", where an unnamed
    // child appears with its index. Each frame of each level is visited, so the work multiplies
    // with depth, and an empty part that stands in three frames of its parent is listed three
    // times.
    static void partFrames(platform::Picture& pic, const std::string& path, int depth,
                           std::vector<std::string>& out) {
        // Bounds the recursion; parts nested deeper than 32 levels are not examined.
        if (depth > 32) return;
        // Without frames there is nothing to step through, so the part is recorded and the descent
        // ends here.
        if (pic.totalFrames() < 1) {
            out.push_back(path);
            return;
        }
        for (int f = 0; f < pic.totalFrames(); ++f) {
            pic.gotoFrame(f);
            for (int i = 0; i < pic.numChildren(); ++i)
                if (platform::Picture* c = pic.childAt(i); c && c->isClip())
                    partFrames(*c, path + " > " + (c->name.empty() ? "#" + std::to_string(i) : c->name),
                               depth + 1, out);
        }
        // Stepping through the frames moved the part; it is put back on its first frame before the
        // caller goes on.
        pic.gotoFrame(0);
    }

    // Checks the pictures registered with requirePicture. They are named by code and need no row
    // in the texture registry; the findings are filed under that registry's file all the same.
    void sourcePictures() {
        const char* file = DataFiles::TEXTURES;
        // The qualification is needed: a plain sourcePictures() would name this member function.
        for (const DataCheck::SourcePicture& need : DataCheck::sourcePictures()) {
            const std::string where = "source picture \"" + need.name + "\"";
            if (!pictureExists(need.name)) {
                missing(need.name, file, where,
                        "picture \"" + need.name + "\" is missing from content/pictures");
                continue;
            }
            present(need.name, file, where, "picture \"" + need.name + "\"");
            // Frame counts need the loaded picture, so a quick run checks no more than that the
            // file is there.
            if (options.quick) continue;
            try {
                platform::PictureRef p = platform::Picture::create(need.name);
                if (!p) {
                    error(file, where, "picture \"" + need.name + "\" does not load");
                    continue;
                }
                // These pictures are not turned into textures by a registry row, hence false: loop
                // marker frames do not matter, but parts without frames still do.
                pictureFrames(file, where, need.name, *p, false);
                if (p->totalFrames() < need.minFrames)
                    error(file, where,
                          std::to_string(p->totalFrames()) + " frame(s), the game needs at least " +
                              std::to_string(need.minFrames));
                // Five frames are reported, six are accepted.
                if (need.evenFrames && p->totalFrames() % 2 != 0)
                    error(file, where,
                          std::to_string(p->totalFrames()) + " frames, the game uses them in pairs");
            } catch (const std::exception& e) {
                error(file, where, "picture \"" + need.name + "\" is unusable: " + e.what());
            }
        }
    }

    // ---------------------------------------------------------------- reflections
    std::map<int, ReflectionRecord> reflections;

    // Checks the reflection records in both directions: each record needs a registered class, and
    // each registered class needs a record. Relies on the class registry having been read before.
    // The first pass works on the raw XML, where repeated classes and fields can still be seen;
    // the second uses the map made by the library's reader.
    void reflectionFile() {
        std::string text;
        if (!readFile(DataFiles::REFLECTIONS, text)) return;
        pugi::xml_document doc;
        if (!parseXml(DataFiles::REFLECTIONS, text, doc, "classes")) return;
        std::set<int> seen;
        for (pugi::xml_node c : doc.document_element().children("class")) {
            // A missing id attribute reads as 0 and is then looked up like any other id.
            int id = c.attribute("id").as_int();
            std::string where = "class " + std::to_string(id);
            if (!classes.getItemByID(id))
                error(DataFiles::REFLECTIONS, where,
                      "class id " + std::to_string(id) + " is not in the class registry");
            if (!seen.insert(id).second)
                warning(DataFiles::REFLECTIONS, where, "given twice; the later record is used");
            std::set<std::string> names;
            for (pugi::xml_node f : c.children("field")) {
                std::string name = f.attribute("name").as_string();
                std::string type = f.attribute("type").as_string();
                if (name.empty()) error(DataFiles::REFLECTIONS, where, "a field without a name");
                if (!names.insert(name).second)
                    warning(DataFiles::REFLECTIONS, where, "field \"" + name + "\" is listed twice");
                // Exactly one digit is allowed, so "03" and "12" are refused along with an empty
                // type.
                if (type.size() != 1 || type[0] < '0' || type[0] > '9')
                    error(DataFiles::REFLECTIONS, where + " field " + name,
                          "type \"" + type + "\" is not one of 0 to 9");
            }
        }
        LibFiles::readReflections(text, reflections);
        // Every stored field must be a member of its class, or nodes cannot set it.
        for (const auto& [id, rec] : reflections) {
            const reest::GreestRecord* row = classes.getItemByID(id);
            // A record without a registered class was reported in the first pass; nothing is left
            // to compare it with.
            if (!row) continue;
            const system::ClassInfo* cls = system::ClassTable::find(reest::Reest::lookUpName(row->className));
            // The members of a class that the table does not hold are unknown, so its fields are
            // passed over here.
            if (!cls) continue;
            for (const auto& [name, type] : rec.fields) {
                const system::FieldInfo* f = cls->findField(name);
                // A read-only or static member cannot take a node's stored value, so it is treated
                // like a missing one. This is a warning, because the class may simply not have the
                // member yet.
                if (!f || f->readOnly || f->isStatic)
                    warning(DataFiles::REFLECTIONS, "class " + std::to_string(id),
                            "stored field \"" + name + "\" is not a writable member of " + row->className +
                                " yet");
            }
        }
        // The item list can contain empty places, which are passed over.
        for (const auto& item : classes.items)
            if (item && !reflections.count(int(item->id)))
                error(DataFiles::REFLECTIONS, "",
                      "class " + std::to_string(item->id) + " (" + item->className +
                          ") has no reflection record");
    }

    // ---------------------------------------------------------------- libraries
    std::set<std::string> objectNames;
    // A set copy for quick lookups by field name. Its initialiser uses req, which must therefore
    // stay declared before it.
    std::set<std::string> soundFields{req.soundFields.begin(), req.soundFields.end()};

    // Whether nodes of a class carry timelines: movie clips and their subclasses, as the class
    // table says. A class that is not built yet may be a clip: nothing is said about it then.
    bool mayBeClipClass(int classID) const {
        const reest::GreestRecord* row = classes.getItemByID(classID);
        const system::ClassInfo* clip = system::ClassTable::find("engine.MMovieClip");
        const system::ClassInfo* cls =
            row ? system::ClassTable::find(reest::Reest::lookUpName(row->className)) : nullptr;
        // Doubt answers true: when either class is unknown, the caller gives no warning about an
        // ignored timeline.
        return !clip || !cls || cls->isSubclassOf(*clip);
    }

    // Checks one node and, by recursion, all the nodes below it. When the class or its record
    // cannot be found, rec stays null: the plain attributes are then passed over, but the
    // timeline, the tile map and the children are still examined.
    void node(const char* file, pugi::xml_node n, const std::string& where) {
        pugi::xml_attribute cid = n.attribute("classID");
        const ReflectionRecord* rec = nullptr;
        if (!cid) {
            error(file, where, "node has no classID (it would become a plain container)");
        } else {
            auto known = reest::Reest::leadingInteger(cid.as_string());
            int id = known ? int(*known) : -1;
            // The id must be in plain decimal form and known to the class registry; a text without
            // a number is stopped by the first test.
            if (!known || std::to_string(*known) != cid.as_string() || !classes.getItemByID(id)) {
                error(file, where, std::string("unknown class id \"") + cid.as_string() + "\"");
            } else {
                auto it = reflections.find(id);
                if (it == reflections.end())
                    error(file, where, "class " + std::to_string(id) + " has no reflection record");
                else
                    rec = &it->second;
            }
        }
        for (pugi::xml_attribute a : n.attributes()) {
            std::string name = a.name();
            // These attributes describe the node itself and not its stored fields, so the
            // reflection record is not expected to list them.
            if (name == "classID" || name == "ueuaaie" || name == "tl" || name == "tm") continue;
            // The class problem was reported once above; without a record, an error for each
            // attribute would only repeat it.
            if (!rec) continue;
            auto f = rec->fields.find(name);
            if (f == rec->fields.end()) {
                error(file, where,
                      "field \"" + name + "\" is not in the reflection record of class " +
                          std::to_string(rec->classID));
                continue;
            }
            bool ok = true;
            // The value is read according to the type in the record, which also decides the kind
            // of value the branches below may take out of v.
            FieldValue v = TextForm::read(f->second, a.as_string(), &ok);
            if (!ok) {
                error(file, where,
                      "malformed value " + name + "=\"" + a.as_string() + "\" for field type " +
                          std::to_string(f->second));
                continue;
            }
            // A combo value is a registry id, and the field's name decides which registry is
            // meant: with clickSound among the sound fields, clickSound="7" must be a sound id,
            // while a field outside that set must name a texture. The value 0 is accepted without
            // a lookup.
            if (f->second == ReflectionField::COMBO) {
                double id = std::get<double>(v);
                bool sound = soundFields.count(name) > 0;
                const reest::Reest& r = sound ? sounds : textures;
                if (id != 0 && !r.getItemByID(int(id)))
                    error(file, where,
                          name + "=\"" + a.as_string() + "\" is not an id of the " +
                              (sound ? "sound" : "texture") + " registry");
            } else if (f->second == ReflectionField::REF) {
                const std::string& s = std::get<std::string>(v);
                // An empty text means no reference. The object names are collected before any node
                // is walked, so a reference may point to an object that stands later in the file.
                if (!s.empty() && !objectNames.count(s))
                    error(file, where, name + "=\"" + s + "\" names no object of the library");
            }
        }
        if (pugi::xml_attribute tl = n.attribute("tl")) {
            try {
                // The timeline is parsed just to see whether it reads; the resulting fields are
                // released at once.
                for (tween::TimeLineField* t : tween::parseTimeline(tl.as_string()))
                    t->dispose();
            } catch (const std::exception& e) {
                error(file, where, std::string("timeline (tl) does not read: ") + e.what());
            }
        }
        if (pugi::xml_attribute tm = n.attribute("tm")) {
            try {
                const TileMap map = tileMapFromText(tm.as_string());
                // Tiles must name cells of the grid's sheet (its registry rectangle).
                const double cw = n.attribute("tileW").as_double() + 2 * n.attribute("wField").as_double();
                // A cell is the tile plus its border on both sides: tileW 40 with wField 1 makes a
                // cell 42 wide.
                const double ch = n.attribute("tileH").as_double() + 2 * n.attribute("hField").as_double();
                const reest::GreestRecord* sheet = textures.getItemByID(n.attribute("image").as_int(-1));
                if (sheet && sheet->rect && cw > 0 && ch > 0) {
                    // Each quotient is cut to whole cells, so a partial cell at the edge does not
                    // count. A sheet of 430 by 84 with cells of 42 by 42 has 10 * 2 = 20 cells.
                    // Without a sheet, a rectangle or a positive cell size, the test is left out,
                    // which also avoids a division by 0.
                    const int32_t cells =
                        int32_t(sheet->rect->width / cw) * int32_t(sheet->rect->height / ch);
                    if (auto beyond = firstTileBeyond(map, cells))
                        error(file, where,
                              "tile map (tm): tile " + std::to_string(beyond->tile) + " at (" +
                                  std::to_string(beyond->x) + ", " + std::to_string(beyond->y) +
                                  ") is beyond the " + std::to_string(cells) + " cells of its sheet");
                }
            } catch (const std::exception& e) {
                error(file, where, std::string("tile map (tm) does not read: ") + e.what());
            }
        }
        // Given solely when the class is known and certainly not a movie clip.
        if (n.attribute("tl") && rec && !mayBeClipClass(rec->classID))
            warning(file, where, "a timeline (tl) on a class that is not a movie clip is ignored");
        int i = 0;
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            // Counts elements and not text or comments, from 1. The places grow with the depth,
            // for example: object "panel" > node 2 ("title") > node 1.
            ++i;
            std::string childWhere = where + " > node " + std::to_string(i);
            if (std::string(c.name()) != "node") {
                error(file, childWhere, std::string("unexpected element <") + c.name() + ">");
                // An unexpected element is reported once, and nothing below it is examined.
                continue;
            }
            if (c.attribute("name").as_string()[0])
                childWhere += " (\"" + std::string(c.attribute("name").as_string()) + "\")";
            node(file, c, childWhere);
        }
    }

    // References (engine.MReference nodes) that come back to an object being built would build
    // for ever: the library refuses them, and each loop is an error here.
    void referenceLoops(pugi::xml_document& objects) {
        // With no id registered for the reference class, no node can be a reference, so there are
        // no loops to find.
        auto ref = classes.IDs.find("engine.MReference");
        if (ref == classes.IDs.end()) return;
        const std::string refId = std::to_string(ref->second);
        std::map<std::string, std::vector<std::string>> edges; // object -> the objects its references load
        std::vector<std::string> order;
        for (pugi::xml_node top : objects.document_element().children()) {
            if (top.type() != pugi::node_element) continue;
            std::string name = top.attribute("ueuaaie").as_string();
            if (edges.count(name)) continue; // given twice: reported by the walk
            order.push_back(name);
            // An explicit stack gathers the references at any depth below the object, because
            // building the object builds its whole tree. A reference deep inside counts as much as
            // one at the top.
            std::vector<pugi::xml_node> todo{top};
            while (!todo.empty()) {
                pugi::xml_node n = todo.back();
                todo.pop_back();
                if (refId == n.attribute("classID").as_string() && n.attribute("libReference"))
                    edges[name].push_back(n.attribute("libReference").as_string());
                for (pugi::xml_node c : n.children())
                    if (c.type() == pugi::node_element) todo.push_back(c);
            }
            // Makes an entry even for an object without references; edges.count is used below to
            // tell whether an object exists.
            edges[name];
        }
        // Depth first, without recursion: each loop is reported once, at the object where it closes.
        enum class Mark { New, Open, Done };
        // New is the first enumerator, so an object that mark has not seen yet starts as New when
        // operator[] creates its entry.
        std::map<std::string, Mark> mark;
        for (const std::string& start : order) {
            if (mark[start] != Mark::New) continue;
            // The path takes the place of the call stack: each step holds an object and the index
            // of the next reference to follow from it.
            std::vector<std::pair<std::string, size_t>> path{{start, 0}};
            mark[start] = Mark::Open;
            while (!path.empty()) {
                // Both names refer into the last element of path. The pop_back and emplace_back
                // below end their validity, so neither may be used after those calls.
                auto& [at, next] = path.back();
                const std::vector<std::string>& out = edges[at];
                // All references of the object have been followed. Marked Done, it is not entered
                // again from another object, which keeps each loop to one report.
                if (next == out.size()) {
                    mark[at] = Mark::Done;
                    path.pop_back();
                    continue;
                }
                const std::string to = out[next++];
                if (!edges.count(to)) continue; // a missing object: reported by the walk
                // An open object is on the current path, so this reference closes a loop.
                if (mark[to] == Mark::Open) {
                    std::string chain;
                    // Leaves out the steps that lead to the loop without being part of it: on the
                    // path C, A, B with B referring to A, the chain reads "A" -> "B" -> "A".
                    bool in = false;
                    for (const auto& step : path) {
                        in = in || step.first == to;
                        if (in) chain += "\"" + step.first + "\" -> ";
                    }
                    error(DataFiles::OBJECTS, "object \"" + to + "\"",
                          "reference loop: " + chain + "\"" + to + "\"");
                } else if (mark[to] == Mark::New) {
                    mark[to] = Mark::Open;
                    path.emplace_back(to, 0);
                }
            }
        }
    }

    // Reads and parses one library file. A false result has already been reported, and the caller
    // then skips the checks that need this document.
    bool library(const char* file, const char* root, pugi::xml_document& doc) {
        std::string text;
        if (!readFile(file, text)) return false;
        return parseXml(file, text, doc, root);
    }

    // Checks the two libraries and what the code expects to find in them. The two files are
    // independent: when one cannot be read, the other is still walked. If it is the object file
    // that fails, objectNames stays empty, and the non-empty object references in scenes are
    // reported as unknown.
    void libraries() {
        pugi::xml_document objects, scenes;
        bool haveObjects = library(DataFiles::OBJECTS, "objects", objects);
        bool haveScenes = library(DataFiles::SCENES, "scenes", scenes);
        // Done ahead of the walks, because nodes in either file may refer to any object.
        if (haveObjects)
            for (pugi::xml_node n : objects.document_element().children())
                if (n.type() == pugi::node_element) objectNames.insert(n.attribute("ueuaaie").as_string());
        // The nodes are handles into the scenes document declared above and are valid only as long
        // as it lives.
        std::map<std::string, pugi::xml_node> sceneNodes;
        auto walk = [&](const char* file, pugi::xml_document& doc, bool isScene) {
            std::set<std::string> names;
            for (pugi::xml_node n : doc.document_element().children()) {
                if (n.type() != pugi::node_element) continue;
                std::string name = n.attribute("ueuaaie").as_string();
                std::string where = std::string(isScene ? "scene" : "object") + " \"" + name + "\"";
                if (std::string(n.name()) != "node")
                    error(file, where, std::string("unexpected element <") + n.name() + ">");
                if (name.empty()) error(file, where, "prototype without a library name (ueuaaie)");
                // Reported, but the prototype is still examined like the others.
                if (name.find(':') != std::string::npos)
                    error(file, where, "library names must not contain a colon");
                if (!names.insert(name).second)
                    warning(file, where, "given twice; the later prototype is used");
                // A scene may share its name with such a class; the clash is looked for among
                // objects.
                if (!isScene)
                    for (const std::string& c : req.classNamesLoaded)
                        if (name == c)
                            error(file, where,
                                  "the code loads this name as a class; a prototype would hide it");
                // A repeated scene overwrites the earlier entry, in keeping with the warning that
                // the later prototype is used.
                if (isScene) sceneNodes[name] = n;
                node(file, n, where);
            }
        };
        if (haveObjects) walk(DataFiles::OBJECTS, objects, false);
        if (haveObjects) referenceLoops(objects);
        if (haveScenes) walk(DataFiles::SCENES, scenes, true);
        if (haveScenes) {
            for (const std::string& s : req.scenes) {
                if (!sceneNodes.count(s))
                    missing(s, DataFiles::SCENES, "", "scene \"" + s + "\" is missing (the code shows it)");
                else
                    present(s, DataFiles::SCENES, "", "scene \"" + s + "\"");
            }
            // Passes over a scene that is absent, since its absence is a matter for the loop
            // above. The attribute must be the exact text "true"; "1" or a missing attribute is an
            // error.
            for (const std::string& s : req.staticScenes) {
                auto it = sceneNodes.find(s);
                if (it != sceneNodes.end() &&
                    std::string(it->second.attribute("isStatic").as_string()) != "true")
                    error(DataFiles::SCENES, "scene \"" + s + "\"", "must be static (isStatic=\"true\")");
            }
        }
        // With an unreadable object file, each required object would be reported as missing, on
        // top of the error that names the real cause.
        if (haveObjects) {
            for (const std::string& o : req.objects) {
                if (!objectNames.count(o))
                    missing(o, DataFiles::OBJECTS, "", "object \"" + o + "\" is missing (the code loads it)");
                else
                    present(o, DataFiles::OBJECTS, "", "object \"" + o + "\"");
            }
            for (const std::string& prefix : req.objectPrefixes) {
                const bool any =
                    std::any_of(objectNames.begin(), objectNames.end(), [&](const std::string& n) {
                        // At least one character must follow: for the prefix "boss", an object
                        // "boss1" matches and an object "boss" does not.
                        return n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0;
                    });
                if (!any)
                    missing(prefix, DataFiles::OBJECTS, "",
                            "no object named \"" + prefix +
                                "\" followed by anything (the code picks one of them)");
            }
        }
    }

    // ---------------------------------------------------------------- fonts
    void fonts() {
        // Uses the texture registry and the language table filled by earlier steps; with an unread
        // text file the table is empty, and the search for missing characters finds nothing to do.
        std::string text;
        if (!readFile(DataFiles::FONTS, text)) return;
        pugi::xml_document doc;
        if (!parseXml(DataFiles::FONTS, text, doc, "fonts")) return;
        int count = 0;
        for (pugi::xml_node f : doc.document_element().children("font")) {
            ++count;
            std::string where = std::string("font ") + f.attribute("id").as_string();
            int tex = f.attribute("texture").as_int(-1);
            if (!textures.getItemByID(tex))
                error(DataFiles::FONTS, where,
                      "texture " + std::to_string(tex) + " is not in the texture registry");
            // The glyph codes this font offers, collected per font: each font on its own must
            // cover the characters of all the texts.
            std::set<int> codes;
            for (pugi::xml_node c : f.children("c")) {
                codes.insert(c.attribute("id").as_int(-1));
                for (const char* a : {"l", "r", "t", "b"}) {
                    bool ok = true;
                    double v = TextForm::leadingNumber(c.attribute(a).as_string(), &ok);
                    // Both ends, 0 and 1, are allowed. The attribute itself is tested too, so a
                    // missing coordinate is reported and does not pass as some number.
                    if (!ok || !c.attribute(a) || v < 0 || v > 1)
                        error(DataFiles::FONTS, where + " glyph " + c.attribute("id").as_string(),
                              std::string("coordinate ") + a + "=\"" + c.attribute(a).as_string() +
                                  "\" is not between 0 and 1");
                }
            }
            // Codes 48 and 33 are the characters "0" and "!"; they are demanded whether or not a
            // text uses them.
            for (int need : {48, 33})
                if (!codes.count(need))
                    error(DataFiles::FONTS, where, "glyph " + std::to_string(need) + " is required");
            // Every character of every text must be drawable: the 16-bit code units the text
            // layout looks glyphs up by (system/text/Utf8.h, the decoder the game uses).
            std::set<int> reported;
            for (size_t l = 0; l < table.keys.size(); ++l)
                for (const auto& [key, value] : table.languages[l]) {
                    bool valid = true;
                    system::text::decodeUtf8(value, &valid);
                    if (!valid) {
                        // No 16-bit code unit is -1, so the set can hold it as a mark that invalid
                        // UTF-8 was reported. Just the first such text is named for each font, and
                        // the decoding of any invalid text is skipped.
                        if (reported.insert(-1).second)
                            error(DataFiles::TEXTS, "language " + table.keys[l] + " key " + key,
                                  "the text is not valid UTF-8");
                        continue;
                    }
                    // A character beyond the 16-bit range arrives as two units, and both are
                    // looked up as separate codes.
                    for (char16_t unit : system::text::toUtf16(value)) {
                        const int code = unit;
                        // Whitespace needs no glyph. The insert stands last, so it runs just for
                        // codes without a glyph and lets the first text that uses a code be the
                        // one reported.
                        if (code == 32 || code == '\n' || code == '\r' || code == '\t' || codes.count(code) ||
                            !reported.insert(code).second)
                            continue;
                        error(DataFiles::FONTS, where,
                              "no glyph for character " + std::to_string(code) + " used by \"" + key +
                                  "\" in language " + table.keys[l]);
                    }
                }
        }
        if (count == 0) error(DataFiles::FONTS, "", "no font");
    }
};

} // namespace

// Merges another set of requirements into this one and returns it, so that calls can be chained.
// Names already present are not added again, and new ones follow in their given order, which is
// also the order of many findings.
DataRequirements& DataRequirements::add(const DataRequirements& more) {
    auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
        for (const std::string& s : from)
            if (std::find(to.begin(), to.end(), s) == to.end()) to.push_back(s);
    };
    append(textKeys, more.textKeys);
    append(everyLanguageKeys, more.everyLanguageKeys);
    append(sameInEveryLanguage, more.sameInEveryLanguage);
    append(scenes, more.scenes);
    append(staticScenes, more.staticScenes);
    append(objects, more.objects);
    append(objectPrefixes, more.objectPrefixes);
    append(classNamesLoaded, more.classNamesLoaded);
    append(soundFields, more.soundFields);
    notYet.insert(more.notYet.begin(), more.notYet.end());
    return *this;
}

// The starting set for the engine itself. Its text keys go into the list for every language, so a
// translation that lacks one is an error and not just a warning. The lists left empty here can be
// filled with add.
DataRequirements DataCheck::engineRequirements() {
    DataRequirements r;
    r.everyLanguageKeys.assign(std::begin(ENGINE_TEXT_KEYS), std::end(ENGINE_TEXT_KEYS));
    r.objects.assign(std::begin(ENGINE_OBJECTS), std::end(ENGINE_OBJECTS));
    r.scenes.assign(std::begin(ENGINE_STATIC_SCENES), std::end(ENGINE_STATIC_SCENES));
    r.staticScenes = r.scenes;
    r.soundFields.assign(std::begin(ENGINE_SOUND_FIELDS), std::end(ENGINE_SOUND_FIELDS));
    return r;
}

// Runs all the steps on one folder and returns the findings. It changes the process-wide picture
// settings for the duration, so other code should not load pictures meanwhile.
DataCheck::Report DataCheck::run(const std::string& assetsDir, const DataRequirements& required,
                                 Options options) {
    Checker c(assetsDir, required, options);
    // Pictures are looked up in the folder being checked (and what the build generates) only.
    std::vector<std::string> searchDirs = platform::Picture::searchDirs();
    platform::Picture::setSearchDirs(platform::assets::subDirs(assetsDir, "content/pictures"));
    // Pictures cached from other folders would otherwise answer for files of the folder being
    // checked.
    platform::Picture::clearCache();
    // A destructor does the restoring, so the former folders come back even when a step throws.
    // The cache is emptied again, because it now holds pictures of the checked folder.
    struct Restore {
        std::vector<std::string> dirs;
        ~Restore() {
            platform::Picture::setSearchDirs(dirs);
            platform::Picture::clearCache();
        }
    } restore{searchDirs};
    // The order matters: reflections need the class registry, the libraries need all three
    // registries and the reflections, and the fonts need the texts and the textures.
    c.texts();
    c.registry(DataFiles::TEXTURES, c.textures, Registry::Textures);
    c.sourcePictures();
    c.registry(DataFiles::CLASSES, c.classes, Registry::Classes);
    c.registry(DataFiles::SOUNDS, c.sounds, Registry::Sounds);
    c.reflectionFile();
    c.libraries();
    c.fonts();
    return c.report;
}

// Builds the summary from the wording of the findings: the text before the first quote names the
// group, and the quoted text is the name. The finding class "Foo" is not built yet puts Foo into
// the group "class". Rewording such a message therefore changes the grouping.
std::vector<std::string> DataCheck::notYetLines(const Report& report) {
    // Grouped by what they are: "classes", "pictures", ... with the names in the order found.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const Problem& p : report.problems) {
        if (p.kind != Kind::NotYet) continue;
        // Without a quote, open is npos and open + 1 wraps around to 0; the second search then
        // fails as well, and the finding goes under "other" with its whole text.
        size_t open = p.what.find('"'), close = p.what.find('"', open + 1);
        std::string what = open == std::string::npos ? "other" : p.what.substr(0, open);
        while (!what.empty() && what.back() == ' ')
            what.pop_back();
        std::string name = close == std::string::npos ? p.what : p.what.substr(open + 1, close - open - 1);
        // A linear search in a vector and not a map, so that the groups keep the order in which
        // they were found.
        auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return e.first == what; });
        if (g == groups.end()) g = groups.insert(groups.end(), {what, {}});
        g->second.push_back(name);
    }
    std::vector<std::string> lines;
    for (const auto& [what, names] : groups) {
        // A word ending in s takes "es": two findings give "2 classes" or "2 pictures", while a
        // single one keeps the bare word.
        const std::string plural = what.empty() || what.back() != 's' ? what + "s" : what + "es";
        std::string line = "not built or authored yet: " + std::to_string(names.size()) + " " +
                           (names.size() == 1 ? what : plural) + ":";
        for (size_t i = 0; i < names.size(); ++i)
            line += (i ? ", " : " ") + names[i];
        lines.push_back(line);
    }
    return lines;
}

// Prints errors and warnings one by one in the order found, then the not-yet findings gathered
// into one line per group, and the totals last. Returns 0 when the report is ok and 1 otherwise.
int DataCheck::runAndPrint(const std::string& assetsDir, const DataRequirements& required, Options options) {
    Report r = run(assetsDir, required, options);
    for (const Problem& p : r.problems)
        if (p.kind != Kind::NotYet) std::printf("%s\n", p.line().c_str());
    for (const std::string& l : notYetLines(r))
        std::printf("%s\n", l.c_str());
    std::printf("data check of %s: %d error(s), %d warning(s), %d not built or authored yet\n",
                assetsDir.c_str(), r.errors, r.warnings, r.notYet);
    return r.ok() ? 0 : 1;
}

} // namespace engine
