/*
 * Records requests and hands over their answers only when poll runs. A request's number is its
 * index plus one, so entries must keep their places in the list.
 */
#include "platform/Http.h"

namespace platform {

long long FakeHttp::get(const std::string& url, int timeoutMs, Done done) {
    Request r;
    r.number = static_cast<long long>(requests.size()) + 1;
    r.url = url;
    r.timeoutMs = timeoutMs;
    r.done = std::move(done);
    requests.push_back(std::move(r));
    return requests.back().number;
}

void FakeHttp::answer(long long number, const HttpAnswer& answer) {
    queued_.emplace_back(number, answer);
}

void FakeHttp::poll() {
    // Taken out first, so that an answer queued by a callback waits for the next poll.
    std::vector<std::pair<long long, HttpAnswer>> now = std::move(queued_);
    queued_.clear();
    for (auto& [number, answer] : now) {
        if (number < 1 || number > static_cast<long long>(requests.size())) continue;
        Request& r = requests[static_cast<std::size_t>(number - 1)];
        // A second answer to the same request is dropped.
        if (r.ended) continue;
        r.ended = true;
        Done done = r.done; // the callback may start requests (and grow the list)
        if (done) done(answer);
    }
}

std::size_t FakeHttp::pending() const {
    std::size_t n = 0;
    for (const Request& r : requests)
        n += !r.ended;
    return n;
}

} // namespace platform
