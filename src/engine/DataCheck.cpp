#include "engine/DataCheck.h"

#include "engine/LibRecords.h"
#include "engine/MTileGridMap.h"
#include "engine/reest/Reest.h"
#include "engine/system/MLocale.h"
#include "engine/system/Reflect.h"
#include "engine/tween/TimelineText.h"

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Pictures.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::vector<DataCheck::SourcePicture>& sourceList() {
    static std::vector<DataCheck::SourcePicture> list;
    return list;
}
} // namespace

const std::vector<DataCheck::SourcePicture>& DataCheck::sourcePictures() {
    return sourceList();
}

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

std::function<bool(const std::string&)> DataCheck::classExists = [](const std::string& name) {
    return system::ClassTable::find(name) != nullptr;
};

std::string DataFiles::read(const std::string& assetsDir, const char* file) {
    std::string path = platform::assets::find(assetsDir, file);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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

std::string DataCheck::Problem::line() const {
    std::string s = error ? "error: " : "warning: ";
    s += file;
    if (!where.empty()) s += ": " + where;
    return s + ": " + what;
}

namespace {

// Every text key the game asks for; the default language must hold each one.
const char* const REQUIRED_TEXT_KEYS[] = {"SUREEXIT_TITLE",
                                          "SUREEXIT_TEXT",
                                          "YES",
                                          "NO",
                                          "OK",
                                          "CURRENTCOUNT:",
                                          "TROPHYROOM",
                                          "CLICKHERE",
                                          "GALAXY_S",
                                          "GALAXY_E",
                                          "GALAXY_GL",
                                          "GALAXY_SO",
                                          "GALAXY_M",
                                          "A_BUILD45",
                                          "AN_BUILD45",
                                          "AG_BUILD45",
                                          "A_KILL3BOSS",
                                          "AN_KILL3BOSS",
                                          "AG_KILL3BOSS",
                                          "A_SAVE20",
                                          "AN_SAVE20",
                                          "AG_SAVE20",
                                          "A_UPGRADE20",
                                          "AN_UPGRADE20",
                                          "AG_UPGRADE20",
                                          "A_WINNER",
                                          "AN_WINNER",
                                          "AG_WINNER",
                                          "CABIN",
                                          "CABIN_1",
                                          "CABIN_2",
                                          "CABIN_3",
                                          "FUEL",
                                          "RIFFLE",
                                          "LASER",
                                          "SHIELD",
                                          "GRABBER",
                                          "ROCKET",
                                          "ALIENGUN",
                                          "PLASMA",
                                          "SHIELD2",
                                          "CRAFTED",
                                          "NUKE",
                                          "HEAL",
                                          "CALL",
                                          "CABIN_1_EXD",
                                          "CABIN_2_EXD",
                                          "CABIN_3_EXD",
                                          "LEVEL_D",
                                          "PRICE:",
                                          "HP:",
                                          "DAMAGE:",
                                          "RANGE:",
                                          "CAPACITY:",
                                          "FUEL:",
                                          "RELOAD:",
                                          "BUTTONIZED",
                                          "COMPLETED",
                                          "DANGER",
                                          "G_PLACE",
                                          "DANGERLEVEL",
                                          "ARHVIDEON",
                                          "ALIEN_S",
                                          "ALIEN_M",
                                          "ALIEN_B",
                                          "HEALTH",
                                          "DAMAGE",
                                          "SHOOTER",
                                          "KAMIKADZE",
                                          "MELE",
                                          "TRASH",
                                          "TRASH2",
                                          "WEAPONS",
                                          "SERVICES",
                                          "NOCRYSTALS",
                                          "INGENERS",
                                          "NEED_RC",
                                          "NEED_GC",
                                          "NEED_BC",
                                          "WAVE",
                                          "MECHANIC",
                                          "MECHANIC_F",
                                          "SUREENEW_TITLE",
                                          "SUREENEW_TEXT",
                                          "FINDEDPILOT_T2",
                                          "FINDEDENGINER_T2",
                                          "RATEAPP_T",
                                          "RATEAPP",
                                          "RATEN",
                                          "RATEL",
                                          "RATENR",
                                          "PLAY",
                                          "CONTINUE",
                                          "NEWGAME",
                                          "SETTINGS",
                                          "HISCORES",
                                          "MOREGAMES",
                                          "QUIT",
                                          "CLICKTOC",
                                          "CLICKTOSPAWN",
                                          "COMPLETE",
                                          "CONGRATULATIONS",
                                          "CONTROLL:",
                                          "CRYSTTAKED",
                                          "CRYST_B",
                                          "CRYST_G",
                                          "CRYST_R",
                                          "EWERYTIME",
                                          "FINDEDENGINER",
                                          "FINDEDENGINER_T1",
                                          "FINDEDPILOT",
                                          "FINDEDPILOT_T1",
                                          "FORTODAY",
                                          "GALAXYFREE",
                                          "LAUNCH",
                                          "LEVEL",
                                          "LIVERS",
                                          "LOSE",
                                          "MAINMENU",
                                          "NOCRYSTALS_M",
                                          "OPENEDTECH",
                                          "PAUSE",
                                          "PLEASEWAIT",
                                          "REPAIRUNIT",
                                          "RESET",
                                          "TECHTOOPEN",
                                          "THANKSFP",
                                          "TIME:",
                                          "TITLE"};
// Needed in every language: the engine's own texts and the planet-name syllables.
const char* const EVERY_LANGUAGE_KEYS[] = {
    "SUREEXIT_TITLE", "SUREEXIT_TEXT", "YES",      "NO",       "OK",        "CURRENTCOUNT:",
    "TROPHYROOM",     "CLICKHERE",     "GALAXY_S", "GALAXY_E", "GALAXY_GL", "GALAXY_SO"};
const char* const SYLLABLE_KEYS[] = {"GALAXY_S", "GALAXY_E", "GALAXY_GL", "GALAXY_SO"};

// Library names the code loads.
const char* const REQUIRED_SCENES[] = {"mainMenu",   "hangar",      "mapScene", "details",
                                       "trophyRoom", "recordsRoom", "winroom"};
const char* const STATIC_SCENES[] = {"hangar", "trophyRoom"};
const char* const REQUIRED_OBJECTS[] = {
    "defaultFader",  "sureQuestion",  "pauseLabel",   "waitPanel",    "flyText",       "vipText",
    "notify",        "star",          "scoresUI",     "recordLine",   "splash",        "pointer_bad",
    "pointer_good",  "nuclear",       "nuclear2",     "groundD",      "supportShip_1", "supportShip_2",
    "supportShip_3", "supportShip_w", "motherBase",   "eff_hideWave", "coin",          "alien_L",
    "alien_M",       "alien_B",       "enemyBody",    "alien_spy",    "beamM",         "scream",
    "exp_a_s",       "exp_a_b",       "lair_h",       "lair_e",       "lair_s",        "lair_b",
    "lair_c",        "lair_",         "lair_i_p2",    "lair_i_t",     "lair_i_p",      "lair_i_p3",
    "lair_i_p4",     "lair_i_p5",     "lair_i_el",    "lair_i_er",    "lair_i_el2",    "lair_i_er2",
    "lair_i_el3",    "lair_i_er3",    "lair_i_el4",   "lair_i_er4",   "lair_i_el5",    "lair_i_er5",
    "dieModule",     "shipLink",      "engine",       "taker",        "taker2",        "takerM",
    "mod_nuke",      "mod_heal",      "mod_call",     "mod_btnlvl2",  "mod_btnlvl3",   "shield_f",
    "exp_module",    "exp_fire",      "particleG",    "bullet",       "rocket",        "rocketHolder",
    "bulletB",       "exp_s",         "res_C",        "res_R",        "res_G",         "res_B",
    "res_cont",      "res_aust",      "res_enginer",  "res_f",        "circle",        "map_star",
    "map_hl",        "map_lock",      "map_link",     "mapItem",      "win_panel",     "port_a",
    "port_l",        "eff_showWave",  "contBtn",      "aust_btn",     "enginer_btn",   "shopItem",
    "shopGroup",     "shopItemNew",   "shopItemHelp", "animR",        "animG",         "animB",
    "animRr",        "animGr",        "animBr"};
// Names the code loads as class names: a prototype of that name would hide the class.
const char* const CLASS_NAMES_LOADED[] = {"gameObjects.Module", "gameObjects.Gun", "engine.MSprite"};
// Registry-id fields that hold sound ids; every other such field holds a texture id.
const std::set<std::string> SOUND_FIELDS = {"clickSound",  "overSound",  "sound",
                                            "music_intro", "music_loop", "showAnimationSound"};

struct Checker {
    std::string assets;
    bool strict;
    DataCheck::Report report;

    void add(bool error, const std::string& file, const std::string& where, const std::string& what) {
        bool asError = error || strict;
        report.problems.push_back({asError, file, where, what});
        (asError ? report.errors : report.warnings)++;
    }
    void error(const std::string& f, const std::string& w, const std::string& m) { add(true, f, w, m); }
    void warning(const std::string& f, const std::string& w, const std::string& m) { add(false, f, w, m); }

    bool readFile(const char* file, std::string& text, bool missingIsWarning = false) {
        try {
            text = DataFiles::read(assets, file);
            return true;
        } catch (const std::exception& e) {
            add(!missingIsWarning, file, "",
                std::string(missingIsWarning ? "not built yet: " : "") + e.what());
            return false;
        }
    }

    bool parseXml(const char* file, const std::string& text, pugi::xml_document& doc, const char* root) {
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

    // Code points of a UTF-8 text; a broken sequence gives -1.
    static std::vector<long> codePoints(const std::string& s) {
        std::vector<long> out;
        for (size_t i = 0; i < s.size();) {
            unsigned char c = (unsigned char)s[i];
            int n = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
            bool ok = n >= 0 && i + size_t(n) < s.size();
            long cp = ok ? (n == 0 ? long(c) : long(c & (0x3F >> n))) : 0;
            for (int k = 1; ok && k <= n; ++k) {
                unsigned char d = (unsigned char)s[i + size_t(k)];
                if ((d & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (d & 0x3F);
            }
            if (!ok) {
                out.push_back(-1);
                ++i;
                continue;
            }
            out.push_back(cp);
            i += size_t(n) + 1;
        }
        return out;
    }

    void texts() {
        std::string text;
        if (!readFile(DataFiles::TEXTS, text)) return;
        system::MLocale::Table t = system::MLocale::parseTable(text);
        table = t;
        for (const std::string& k : t.disabled)
            warning(DataFiles::TEXTS, "language " + k, "marked incomplete (\"!!\") and disabled");
        int def = -1;
        for (size_t i = 0; i < t.keys.size(); ++i)
            if (t.keys[i] == "default") def = int(i);
        if (def < 0) {
            error(DataFiles::TEXTS, "", "there is no usable \"default\" language block");
            return;
        }
        const auto& d = t.languages[size_t(def)];
        for (const char* k : REQUIRED_TEXT_KEYS) {
            auto it = d.find(k);
            if (it == d.end() || it->second.empty())
                error(DataFiles::TEXTS, "language default",
                      std::string("required text key \"") + k + "\" is missing");
        }
        std::set<std::string> seen;
        for (size_t i = 0; i < t.keys.size(); ++i) {
            const std::string& lang = t.keys[i];
            if (lang == system::MLocale::DISABLED_KEY) continue;
            if (!seen.insert(lang).second)
                warning(DataFiles::TEXTS, "language " + lang, "block given twice; the first is used");
            if (int(i) == def) continue;
            const auto& l = t.languages[i];
            for (const char* k : EVERY_LANGUAGE_KEYS) {
                auto it = l.find(k);
                if (it == l.end() || it->second.empty())
                    error(DataFiles::TEXTS, "language " + lang,
                          std::string("text key \"") + k + "\" is missing (needed in every language)");
            }
            for (const char* k : SYLLABLE_KEYS) {
                auto a = l.find(k), b = d.find(k);
                if (a != l.end() && b != d.end() && a->second != b->second)
                    error(DataFiles::TEXTS, "language " + lang,
                          std::string("\"") + k +
                              "\" differs from the default block (planet names would change)");
            }
            for (const auto& [key, value] : d)
                if (!l.count(key))
                    warning(DataFiles::TEXTS, "language " + lang,
                            "text key \"" + key + "\" is not translated");
        }
    }

    // ---------------------------------------------------------------- registries
    reest::Reest textures, classes, sounds;

    bool pictureExists(const std::string& name) const {
        std::error_code ec;
        for (const std::string& dir : platform::assets::subDirs(assets, "content/pictures")) {
            std::string base = dir + "/" + name;
            if (fs::exists(base + ".svg", ec) || fs::exists(base + ".png", ec) ||
                fs::exists(base + ".0.png", ec))
                return true;
        }
        return false;
    }
    bool soundExists(const std::string& name) const {
        std::error_code ec;
        for (const std::string& dir : platform::assets::subDirs(assets, "content/sounds"))
            if (fs::exists(dir + "/" + name + ".wav", ec) || fs::exists(dir + "/" + name + ".ogg", ec))
                return true;
        return false;
    }

    void registry(const char* file, reest::Reest& into, char kind) {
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
            ++row;
            std::string name = n.attribute("cn").as_string();
            std::string where = "row " + std::to_string(row) + " (\"" + name + "\")";
            if (std::string(n.name()) != "item") {
                error(file, where, std::string("unexpected element <") + n.name() + ">");
                continue;
            }
            if (name.empty()) error(file, where, "the row has no name (cn)");
            std::optional<long long> id = reest::Reest::leadingInteger(n.attribute("id").as_string());
            bool cleanId = id && std::to_string(*id) == n.attribute("id").as_string();
            if (!cleanId || *id < 0) {
                error(file, where,
                      std::string("id \"") + n.attribute("id").as_string() +
                          "\" is not a number of 0 or more");
                continue;
            }
            auto other = byId.find(*id);
            if (other != byId.end())
                error(file, where,
                      "id " + std::to_string(*id) + " is named twice (also \"" + other->second + "\")");
            else
                byId[*id] = name;
            auto same = byName.find(name);
            if (same != byName.end() && same->second != 0 && *id != 0)
                warning(file, where,
                        "\"" + name + "\" is already registered under id " + std::to_string(same->second) +
                            "; this row is ignored");
            else if (same == byName.end() || same->second == 0)
                byName[name] = *id;
            if (kind == 't') {
                bool hasX = bool(n.attribute("x"));
                for (const char* a : {"x", "y", "w", "h"}) {
                    pugi::xml_attribute at = n.attribute(a);
                    if (hasX && (!at || !reest::Reest::leadingInteger(at.as_string())))
                        error(file, where,
                              std::string("rectangle attribute ") + a + "=\"" + at.as_string() +
                                  "\" is not an integer");
                }
                for (const char* a : {"mx", "my"}) {
                    pugi::xml_attribute at = n.attribute(a);
                    if (at && std::string(at.as_string()) != "NaN" &&
                        !reest::Reest::leadingInteger(at.as_string()))
                        error(file, where,
                              std::string("midpoint ") + a + "=\"" + at.as_string() +
                                  "\" is neither an integer nor NaN");
                }
                std::string pic = reest::Reest::lookUpName(name);
                if (!name.empty() && name != "NoImagePic") {
                    if (!pictureExists(pic)) {
                        warning(file, where, "picture \"" + name + "\" is not in content/pictures yet");
                    } else {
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
                }
            } else if (kind == 's') {
                std::string snd = reest::Reest::lookUpName(name);
                if (!name.empty() && !soundExists(snd)) {
                    warning(file, where, "sound \"" + name + "\" is not in content/sounds yet");
                } else if (!name.empty()) {
                    for (const std::string& m : platform::Audio::checkSounds(
                             platform::assets::subDirs(assets, "content/sounds"), {snd}))
                        error(file, where, "sound \"" + name + "\" is unusable: " + m);
                }
            } else if (kind == 'c') {
                if (!name.empty() &&
                    !(DataCheck::classExists && DataCheck::classExists(reest::Reest::lookUpName(name))))
                    warning(file, where, "class \"" + name + "\" is not built yet");
            }
        }
    }

    // ---------------------------------------------------------------- picture frames
    // Every part of the picture, at every frame and any depth, has a frame ("draw mod frame
    // count" must never divide by 0); a registry picture also needs a frame that makes a texture.
    void pictureFrames(const char* file, const std::string& where, const std::string& name,
                       platform::Picture& pic, bool textured) {
        std::vector<std::string> empty;
        partFrames(pic, name, 0, empty);
        for (const std::string& part : empty)
            error(file, where, "picture \"" + name + "\": part \"" + part + "\" has no frames");
        if (!textured) return;
        int usable = 0;
        for (int f = 0; f < pic.totalFrames(); ++f) {
            pic.gotoFrame(f);
            if (!pic.getChildByName("loopFrameMarker")) ++usable;
        }
        if (pic.totalFrames() > 0 && usable == 0)
            error(file, where, "picture \"" + name + "\": every frame is a loop marker, no texture is made");
    }
    static void partFrames(platform::Picture& pic, const std::string& path, int depth,
                           std::vector<std::string>& out) {
        if (depth > 32) return;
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
        pic.gotoFrame(0);
    }

    void sourcePictures() {
        const char* file = DataFiles::TEXTURES;
        for (const DataCheck::SourcePicture& need : DataCheck::sourcePictures()) {
            const std::string where = "source picture \"" + need.name + "\"";
            if (!pictureExists(need.name)) {
                warning(file, where, "picture \"" + need.name + "\" is not in content/pictures yet");
                continue;
            }
            try {
                platform::PictureRef p = platform::Picture::create(need.name);
                if (!p) {
                    error(file, where, "picture \"" + need.name + "\" does not load");
                    continue;
                }
                pictureFrames(file, where, need.name, *p, false);
                if (p->totalFrames() < need.minFrames)
                    error(file, where,
                          std::to_string(p->totalFrames()) + " frame(s), the game needs at least " +
                              std::to_string(need.minFrames));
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

    void reflectionFile() {
        std::string text;
        if (!readFile(DataFiles::REFLECTIONS, text)) return;
        pugi::xml_document doc;
        if (!parseXml(DataFiles::REFLECTIONS, text, doc, "classes")) return;
        std::set<int> seen;
        for (pugi::xml_node c : doc.document_element().children("class")) {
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
                if (type.size() != 1 || type[0] < '0' || type[0] > '9')
                    error(DataFiles::REFLECTIONS, where + " field " + name,
                          "type \"" + type + "\" is not one of 0 to 9");
            }
        }
        LibFiles::readReflections(text, reflections);
        // Every stored field must be a member of its class, or nodes cannot set it.
        for (const auto& [id, rec] : reflections) {
            const reest::GreestRecord* row = classes.getItemByID(id);
            if (!row) continue;
            const system::ClassInfo* cls = system::ClassTable::find(reest::Reest::lookUpName(row->className));
            if (!cls) continue;
            for (const auto& [name, type] : rec.fields) {
                const system::FieldInfo* f = cls->findField(name);
                if (!f || f->readOnly || f->isStatic)
                    warning(DataFiles::REFLECTIONS, "class " + std::to_string(id),
                            "stored field \"" + name + "\" is not a writable member of " + row->className +
                                " yet");
            }
        }
        for (const auto& item : classes.items)
            if (item && !reflections.count(int(item->id)))
                error(DataFiles::REFLECTIONS, "",
                      "class " + std::to_string(item->id) + " (" + item->className +
                          ") has no reflection record");
    }

    // ---------------------------------------------------------------- libraries
    std::set<std::string> objectNames;

    // Whether nodes of a class carry timelines: movie clips and their subclasses.
    bool isClipClass(int classID) const {
        const reest::GreestRecord* row = classes.getItemByID(classID);
        const system::ClassInfo* clip = system::ClassTable::find("engine.MMovieClip");
        const system::ClassInfo* cls =
            row ? system::ClassTable::find(reest::Reest::lookUpName(row->className)) : nullptr;
        if (clip && cls) return cls->isSubclassOf(*clip);
        // Not built yet: the clip classes of the class registry.
        return classID == 8 || classID == 13 || classID == 21 || classID == 150;
    }

    void node(const char* file, pugi::xml_node n, const std::string& where) {
        pugi::xml_attribute cid = n.attribute("classID");
        const ReflectionRecord* rec = nullptr;
        if (!cid) {
            error(file, where, "node has no classID (it would become a plain container)");
        } else {
            auto known = reest::Reest::leadingInteger(cid.as_string());
            int id = known ? int(*known) : -1;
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
            if (name == "classID" || name == "ueuaaie" || name == "tl" || name == "tm") continue;
            if (!rec) continue;
            auto f = rec->fields.find(name);
            if (f == rec->fields.end()) {
                error(file, where,
                      "field \"" + name + "\" is not in the reflection record of class " +
                          std::to_string(rec->classID));
                continue;
            }
            bool ok = true;
            FieldValue v = TextForm::read(f->second, a.as_string(), &ok);
            if (!ok) {
                error(file, where,
                      "malformed value " + name + "=\"" + a.as_string() + "\" for field type " +
                          std::to_string(f->second));
                continue;
            }
            if (f->second == ReflectionField::COMBO) {
                double id = std::get<double>(v);
                bool sound = SOUND_FIELDS.count(name) > 0;
                const reest::Reest& r = sound ? sounds : textures;
                if (id != 0 && !r.getItemByID(int(id)))
                    error(file, where,
                          name + "=\"" + a.as_string() + "\" is not an id of the " +
                              (sound ? "sound" : "texture") + " registry");
            } else if (f->second == ReflectionField::REF) {
                const std::string& s = std::get<std::string>(v);
                if (!s.empty() && !objectNames.count(s))
                    error(file, where, name + "=\"" + s + "\" names no object of the library");
            }
        }
        if (pugi::xml_attribute tl = n.attribute("tl")) {
            try {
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
                const double ch = n.attribute("tileH").as_double() + 2 * n.attribute("hField").as_double();
                const reest::GreestRecord* sheet = textures.getItemByID(n.attribute("image").as_int(-1));
                if (sheet && sheet->rect && cw > 0 && ch > 0) {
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
        if (n.attribute("tl") && rec && !isClipClass(rec->classID))
            warning(file, where, "a timeline (tl) on a class that is not a movie clip is ignored");
        int i = 0;
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            ++i;
            std::string childWhere = where + " > node " + std::to_string(i);
            if (std::string(c.name()) != "node") {
                error(file, childWhere, std::string("unexpected element <") + c.name() + ">");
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
            std::vector<pugi::xml_node> todo{top};
            while (!todo.empty()) {
                pugi::xml_node n = todo.back();
                todo.pop_back();
                if (refId == n.attribute("classID").as_string() && n.attribute("libReference"))
                    edges[name].push_back(n.attribute("libReference").as_string());
                for (pugi::xml_node c : n.children())
                    if (c.type() == pugi::node_element) todo.push_back(c);
            }
            edges[name];
        }
        // Depth first, without recursion: each loop is reported once, at the object where it closes.
        enum class Mark { New, Open, Done };
        std::map<std::string, Mark> mark;
        for (const std::string& start : order) {
            if (mark[start] != Mark::New) continue;
            std::vector<std::pair<std::string, size_t>> path{{start, 0}};
            mark[start] = Mark::Open;
            while (!path.empty()) {
                auto& [at, next] = path.back();
                const std::vector<std::string>& out = edges[at];
                if (next == out.size()) {
                    mark[at] = Mark::Done;
                    path.pop_back();
                    continue;
                }
                const std::string to = out[next++];
                if (!edges.count(to)) continue; // a missing object: reported by the walk
                if (mark[to] == Mark::Open) {
                    std::string chain;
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

    bool library(const char* file, const char* root, pugi::xml_document& doc) {
        std::string text;
        if (!readFile(file, text)) return false;
        return parseXml(file, text, doc, root);
    }

    void libraries() {
        pugi::xml_document objects, scenes;
        bool haveObjects = library(DataFiles::OBJECTS, "objects", objects);
        bool haveScenes = library(DataFiles::SCENES, "scenes", scenes);
        if (haveObjects)
            for (pugi::xml_node n : objects.document_element().children())
                if (n.type() == pugi::node_element) objectNames.insert(n.attribute("ueuaaie").as_string());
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
                if (name.find(':') != std::string::npos)
                    error(file, where, "library names must not contain a colon");
                if (!names.insert(name).second)
                    warning(file, where, "given twice; the later prototype is used");
                if (!isScene)
                    for (const char* c : CLASS_NAMES_LOADED)
                        if (name == c)
                            error(file, where,
                                  "the code loads this name as a class; a prototype would hide it");
                if (isScene) sceneNodes[name] = n;
                node(file, n, where);
            }
        };
        if (haveObjects) walk(DataFiles::OBJECTS, objects, false);
        if (haveObjects) referenceLoops(objects);
        if (haveScenes) walk(DataFiles::SCENES, scenes, true);
        if (haveScenes) {
            for (const char* s : REQUIRED_SCENES)
                if (!sceneNodes.count(s))
                    warning(DataFiles::SCENES, "", std::string("scene \"") + s + "\" is not authored yet");
            for (const char* s : STATIC_SCENES) {
                auto it = sceneNodes.find(s);
                if (it != sceneNodes.end() &&
                    std::string(it->second.attribute("isStatic").as_string()) != "true")
                    error(DataFiles::SCENES, std::string("scene \"") + s + "\"",
                          "must be static (isStatic=\"true\")");
            }
        }
        if (haveObjects)
            for (const char* o : REQUIRED_OBJECTS)
                if (!objectNames.count(o))
                    warning(DataFiles::OBJECTS, "", std::string("object \"") + o + "\" is not authored yet");
    }

    // ---------------------------------------------------------------- fonts
    void fonts() {
        std::string text;
        if (!readFile(DataFiles::FONTS, text, true)) return;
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
            std::set<int> codes;
            for (pugi::xml_node c : f.children("c")) {
                codes.insert(c.attribute("id").as_int(-1));
                for (const char* a : {"l", "r", "t", "b"}) {
                    bool ok = true;
                    double v = TextForm::leadingNumber(c.attribute(a).as_string(), &ok);
                    if (!ok || !c.attribute(a) || v < 0 || v > 1)
                        error(DataFiles::FONTS, where + " glyph " + c.attribute("id").as_string(),
                              std::string("coordinate ") + a + "=\"" + c.attribute(a).as_string() +
                                  "\" is not between 0 and 1");
                }
            }
            for (int need : {48, 33})
                if (!codes.count(need))
                    error(DataFiles::FONTS, where, "glyph " + std::to_string(need) + " is required");
            // Every character of every text must be drawable.
            std::set<long> reported;
            for (size_t l = 0; l < table.keys.size(); ++l)
                for (const auto& [key, value] : table.languages[l])
                    for (long cp : codePoints(value)) {
                        if (cp == 32 || cp == '\n' || cp == '\r' || cp == '\t' || codes.count(int(cp)) ||
                            !reported.insert(cp).second)
                            continue;
                        if (cp < 0)
                            error(DataFiles::TEXTS, "language " + table.keys[l] + " key " + key,
                                  "the text is not valid UTF-8");
                        else
                            error(DataFiles::FONTS, where,
                                  "no glyph for character " + std::to_string(cp) + " used by \"" + key +
                                      "\" in language " + table.keys[l]);
                    }
        }
        if (count == 0) error(DataFiles::FONTS, "", "no font");
    }
};

} // namespace

DataCheck::Report DataCheck::run(const std::string& assetsDir, bool strict) {
    Checker c;
    c.assets = assetsDir;
    c.strict = strict;
    // Pictures are looked up in the folder being checked (and what the build generates) only.
    std::vector<std::string> searchDirs = platform::Picture::searchDirs();
    platform::Picture::setSearchDirs(platform::assets::subDirs(assetsDir, "content/pictures"));
    platform::Picture::clearCache();
    struct Restore {
        std::vector<std::string> dirs;
        ~Restore() {
            platform::Picture::setSearchDirs(dirs);
            platform::Picture::clearCache();
        }
    } restore{searchDirs};
    c.texts();
    c.registry(DataFiles::TEXTURES, c.textures, 't');
    c.sourcePictures();
    c.registry(DataFiles::CLASSES, c.classes, 'c');
    c.registry(DataFiles::SOUNDS, c.sounds, 's');
    c.reflectionFile();
    c.libraries();
    c.fonts();
    return c.report;
}

int DataCheck::runAndPrint(const std::string& assetsDir, bool strict) {
    Report r = run(assetsDir, strict);
    for (const Problem& p : r.problems)
        std::printf("%s\n", p.line().c_str());
    std::printf("data check of %s: %d error(s), %d warning(s)\n", assetsDir.c_str(), r.errors, r.warnings);
    return r.ok() ? 0 : 1;
}

} // namespace engine
