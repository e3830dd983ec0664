/*
 * Answers score requests over HTTP. The GET handler needs exactly one query value and passes it
 * with the current time to handle(), which decodes and checks it, stores a submission if there is
 * one, then reads two tables and encodes them. The store is held by reference, so it must outlive
 * the server. Call bind() before serve(), which blocks until stop().
 */
#include "ScoreServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace scores {

namespace cs = engine::achievements::scores;

// gmtime_r fills a local struct, so threads formatting days at once share no buffer. The ten
// characters and the end mark fit in 16 bytes; 86400 gives 1970-01-02.
std::string utcDay(long long t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

namespace {

const ScoreServer::Reply BAD{400, "error"};
constexpr std::size_t MAX_NAME = 16;

bool validName(const std::string& name) {
    std::optional<std::size_t> units = cs::utf16Length(name);
    if (!units || *units > MAX_NAME) return false;
    // Unsigned, because the bytes of multi-byte UTF-8 characters are 0x80 and up; as signed chars
    // they would be negative and fail the test against 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool parseScore(const std::string& s, long long& out) {
    // Ten digits are enough for 2147483647 and keep stoll from overflowing; 2147483648 also has
    // ten and is refused by the last test.
    if (s.empty() || s.size() > 10 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoll(s);
    return out <= 2147483647LL;
}

bool validGame(const std::string& g) {
    return !g.empty() && g.size() <= 64 && std::all_of(g.begin(), g.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

} // namespace

struct ScoreServer::Impl {
    ScoreStore& store;
    ServerOptions options;
    httplib::Server http;
    Impl(ScoreStore& s, ServerOptions o) : store(s), options(std::move(o)) {}
};

ScoreServer::ScoreServer(ScoreStore& store, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    impl_->http.Get(cs::PATH, [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        if (req.params.count(cs::QUERY_KEY) != 1) {
            reply = BAD;
        } else {
            std::string r = req.get_param_value(cs::QUERY_KEY);
            // Base64 has no spaces: a "+" sent without escaping arrives as one.
            std::replace(r.begin(), r.end(), ' ', '+');
            const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
            reply = handle(r, now);
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain; charset=utf-8");
    });
    impl_->http.set_payload_max_length(cs::MAX_REQUEST_BYTES);
    impl_->http.set_tcp_nodelay(true); // small answers go out at once, not after a delayed ack
}

ScoreServer::~ScoreServer() = default;

ScoreServer::Reply ScoreServer::handle(const std::string& r, long long now) {
    std::optional<cs::Request> req = cs::decodeRequest(r);
    if (!req || !validGame(req->gameId)) return BAD;
    const bool readOnly = req->name.empty() && req->score.empty();
    std::optional<std::string> yourId;
    // Taken once, so a request around midnight UTC is stored under the same day that it reads.
    const std::string day = utcDay(now);
    try {
        if (!readOnly) {
            long long score = 0;
            // The checks come before submit(), so a refused request stores nothing; a name without
            // a score, or the reverse, also ends here.
            if (!validName(req->name) || req->name.empty() || !parseScore(req->score, score)) return BAD;
            yourId = std::to_string(impl_->store.submit({req->gameId, req->name, score, day, now}));
        }
        // Page 0 is today's table and page 1 the all-time one, which an empty day selects.
        std::vector<cs::Page> pages(2);
        pages[0].records = impl_->store.top(req->gameId, day, impl_->options.pageSize);
        pages[1].records = impl_->store.top(req->gameId, "", impl_->options.pageSize);
        pages[0].yourId = yourId;
        pages[1].yourId = yourId;
        return {200, cs::encodeAnswer(pages)};
    } catch (const StoreError&) {
        return {500, "error"};
    }
}

int ScoreServer::bind() {
    int port = impl_->options.port;
    if (port == 0) {
        port = impl_->http.bind_to_any_port(impl_->options.host);
    } else if (!impl_->http.bind_to_port(impl_->options.host, port)) {
        port = -1;
    }
    if (port < 0) throw std::runtime_error("cannot listen on " + impl_->options.host);
    return port;
}

void ScoreServer::serve() {
    impl_->http.listen_after_bind();
}

void ScoreServer::stop() {
    impl_->http.stop();
}

} // namespace scores
