/*
 * Shows score tables as scrolling lines, one page at a time, and builds the panel that submits a
 * score. open resets the request fields of the shared state st, sends the request and brings up
 * the room; the reply lands in answered, which stores the web pages or local substitutes. Reply
 * and scene are handled in either order: answered draws only if st.room is set, and onShow draws
 * what st.pages already holds. Both go through showPage, as the page buttons do, and it ends in
 * showNotice.
 */
#include "engine/achievements/RecordsRoom.h"

#include <algorithm>
#include <ctime>

#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngineLinks.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/SubmitDialogue.h"
#include "engine/ads/LocalServices.h"
#include "engine/system/Helpers.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"

namespace engine::achievements {

using system::Settings;

VELLORUM_REFLECT(engine::achievements::RecordsRoom, "engine.achievements.RecordsRoom", engine::MScene,
                 V_SLOT(waiter) V_SLOT(layer) V_SLOT(notice) V_METHOD(show) V_METHOD(showDaily)
                     V_METHOD(showOweral) V_METHOD(showThisComputer) V_METHOD(showPage) V_METHOD(showScore)
                         V_METHOD(offerScore))

namespace {
std::string ownKey(int32_t page) {
    return "myRecords_" + std::to_string(page);
}
} // namespace

// ---- opening

void RecordsRoom::open(const std::string& name, const std::string& score, int32_t startPage) {
    // Asked from inside the room (its score panel): the room shown takes the answer in place.
    auto* shown = MStage::currentFader ? nullptr : dynamic_cast<RecordsRoom*>(MStage::currentScene);
    // These fields are reset before the request goes out, because answered writes some of them and
    // a later reset would wipe its result. The -1 also gets a reopened room past showPage's test
    // for the page already shown.
    st.room = shown;
    st.pageShown = -1;
    st.pages.reset();
    st.waiting = true;
    st.failure = WebFailure::None;
    st.startPage = startPage;
    HiscoreManager::_submitWebScore(name, score, &RecordsRoom::answered);
    if (shown)
        shown->onShow();
    else
        MStage::showItSceneNow(LIB_NAME);
}

void RecordsRoom::showLocal(const std::string& leaderboard) {
    st.localBoard = leaderboard;
    open("", "", LOCAL_PAGE);
}

void RecordsRoom::show() {
    open("", "");
}

void RecordsRoom::answered(const WebResult& r) {
    st.waiting = false;
    st.failure = r.failure;
    if (r.pages) {
        st.pages = r.pages;
    } else {
        system::log("Records: " + r.detail + "; showing the local records");
        st.pages = localPages();
    }
    // Without a room the result just waits in st for onShow. A player reading the local page is
    // not moved off it; the stored pages then serve the next button press.
    if (st.room) {
        st.room->showNotice();
        if (st.pageShown != LOCAL_PAGE) st.room->showPage(0);
    }
}

scores::Page RecordsRoom::localBoardPage() {
    std::string board = st.localBoard;
    if (board.empty()) board = HiscoreManager::st.lastLeaderboard;
    if (board.empty()) {
        std::vector<std::string> ids = ads::LocalLeaderboard::boardIds();
        if (!ids.empty()) board = ids.front();
    }
    scores::Page page;
    const std::string me = ads::LocalLeaderboard().playerName();
    for (const ads::LocalLeaderboard::Entry& e : ads::LocalLeaderboard::entries(board)) {
        // The prefix keeps the id non-empty even for an entry without a name, since showPage does
        // not mark a record with an empty id as the player's own.
        const std::string id = "local:" + e.name;
        page.records.push_back({id, e.name.empty() ? system::MLocale::g("LOCAL_PILOT") : e.name, e.score});
        if (e.name == me) page.yourId = id;
    }
    return page;
}

std::vector<scores::Page> RecordsRoom::localPages() {
    std::vector<scores::Page> pages(2);
    const long long now = static_cast<long long>(std::time(nullptr));
    int n = 0;
    for (const LocalRecord& r : HiscoreManager::localRecords()) {
        // Local ids never look like the service's: they are not kept as "your records" of a page.
        scores::Record rec{"local" + std::to_string(++n), r.name, r.score};
        // The first page means the last 24 hours, not the calendar day: a record 23 hours old is
        // in both pages, one 25 hours old only in the second.
        if (now - r.time < 24 * 3600) pages[0].records.push_back(rec);
        pages[1].records.push_back(rec);
    }
    return pages;
}

std::string RecordsRoom::noticeKey(WebFailure failure, bool waiting) {
    if (waiting) return "SCORES_WAIT";
    switch (failure) {
    case WebFailure::None:
        return "";
    case WebFailure::Offline:
        return "SCORES_OFFLINE";
    case WebFailure::Unreachable:
        return "SCORES_UNREACHABLE";
    case WebFailure::TimedOut:
        return "SCORES_TIMEOUT";
    case WebFailure::BadAnswer:
        return "SCORES_BADANSWER";
    }
    return "";
}

void RecordsRoom::showNotice() {
    if (!notice) return;
    // The notice tells about the web tables (the local page needs none), else that a page shown
    // has no records yet.
    std::string key = st.pageShown == LOCAL_PAGE ? std::string() : noticeKey(st.failure, st.waiting);
    // A failure key takes precedence over NORECORDS, so an empty local substitute still tells why
    // the web tables are absent.
    if (key.empty() && st.pageShown >= 0 && st.pageEmpty) key = "NORECORDS";
    notice->setText(key.empty() ? std::string() : system::MLocale::g(key));
    notice->visible = !key.empty();
}

void RecordsRoom::showScores(uint32_t score, const std::string& scoreText, const std::string& leaderboard,
                             const std::string& leaderboard2) {
    MScene* scene = MStage::currentScene;
    if (!scene) return;
    MDisplayObjectContainer* ui = nullptr;
    try {
        ui = links::loadObject("scoresUI");
    } catch (const std::exception& e) {
        system::log(std::string("No score panel: ") + e.what());
        return;
    }
    auto* d = dynamic_cast<SubmitDialogue*>(ui);
    if (!d) {
        system::log("the library object scoresUI is not a score panel");
        ui->remove();
        return;
    }
    if (d->scoreTxt) d->scoreTxt->setText(scoreText);
    d->score = static_cast<int32_t>(score);
    d->androidLeaderboardID = leaderboard;
    d->iOSLeaderboardID = leaderboard2;
    scene->addChild(d);
}

void RecordsRoom::showScore(int32_t score) {
    // Clamped before the conversion to unsigned, where -5 would turn into 4294967291.
    showScores(static_cast<uint32_t>(std::max(0, score)), system::formatPoints(score, ""));
}

// ---- the scene

void RecordsRoom::newPreConstruction() {
    MScene::newPreConstruction();
    waiter = nullptr;
    layer = nullptr;
    notice = nullptr;
    // Keyed by raw button pointers that update and showPage dereference, so no entry from an
    // earlier use may remain.
    authoredX.clear();
}

void RecordsRoom::constructor() {
    MScene::constructor();
    // The x positions are taken here, before update starts to slide the buttons, as the places
    // they return to.
    for (MDisplayObject* c : childrens)
        if (auto* b = dynamic_cast<MButton*>(c)) authoredX[b] = b->x;
}

void RecordsRoom::onShow() {
    st.room = this;
    if (MDisplayObject* offer = getChildrenByNameRecursive("offerBtn"))
        offer->visible = st.offeredScore && st.offeredScore() > 0;
    if (st.startPage == LOCAL_PAGE)
        showPage(LOCAL_PAGE);
    else if (st.pages)
        showPage(0);
    showNotice();
}

void RecordsRoom::onHide() {
    // Clears only its own registration, so a room that has meanwhile taken st.room still receives
    // the answer.
    if (st.room == this) st.room = nullptr;
}

void RecordsRoom::update() {
    MScene::update();
    if (st.pageShown < 0) return;
    for (auto& [b, ax] : authoredX) {
        const bool on = b->enabled;
        const double goal = on ? ax : ax + 30;
        b->alpha = system::stepTo(b->alpha, on ? 1 : 0.6, 0.05);
        // A damped spring: a tenth of the remaining distance is added to the speed, then a fifth
        // of the speed is lost. A button at rest with 30 units to go gets (0 + 3) * 0.8 = 2.4 on
        // the first update.
        b->xSpeed += (goal - b->x) / 10;
        b->xSpeed *= 0.8;
    }
}

void RecordsRoom::showDaily() {
    showPage(0);
}
void RecordsRoom::showOweral() {
    showPage(1);
}
void RecordsRoom::showThisComputer() {
    showPage(LOCAL_PAGE);
}
void RecordsRoom::offerScore() {
    const int32_t score = st.offeredScore ? st.offeredScore() : 0;
    if (score <= 0) return;
    std::string board = st.localBoard.empty() ? HiscoreManager::st.lastLeaderboard : st.localBoard;
    showScores(static_cast<uint32_t>(score), system::formatPoints(score, ""), board);
}

std::vector<std::string> RecordsRoom::storedOwnIds(int32_t page) {
    std::vector<std::string> ids;
    Settings::Value v = Settings::readPermanent(ownKey(page), "");
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    std::size_t from = 0;
    // The <= lets the last id, which has no comma after it, pass through the same body: for "a,b"
    // from goes 0, 2, 4 and the loop stops. Empty text yields one empty id, which is dropped.
    while (from <= text.size()) {
        std::size_t at = text.find(',', from);
        if (at == std::string::npos) at = text.size();
        std::string id = text.substr(from, at - from);
        if (!id.empty()) ids.push_back(id); // an empty id would match records without one
        from = at + 1;
    }
    return ids;
}

void RecordsRoom::showPage(int32_t p) {
    // The hovered button gets its onOut before the loop below may disable it.
    if (MButton* over = MButton::overedButton) {
        over->onOut();
        MButton::overedButton = nullptr;
    }
    const bool local = p == LOCAL_PAGE;
    // A web page asked for before the reply leaves the buttons as they are, so it can be asked for
    // again. The page already shown is not rebuilt.
    if ((!local && !st.pages) || p == st.pageShown) return;
    if (waiter) waiter->play();
    for (auto& [b, ax] : authoredX)
        b->enabled = b->tag != p;
    if (layer)
        for (MDisplayObject* c : layer->childrens)
            if (auto* clip = dynamic_cast<MMovieClip*>(c)) clip->play(); // old lines play their way out

    // Happens when an answer holds fewer pages than asked for, for instance page 1 of a one-page
    // answer.
    if (!local && (p < 0 || p >= static_cast<int32_t>(st.pages->size()))) {
        MStage::closeCurrentScene();
        return;
    }
    const scores::Page page = local ? localBoardPage() : (*st.pages)[static_cast<std::size_t>(p)];
    std::vector<std::string> mine = local ? std::vector<std::string>() : storedOwnIds(p);
    // The id named by this answer joins the stored ones, so a fresh submission is recognised
    // before its id has been saved.
    if (page.yourId && !page.yourId->empty() &&
        std::find(mine.begin(), mine.end(), *page.yourId) == mine.end())
        mine.push_back(*page.yourId);

    std::vector<std::string> seen;
    MDisplayObject* scrollToLine = nullptr;
    double y = FIRST_LINE_Y;
    int place = 0;
    for (const scores::Record& r : page.records) {
        ++place;
        MDisplayObjectContainer* line = nullptr;
        try {
            line = links::loadObject("recordLine");
        } catch (const std::exception& e) {
            system::log(std::string("No record lines: ") + e.what());
            break;
        }
        line->y = y;
        if (auto* clip = dynamic_cast<MMovieClip*>(line))
            clip->delay = std::min(place - 1, 12) * 2; // a cascade
        auto* content = dynamic_cast<MDisplayObjectContainer*>(line->getChildrenAt(0));
        if (content) {
            if (auto* nm = dynamic_cast<MTextField*>(content->getChildrenByName("nm"))) nm->setText(r.name);
            if (auto* sc = dynamic_cast<MTextField*>(content->getChildrenByName("score")))
                sc->setText(scores::formatScore(r.score));
            MDisplayObject* placeTxt = content->getChildrenByName("place");
            MDisplayObject* star = content->getChildrenByName("star");
            // A medal line takes 50 units and the others 40, so lines start at y 100, 150, 200,
            // 250, 290. Each line keeps either its star or its number.
            if (place <= 3) {
                if (placeTxt) placeTxt->remove();
                if (auto* s = dynamic_cast<MSprite*>(star)) s->frame = place - 1;
                y += MEDAL_EXTRA;
            } else {
                if (star) star->remove();
                if (auto* t = dynamic_cast<MTextField*>(placeTxt)) t->setText(std::to_string(place) + ".");
            }
        }
        y += LINE_STEP;
        if (layer) layer->addChild(line);
        MDisplayObject* you = content ? content->getChildrenByName("you") : nullptr;
        const bool own = !r.id.empty() && std::find(mine.begin(), mine.end(), r.id) != mine.end();
        if (!own) {
            if (you) you->remove();
        } else {
            seen.push_back(r.id);
            if (page.yourId && r.id == *page.yourId)
                scrollToLine = line;
            else if (you)
                you->alpha *= 0.33;
        }
    }
    // Only ids found in this table are written back, so records that dropped off it leave the
    // stored list instead of piling up.
    std::string joined;
    for (const std::string& id : seen)
        joined += (joined.empty() ? "" : ",") + id;
    // Local records are not the service's: their ids are not kept.
    if (!local && st.failure == WebFailure::None) Settings::writePermanent(ownKey(p), joined);
    if (layer) {
        // Ten records end at y 530, giving a height of 630; an empty page would give 200 and is
        // raised to 480.
        layer->fullArea.height = std::max(y + 100, 480.0);
        if (scrollToLine) layer->scrollTo(scrollToLine);
    }
    // Set before showNotice, which reads both fields to choose its text.
    st.pageShown = p;
    st.pageEmpty = page.records.empty();
    showNotice();
}

} // namespace engine::achievements
