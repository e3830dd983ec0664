#pragma once
// HTTP GET of an address with a text answer, without ever blocking a frame. A request is started
// with get() and its answer delivered by poll(), which the frame loop calls once per display frame
// (so answers arrive between frames, on the game's one thread, like every other notification).
// Every request ends exactly once: with the answer, with a failure (no connection, a refused or
// broken transfer) or with a timeout. get() never calls its callback itself.
//
// The client in use is libcurl's multi interface (src/platform/curl/) unless a test installs
// another, such as FakeHttp below. No curl type appears here.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct HttpAnswer {
    enum class Outcome {
        Ok,       // an answer came (any status; see `status`)
        Failed,   // no answer: no connection, refused, a broken transfer, a bad address
        TimedOut, // no answer within the request's time
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;    // the HTTP status of an answer
    std::string body;  // the answer's text
    std::string error; // a one-line reason for a failure
    bool ok() const { return outcome == Outcome::Ok && status == 200; }
};

class Http {
  public:
    using Done = std::function<void(const HttpAnswer&)>;

    virtual ~Http() = default;

    // Starts a GET of `url`, ending within `timeoutMs`. Returns the request's number (from 1).
    virtual long long get(const std::string& url, int timeoutMs, Done done) = 0;
    // Moves every transfer on without waiting and delivers the requests that ended.
    virtual void poll() = 0;
    // Requests started and not yet delivered.
    virtual std::size_t pending() const = 0;

    // The client in use; libcurl's unless one was installed. Installing null goes back to it; the
    // caller keeps ownership of what it installs.
    static Http& instance();
    static void install(Http* http);
    // The frame loop's call: polls the client if one has been used.
    static void pollInUse();
};

// A client for tests: keeps every request until the test answers it.
class FakeHttp : public Http {
  public:
    struct Request {
        long long number = 0;
        std::string url;
        int timeoutMs = 0;
        Done done;
        bool ended = false;
    };
    long long get(const std::string& url, int timeoutMs, Done done) override;
    void poll() override;
    std::size_t pending() const override;

    // Ends a request with this answer at the next poll().
    void answer(long long number, const HttpAnswer& answer);
    std::vector<Request> requests;

  private:
    std::vector<std::pair<long long, HttpAnswer>> queued_;
};

} // namespace platform
