// The game's texts are UTF-8. This is the one decoder every reader uses (text layout, the data
// check's glyph check, button hot keys), so they agree on every character, above U+FFFF too.
//
// Errors: none are thrown. Only well-formed UTF-8 decodes: no overlong form, no surrogate, nothing
// above U+10FFFF. A byte that starts no sequence gives one U+FFFD and reading goes on at the next
// byte; a sequence broken by a byte that cannot follow gives one U+FFFD for what was read of it,
// and reading goes on at that byte; a sequence cut off by the end of the text gives one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine::system::text {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// The code points of a UTF-8 text. `valid`, when given, tells whether no U+FFFD came from a
// broken sequence.
std::u32string decodeUtf8(std::string_view utf8, bool* valid = nullptr);

// The same text in 16-bit code units, as layout and the fonts walk it: a code point above U+FFFF
// is a surrogate pair.
std::u16string toUtf16(std::string_view utf8);
// The same into `out` (its old contents replaced), reusing its memory.
void toUtf16(std::string_view utf8, std::u16string& out);

// Code points back to UTF-8 (the score name's editing); a surrogate or a value above U+10FFFF
// becomes U+FFFD.
std::string encodeUtf8(std::u32string_view text);

} // namespace engine::system::text
