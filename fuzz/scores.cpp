// The web score service's texts: the request as the service receives it (the value of "r",
// still percent-encoded, from anyone on the network) and the answer as the game receives it.
// A request the service accepts, encoded again, is accepted as the same request; an answer the
// game reads, written again, reads back to the same pages.
#include "FuzzSupport.h"

#include "engine/achievements/ScoreCodec.h"

#include <cmath>

namespace scores = engine::achievements::scores;

namespace {

bool samePages(const std::vector<scores::Page>& a, const std::vector<scores::Page>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].yourId != b[i].yourId || a[i].records.size() != b[i].records.size()) return false;
        for (std::size_t k = 0; k < a[i].records.size(); ++k) {
            const scores::Record &x = a[i].records[k], &y = b[i].records[k];
            if (x.id != y.id || x.name != y.name ||
                !(x.score == y.score || (std::isnan(x.score) && std::isnan(y.score))))
                return false;
        }
    }
    return true;
}

std::string describe(const std::vector<scores::Page>& pages) {
    std::string out;
    for (const scores::Page& p : pages) {
        out += "page yourId=" + (p.yourId ? "\"" + *p.yourId + "\"" : std::string("none")) + ":";
        for (const scores::Record& r : p.records)
            out += " [" + r.id + "|" + r.name + "|" + scores::formatScore(r.score) + "]";
        out += "\n";
    }
    return out;
}

// A field "-" next to another "-" would spell the block separator, and a record whose id is
// "yourID" would read as the id block: the ids the service gives are numbers.
bool plain(const std::vector<scores::Page>& pages) {
    for (const scores::Page& p : pages) {
        if (p.yourId && (p.yourId->empty() || *p.yourId == "-")) return false;
        for (const scores::Record& r : p.records)
            if (r.id == "-" || r.id.empty() || r.id == "yourID") return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    std::string why;
    if (auto req = scores::decodeRequest(scores::percentDecode(text), &why)) {
        const std::string value = scores::requestValue(req->name, req->score, req->gameId);
        auto again = scores::decodeRequest(scores::percentDecode(value), &why);
        FUZZ_CHECK(again && again->name == req->name && again->score == req->score &&
                       again->gameId == req->gameId,
                   value + " " + why);
    }
    if (auto pages = scores::parseAnswer(text)) {
        const std::string written = scores::encodeAnswer(*pages);
        auto back = scores::parseAnswer(written);
        // (No page at all is written as the empty text, which is no answer: the same for the room.)
        if (plain(*pages) && !pages->empty())
            FUZZ_CHECK(back && samePages(*pages, *back),
                       written + "\n" + describe(*pages) + "----\n" + (back ? describe(*back) : "none"));
    }
    return 0;
}
