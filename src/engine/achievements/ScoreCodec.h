#pragma once
// The web score service's request and answer texts, shared by the game (which builds requests and
// reads answers) and the service vellorum-scores (which reads requests and builds answers). Plain
// text functions with no engine state, so the service compiles this file on its own.
//
// Request: the payload "␞l␞NAME␞name␞SCORE␞score␞GAMEID␞gameID" (␞ is U+241E), prefixed with its
// length in UTF-16 code units, as UTF-8, in Base64, scrambled (each group of four characters sent
// with its halves swapped), and percent-encoded as the value of the query key "r" under the path
// "/hiscores/" (Base64's "+" and "/" would otherwise not survive a query string).
//
// Answer: blocks separated by "␞-␞-␞", fields by "␞". A block "yourID␞ID" gives the id of the
// records of the player to the page that follows it; a block of more than two fields is a page of
// records, three fields each (id, name, score). Page 0 is today's records, page 1 all time. An
// empty page is written as three empty fields, which readers skip as a record without a score.
// The text "error" is a failure.
//
// Errors: decodeRequest and parseAnswer return none (with a reason) for text they cannot use;
// nothing here throws.
#include <optional>
#include <string>
#include <vector>

namespace engine::achievements::scores {

inline constexpr const char* SEP = "\xE2\x90\x9E"; // U+241E, the field separator
inline constexpr const char* BLOCK_SEP = "\xE2\x90\x9E-\xE2\x90\x9E-\xE2\x90\x9E";
inline constexpr const char* PATH = "/hiscores/";
inline constexpr const char* QUERY_KEY = "r";
inline constexpr std::size_t MAX_REQUEST_BYTES = 4096; // larger requests are refused

struct Record {
    std::string id;
    std::string name;
    double score = 0;
};

struct Page {
    std::optional<std::string> yourId;
    std::vector<Record> records;
};

struct Request {
    std::string name;
    std::string score; // as sent; empty for a request that only reads the tables
    std::string gameId;
};

// Number of UTF-16 code units of a UTF-8 text; none when it is not valid UTF-8 (bad bytes, overlong
// forms, surrogates, code points above U+10FFFF).
std::optional<std::size_t> utf16Length(const std::string& utf8);

std::string payload(const std::string& name, const std::string& score, const std::string& gameId);
std::string scramble(const std::string& base64);
std::string unscramble(const std::string& scrambled);
// RFC 3986: unreserved characters stay, every other byte becomes %XX.
std::string percentEncode(const std::string& text);
// %XX back to bytes (a "%" without two hex digits stays as it is); "+" stays "+".
std::string percentDecode(const std::string& text);
// The value of "r" for a request (already percent-encoded).
std::string requestValue(const std::string& name, const std::string& score, const std::string& gameId);

// The request inside a (percent-decoded) value of "r"; none with a reason when it is malformed.
std::optional<Request> decodeRequest(const std::string& value, std::string* why = nullptr);

// The pages of an answer; none for "error" or an answer without any block at all.
// Records whose score is not a number are skipped.
std::optional<std::vector<Page>> parseAnswer(const std::string& body);
// The answer text for the pages (each page's yourId, when set, goes in a block before it).
std::string encodeAnswer(const std::vector<Page>& pages);
// A score as the answer writes it: integers without a fraction.
std::string formatScore(double score);

} // namespace engine::achievements::scores
