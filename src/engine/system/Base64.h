// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding) over the bytes of a UTF-8 text.
#pragma once

#include <string>

namespace engine::system {

class Base64 {
  public:
    static std::string encode(const std::string& text);
    // Throws std::invalid_argument for a text that is not Base64.
    static std::string decode(const std::string& text);
};

} // namespace engine::system
