/*
 * Keeps one set of layers for each kind of service in file-level state that the static accessors
 * read. Each accessor picks its layer afresh on every call, so a change made by install or provide
 * shows at the next call.
 */
#include "platform/Services.h"

namespace platform {

namespace {
template <class T> struct Layers {
    // Held by value, so use() has an object to return even while both pointers are null.
    T none;
    T* provided = nullptr;
    T* installed = nullptr;
    T& use() { return installed ? *installed : provided ? *provided : none; }
};
Layers<GameServices> game_;
Layers<Analytics> analytics_;
Layers<RatePrompt> rating_;
} // namespace

const char* statusName(ServiceStatus s) {
    switch (s) {
    case ServiceStatus::Done:
        return "done";
    case ServiceStatus::NotAvailable:
        return "not available";
    case ServiceStatus::Failed:
        return "failed";
    }
    return "?";
}

GameServices& Services::game() {
    return game_.use();
}
Analytics& Services::analytics() {
    return analytics_.use();
}
RatePrompt& Services::rating() {
    return rating_.use();
}
void Services::install(GameServices* g) {
    game_.installed = g;
}
void Services::install(Analytics* a) {
    analytics_.installed = a;
}
void Services::install(RatePrompt* r) {
    rating_.installed = r;
}
void Services::provide(GameServices* g) {
    game_.provided = g;
}
void Services::provide(Analytics* a) {
    analytics_.provided = a;
}
void Services::provide(RatePrompt* r) {
    rating_.provided = r;
}

} // namespace platform
