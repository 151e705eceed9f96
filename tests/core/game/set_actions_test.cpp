// Planning a set: the working copy holds twelve records at most, and only
// saving or clearing stores it for one of the player's bookings.

#include "core/game/set_actions.hpp"

#include <gtest/gtest.h>

#include "core/economy/set_scoring.hpp"
#include "core/game/set_planning.hpp"
#include "core/player/player.hpp"
#include "game_fixtures.hpp"
#include "support/outcome_text.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

// Holds one accepted booking "g1" at Tresor and one residency at Panorama, which the set functions
// address as "resident_panorama".
Player with_gig() {
    Player p("P", "#FFFFFF");
    BookingOffer o;
    o.id = "g1";
    o.venue_id = "tresor";
    o.venue_name = "Tresor";
    o.accepted = true;
    p.booking_offers = {o};
    ResidentContract c;
    c.club_id = "panorama";
    c.club_name = "Panorama";
    p.resident_contracts = {c};
    return p;
}

}  // namespace

TEST(SetActions, TheWorkingCopyTakesTwelveRecordsEachOnce) {
    // Thirteen records, so the last one is the record turned away once twelve are in.
    const std::vector<Json> records = gamefx::set_of(13, "Techno", 128);
    std::vector<Json> set;
    EXPECT_TRUE(add_to_set(set, records[0]).done);
    // A duplicate still counts as done, but the set does not grow.
    EXPECT_TRUE(add_to_set(set, records[0]).done);  // already in: not twice
    EXPECT_EQ(set.size(), 1u);
    for (int i = 1; i < 12; ++i) ASSERT_TRUE(add_to_set(set, records[size_t(i)]).done);
    ASSERT_EQ(set.size(), 12u);
    const Refusal full = check_add_to_set(set);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->key, "library_set_full");
    EXPECT_EQ(full->colour, "YELLOW");
    EXPECT_FALSE(add_to_set(set, records[12]).done);
    EXPECT_EQ(set.size(), 12u);
}

TEST(SetActions, SavingAndClearingStoreForTheBooking) {
    Player p = with_gig();
    const std::vector<Json> set = gamefx::set_of(3, "Techno", 128);
    // Both kinds of booking accept a set, and the venue parameter names the matching venue.
    for (const std::string id : {"g1", "resident_panorama"}) {
        EXPECT_FALSE(check_save_set(p, id, set));
        const Outcome out = save_set(p, id, set);
        EXPECT_TRUE(out.done);
        EXPECT_EQ(out.key, "msg_set_saved");
        EXPECT_EQ(out.colour, "GREEN");
        EXPECT_EQ(tvtest::param(out, "venue"), id == std::string("g1") ? "Tresor" : "Panorama");
        EXPECT_EQ(get_set_for_booking(p, id).size(), 3u);
    }
    // Clearing succeeds with no message key and leaves the other booking's set untouched.
    const Outcome out = clear_set(p, "g1");
    EXPECT_TRUE(out.done);
    EXPECT_TRUE(out.key.empty());
    EXPECT_TRUE(get_set_for_booking(p, "g1").empty());
    EXPECT_EQ(get_set_for_booking(p, "resident_panorama").size(), 3u);
}

TEST(SetActions, RefusedForABookingNotHeldOrAnOverfullSet) {
    struct Case {
        const char* booking;
        int tracks;
        const char* key;
    };
    // g2 is offered but not accepted, so it is refused in red. Thirteen records are refused in
    // yellow for being over the limit. Clearing needs no set, so it is checked only in the first
    // case.
    for (const Case c : {Case{"g2", 3, "set_no_booking"}, Case{"g1", 13, "library_set_full"}}) {
        SCOPED_TRACE(c.booking);
        Player p = with_gig();
        p.booking_offers.push_back(p.booking_offers[0]);
        p.booking_offers[1].id = "g2";
        p.booking_offers[1].accepted = false;  // offered, not accepted: no set
        const std::vector<Json> set = gamefx::set_of(c.tracks, "Techno", 128);
        tvtest::expect_refused(
            p, [&] { return check_save_set(p, c.booking, set); }, [&] { return save_set(p, c.booking, set); }, c.key,
            c.tracks > 12 ? "YELLOW" : "RED");
        if (c.tracks <= 12)
            tvtest::expect_refused(
                p, [&] { return check_clear_set(p, c.booking); }, [&] { return clear_set(p, c.booking); }, c.key);
    }
}
