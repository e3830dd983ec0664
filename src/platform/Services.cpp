#include "platform/Services.h"

namespace platform {

namespace {
GameServices nullGame;
Analytics nullAnalytics;
RatePrompt nullRating;
GameServices* game_ = &nullGame;
Analytics* analytics_ = &nullAnalytics;
RatePrompt* rating_ = &nullRating;
} // namespace

GameServices& Services::game() {
    return *game_;
}
Analytics& Services::analytics() {
    return *analytics_;
}
RatePrompt& Services::rating() {
    return *rating_;
}
void Services::install(GameServices* g) {
    game_ = g ? g : &nullGame;
}
void Services::install(Analytics* a) {
    analytics_ = a ? a : &nullAnalytics;
}
void Services::install(RatePrompt* r) {
    rating_ = r ? r : &nullRating;
}

} // namespace platform
