#pragma once
// Text accumulator for the writers of library files.
#include <string>
#include <vector>

namespace engine::system {

class StringBuilder {
  public:
    // Adds a text; an empty text is ignored.
    StringBuilder& append(const std::string& s);
    // Adds the text (optional) and a line feed.
    StringBuilder& appendLine(const std::string& s = "");
    // Replaces every {0}, {1}, ... by the matching argument, then adds the result.
    StringBuilder& appendFormat(const std::string& format, const std::vector<std::string>& args);
    template <class... A> StringBuilder& appendFormat(const std::string& format, const A&... args) {
        return appendFormat(format, std::vector<std::string>{toText(args)...});
    }
    // Replaces the first occurrence of `what` in the first piece added.
    void replaceIn0(const std::string& what, const std::string& with);
    void clear();
    // Number of characters (code points) added.
    std::size_t length() const { return length_; }
    std::string toString() const;

  private:
    static std::string toText(const std::string& s) { return s; }
    static std::string toText(const char* s) { return s; }
    static std::string toText(double v);
    static std::string toText(int v) { return std::to_string(v); }
    void add(std::string s);
    std::vector<std::string> pieces_;
    std::size_t length_ = 0;
};

} // namespace engine::system
