// A registry: a two-way map between numeric ids and names, read from one data file.
#pragma once

#include "engine/reest/GreestRecord.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::reest {

class RegistryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a picture name resolves to: an opaque handle and the picture's bounding
// box in its own units. A resolver that can measure cheaply gives `measure` instead of
// `bounds`: the box to a quarter of a unit (coarse false), or to about a unit (coarse true). The
// registry measures only the pictures it has no rectangle for, and coarsely where that decides
// the rectangle.
struct ResolvedPicture {
    const void* source = nullptr;
    Rectangle bounds;
    std::function<Rectangle(bool coarse)> measure;
};

using NameResolver = std::function<const void*(const std::string&)>;
using PictureResolver = std::function<std::optional<ResolvedPicture>(const std::string&)>;

class Reest {
  public:
    Reest();

    int latestID = 1;
    std::vector<std::optional<GreestRecord>> items;
    std::map<std::string, int> IDs;
    std::map<const void*, int> IDsClass;
    // Texture groups: names beginning with one of these hold one member at a time.
    std::vector<std::string> prefixes;

    const GreestRecord* getItemByID(int id) const;
    // Throws RegistryError for a name that is not registered.
    const GreestRecord& getItemByClassName(const std::string& name) const;
    int getIdByClassName(const std::string& name) const;
    int getIdByClass(const void* c) const;
    int add(const std::string& name, int id = -1);

    // Reads a registry file. Throws RegistryError when the text is not XML.
    void fromXML(const std::string& xmlText);

    // Object classes and sounds: resolves every name through the resolver.
    void initClassesData(const NameResolver& resolve);
    // Textures: resolves every picture and measures the rectangles the file leaves out.
    void initTextureRectangleData(const PictureResolver& resolve);
    // The picture names initTextureRectangleData resolves, in its order.
    std::vector<std::string> pictureNames() const;

    // The name as it is looked up: the first colon becomes a full stop.
    static std::string lookUpName(const std::string& className);
    // Leading integer of a text ("12px" -> 12); none when the text does not start with one.
    static std::optional<long long> leadingInteger(const std::string& text);
    static int nextPowerOfTwo(int n);

  private:
    static bool drawsPicture(const GreestRecord& item);
};

} // namespace engine::reest
