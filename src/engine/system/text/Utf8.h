// The game's texts are UTF-8. This is the one decoder every reader uses (text layout, the data
// check's glyph check, button hot keys), so they agree on every character, above U+FFFF too.
//
// Errors: none are thrown. A byte that starts no sequence, or a sequence broken by a byte that is
// not a continuation, gives one U+FFFD and reading goes on at the next byte; a sequence cut off
// by the end of the text gives one U+FFFD and ends the text.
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

} // namespace engine::system::text
