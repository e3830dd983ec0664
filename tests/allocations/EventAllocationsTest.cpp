// Allocations of the events of play that repeat through a level: a module's death recounting
// the ship's stats and a message shown in the level's panel. Every `operator new` of this test
// program is counted (they hand on to malloc), so a list or a string built per event shows up.
#include <gtest/gtest.h>

#include <string>

#include "engine/MTextField.h"
#include "engine/system/Reflect.h"
#include "gameObjects/DescriptionFrame.h"
#include "harness/CountingNew.h"
#include "support/ShipInPlay.h"

namespace {

// The allocations made while running f.
template <class F> long long allocationsOf(F&& f) {
    harness::counted::allocations = 0;
    harness::counted::counting = true;
    f();
    harness::counted::counting = false;
    return harness::counted::allocations.load();
}

class EventAllocations : public testdata::ShipInPlayTest {};

} // namespace

// ---- tests

TEST_F(EventAllocations, RecountingTheShipsStatsAllocatesNothingOnceWarm) {
    fly("0,1,2,2#10,1,4,2#5,1,3,3#25,1,2,3");
    ship->reclacStats(); // the first count may size the kept list
    const int cabins = ship->TOTAL_CABINS;
    EXPECT_EQ(allocationsOf([&] { ship->reclacStats(); }), 0);
    EXPECT_EQ(ship->TOTAL_CABINS, cabins) << "the kept list counts the same modules";
}

TEST_F(EventAllocations, ShowingAMessageAgainAllocatesNothing) {
    using engine::MTextField;
    using engine::system::ClassTable;
    auto* frame = ClassTable::make<gameObjects::DescriptionFrame>();
    MTextField** slots[] = {&frame->title, &frame->txt1, &frame->txt2,
                            &frame->txt3,  &frame->txt4, &frame->txt5};
    for (MTextField** s : slots) {
        *s = ClassTable::make<MTextField>();
        frame->addChild(*s);
    }
    const std::string title = "THE SHIP'S MECHANIC SPEAKS";
    const std::string text = "the fuel tanks are empty now\nthe engines will not start again\nend";
    frame->show(title, text);
    EXPECT_EQ(allocationsOf([&] { frame->show(title, text); }), 0);
    EXPECT_EQ(frame->txt1->getText(), "the fuel tanks are empty now");
    EXPECT_EQ(frame->txt2->getText(), "the engines will not start again");
    EXPECT_EQ(frame->txt3->getText(), "end");
    EXPECT_TRUE(frame->txt3->visible);
    EXPECT_FALSE(frame->txt4->visible);
    EXPECT_EQ(frame->txt5->getText(), "");
    frame->remove();
}
