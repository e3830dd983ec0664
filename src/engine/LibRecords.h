// The library's data side: reflection records, prototype records, the text forms
// of stored fields and the XML forms of the three library files.
#pragma once

#include "engine/reest/GreestRecord.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using Rectangle = reest::Rectangle;

class LibError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Types of stored fields.
struct ReflectionField {
    enum Type : int {
        SLIDER = 0,
        NUMERIC = 1,
        RECTANGLE = 2,
        STRING = 3,
        BOOL = 4,
        COMBO = 5,
        CALL = 6,
        TRANSLATABLE = 7,
        RADIUS = 8,
        REF = 9,
    };
    static bool isNumber(int t) { return t == SLIDER || t == NUMERIC || t == COMBO || t == RADIUS; }
    static bool isText(int t) { return t == STRING || t == CALL || t == TRANSLATABLE || t == REF; }
    static bool valid(int t) { return t >= SLIDER && t <= REF; }
};

struct ReflectionRecord {
    int classID = 0;
    std::map<std::string, int> fields; // field name -> type
};

// A stored field's value: a number, a text, a flag or a rectangle.
using FieldValue = std::variant<double, std::string, bool, Rectangle>;

struct PrototypeRecord {
    int classID = 3;
    std::map<std::string, FieldValue> fields;
    std::optional<std::string> timeline; // "tl" text of a movie clip
    std::optional<std::string> tileMap;  // "tm" text of a tile grid
    // Containers only: the children in drawing order (absent when a node has none).
    std::optional<std::vector<PrototypeRecord>> children;
};

// The text forms of the field types.
struct TextForm {
    // Reads an attribute's text as a value of the type. `ok` (when given) is set
    // false when the text is not a clean value of the type (the value is still the
    // one the game uses: NaN for a number that does not start with a number, ...).
    static FieldValue read(int type, const std::string& text, bool* ok = nullptr);
    // The empty value of a type (a missing attribute).
    static FieldValue empty(int type);
    // The plain text form, or nullopt when the value is left out of a file
    // (false, 0, NaN, the empty text, the all-zero rectangle).
    static std::optional<std::string> write(const FieldValue& value);
    // The number at the start of a text (sign, fraction, exponent); NaN when the
    // text does not start with one, 0 for the empty text.
    static double leadingNumber(const std::string& text, bool* clean = nullptr);
    // Shortest text that reads back as the same number.
    static std::string number(double v);
};

// Prototypes by name, in file order (a name given twice keeps the later
// prototype at the earlier place).
class PrototypeMap {
  public:
    bool has(const std::string& name) const { return index.count(name) > 0; }
    const PrototypeRecord* find(const std::string& name) const;
    PrototypeRecord* find(const std::string& name);
    void put(const std::string& name, PrototypeRecord record);
    bool erase(const std::string& name);
    void clear();
    const std::vector<std::string>& names() const { return order; }
    size_t size() const { return order.size(); }

  private:
    std::map<std::string, PrototypeRecord> index;
    std::vector<std::string> order;
};

struct LibFiles {
    // Reads a reflection document into `into` (a class id given twice keeps the later element).
    static void readReflections(const std::string& xmlText, std::map<int, ReflectionRecord>& into);
    // Reads a scene or object document. `root` is "scenes" or "objects".
    static void readPrototypes(const std::string& xmlText, const char* root,
                               const std::map<int, ReflectionRecord>& reflections, PrototypeMap& into);
    // Reads one node (and its children) into a prototype record.
    static PrototypeRecord readNode(const void* pugiNode, const std::map<int, ReflectionRecord>& reflections);
    // Writes a prototype map in the file form.
    static std::string write(const char* root, const PrototypeMap& map);
    static void writeNode(std::string& out, const PrototypeRecord& r, const std::string* libName);
};

} // namespace engine
