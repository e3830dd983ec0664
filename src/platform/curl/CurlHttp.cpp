// The HTTP client on libcurl's multi interface: transfers advance only inside poll(), which never
// waits (curl_multi_perform does what the sockets allow right now and returns).
#include "platform/Http.h"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Runs GET requests on one multi handle. get() sets up a Transfer and returns its number at once;
// poll() moves the transfers on and calls back for the finished ones. A Transfer lives on the heap
// because libcurl keeps raw pointers to it, as write target and error buffer, so its address must
// stay the same while its ownership moves.
class CurlHttp : public Http {
  public:
    CurlHttp() {
        // The global set-up has to happen before other libcurl calls, and once is enough however
        // many clients are made.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }
    ~CurlHttp() override {
        // The easy handles leave the multi handle before it is cleaned up, and the Transfers they
        // point to still exist here. Unfinished requests end without a callback.
        for (auto& [easy, t] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        if (multi_) curl_multi_cleanup(multi_);
    }

    long long get(const std::string& url, int timeoutMs, Done done) override {
        const long long number = ++last_;
        auto t = std::make_unique<Transfer>();
        t->number = number;
        t->done = std::move(done);
        CURL* easy = curl_easy_init();
        if (!multi_ || !easy) {
            if (easy) curl_easy_cleanup(easy);
            t->answer.error = "the HTTP client could not be made";
            failedAtStart_.push_back(std::move(t)); // delivered by the next poll
            return number;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttp::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
        curl_multi_add_handle(multi_, easy);
        transfers_[easy] = std::move(t);
        return number;
    }

    void poll() override {
        // Moved into a local list, so a request that a callback starts, or that fails at its
        // start, waits for the next poll.
        std::vector<std::unique_ptr<Transfer>> ended = std::move(failedAtStart_);
        failedAtStart_.clear();
        if (multi_ && !transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                CURL* easy = m->easy_handle;
                auto it = transfers_.find(easy);
                if (it == transfers_.end()) continue;
                std::unique_ptr<Transfer> t = std::move(it->second);
                transfers_.erase(it);
                // Comes before the removal: the status is read from the easy handle, and the
                // message m does not outlive curl_multi_remove_handle().
                finish(*t, easy, m->data.result);
                curl_multi_remove_handle(multi_, easy);
                curl_easy_cleanup(easy);
                ended.push_back(std::move(t));
            }
        }
        // Callbacks last: they may start new requests.
        for (auto& t : ended)
            if (t->done) t->done(t->answer);
    }

    std::size_t pending() const override { return transfers_.size() + failedAtStart_.size(); }

  private:
    struct Transfer {
        long long number = 0;
        Done done;
        HttpAnswer answer;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // The body arrives in pieces, so each is appended. Returning a number other than the bytes
    // given would make libcurl abort the transfer.
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->answer.body.append(data, size * count);
        return size * count;
    }

    // Ok means that an HTTP answer arrived, whatever its status: a 404 is Ok with status 404. On
    // failure a partly received body is dropped.
    static void finish(Transfer& t, CURL* easy, CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t.answer.outcome = HttpAnswer::Outcome::Ok;
            t.answer.status = static_cast<int>(status);
            return;
        }
        t.answer.outcome =
            result == CURLE_OPERATION_TIMEDOUT ? HttpAnswer::Outcome::TimedOut : HttpAnswer::Outcome::Failed;
        t.answer.body.clear();
        // The error buffer holds the more exact text when libcurl wrote one; otherwise the general
        // text for the code is used.
        t.answer.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
    }

    CURLM* multi_ = nullptr;
    long long last_ = 0;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> failedAtStart_;
};

// Not owned here. While set it goes before the built-in client, and install(nullptr) brings that
// one back.
Http* installed = nullptr;
std::unique_ptr<Http>& own() {
    static std::unique_ptr<Http> http;
    return http;
}

} // namespace

Http& Http::instance() {
    if (installed) return *installed;
    if (!own()) own() = std::make_unique<CurlHttp>();
    return *own();
}

void Http::install(Http* http) {
    installed = http;
}

// Does not create a client: with none installed and instance() not yet called there is nothing to
// poll.
void Http::pollInUse() {
    if (installed)
        installed->poll();
    else if (own())
        own()->poll();
}

} // namespace platform
