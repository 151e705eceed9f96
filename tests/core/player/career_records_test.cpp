// Saved forms of the career records the player carries: events, label
// deals, the own label, remix commissions and residencies. What a save
// writes reads back to the same text; a hand-edited or older save reads with
// the defaults the loader has always used.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/fans_snapshot.hpp"
#include "core/player/label_contract.hpp"
#include "core/player/label_demo.hpp"
#include "core/player/own_label_records.hpp"
#include "core/player/pending_label_offer.hpp"
#include "core/player/planned_event.hpp"
#include "core/player/preview_item.hpp"
#include "core/player/remix_offer.hpp"
#include "core/player/residency.hpp"
#include "core/player/social_post_entry.hpp"
#include "field_cases.hpp"
#include "support/round_trip.hpp"

using namespace tv;

namespace {

using playerfx::expect_sample_fields_read_as;

// Round trip, plus: a value that is not a record reads as the empty record.
template <class R>
void expect_saved_form(const R& sample, const std::string& what) {
    test::expect_round_trip(sample, what);
    SCOPED_TRACE(what);
    EXPECT_EQ(dump_json(R::from_dict(Json::array({1, 2})).to_dict()),
              dump_json(R::from_dict(Json::object()).to_dict()));
}

ContractClause clause(const char* id, bool bad) {
    return ContractClause{id, std::string("Klausel ") + id, "effekt", bad};
}

LabelContract signed_contract() {
    LabelContract c;
    c.label_id = "major_small";
    c.label_name = "SUBKLANG MAJOR";
    c.tier = 3;
    c.player_name = "Kim";
    c.signed_week = 12;
    c.duration_weeks = 40;
    c.end_week = 50;  // not signed_week + duration_weeks, so a fallback shows
    c.advance = 24000;
    c.royalty_cut = 0.8;
    c.album_weeks = 30;
    c.album_deadline = 42;
    c.tracks_released = 2;
    c.advance_recouped = 1234.5;
    c.weeks_active = 7;
    c.clauses = {clause("360_deal", true), clause("dist_global", false)};
    // Deliberately unlike the clauses, so a fallback from them shows.
    c.has_360 = false;
    c.has_promo = true;
    c.has_global = true;
    return c;
}

PlannedEvent played_event() {
    PlannedEvent e;
    e.format_id = "open_air";
    e.name = "OPEN AIR FESTIVAL";
    e.player_name = "Kim";
    e.week_planned = 32;
    e.capacity = 1500;
    e.venue_cost = 5000;
    e.ticket_price = 24.5;
    e.risk = 0.2;
    e.genre = "Acid Techno";
    e.support_act = SupportAct{"SCENE DJ", 400, 200};
    e.support_cost = 350;  // a deal below the act's list price
    e.support_draw = 150;
    e.status = "played";
    e.result = "GREAT";
    e.profit = 12345.75;
    return e;
}

RemixOffer open_offer() {
    RemixOffer o;
    o.id = "remix_5_1234";
    o.artist = "Ferrozell";
    o.label = "KESSELHALL";
    o.track_name = "Signal";
    o.style = "Detroit Techno";
    o.orig_bpm = 133.5;
    o.fee = 450;
    o.streaming_pct = 20;
    o.deadline = 9;
    o.week_offered = 5;
    o.rep_bonus = 12;
    o.status = "accepted";
    o.quality = 71;
    o.streams_earned = 98765;
    o.from_catalog = true;
    return o;
}

RemixOffer delivered_offer() {
    RemixOffer o = open_offer();
    o.status = "completed";
    o.grade = "A";
    o.feedback = "Stark!";
    o.week_completed = 8;
    o.streaming_active = false;
    o.fee_earned = 450;
    return o;
}

DemoTape demo() {
    DemoTape d;
    d.artist_name = "KLANGFORM";
    d.artist_genre = "Minimal Techno";
    d.true_quality = 0.625;
    d.visible_hype = 0.71;
    d.bpm = 138;
    d.week_received = 20;
    d.expires_week = 30;
    d.status = "pending";
    d.genre_match = false;
    d.advance_offer = 2500;
    d.royalty_ask = 0.33;
    return d;
}

SignedArtist artist() {
    SignedArtist a;
    a.name = "PULSWERK";
    a.genre = "Industrial Techno";
    a.quality = 0.44;
    a.advance = 3000;
    a.advance_paid = 2500;
    a.advance_recouped = 812.25;
    a.label_cut = 0.6;
    a.signed_week = 10;
    a.duration_weeks = 60;
    a.end_week = 75;
    a.releases = 3;
    a.active = false;
    a.weekly_streams = 5000000000LL;  // past what an int holds
    a.total_earned = 4321.5;
    a._next_release_week = 31;
    return a;
}

VinylRelease vinyl() {
    VinylRelease v;
    v.tier_id = "ep";
    v.tier_name = "VINYL EP";
    v.track_title = "Nachtbus";
    v.label_name = "NACHTWERK";
    v.cost = 4000;
    v.copies = 500;
    v.copies_sold = 123;
    v.fan_gain_base = 1200;
    v.rep_bonus = 15;
    v.weeks_active = 4;
    v.duration = 12;
    v.ordered_week = 17;
    v.active = false;
    return v;
}

MarketingCampaign campaign() {
    MarketingCampaign c;
    c.campaign_id = "playlist_pitch";
    c.name = "PLAYLIST PITCHING";
    c.cost = 500;
    c.stream_mult = 1.3;
    c.fan_gain_week = 20;
    c.fan_gain_event = 80;
    c.rep_bonus = 2;
    c.duration = 6;
    c.weeks_active = 2;
    c.started_week = 19;
    c.active = false;
    return c;
}

OwnLabel label() {
    OwnLabel l;
    l.name = "NACHTWERK";
    l.genre = "EBM";
    l.owner = "Kim";
    l.founded_week = 4;
    l.active = false;
    l.reputation = 37.25;
    l.artists = {artist()};
    l.demo_tapes = {demo(), demo()};
    l.demo_tapes[1].artist_name = "MONDPHASE";
    l.own_releases = 5;
    l.total_releases = 9;
    l._weeks_since_demo = 2;
    l.color = "#123456";
    l.vinyl_releases = {vinyl()};
    l.campaigns = {campaign()};
    return l;
}

}  // namespace

TEST(SavedCareerRecords, EveryRecordReadsBackToTheSameText) {
    expect_saved_form(clause("exclusivity", true), "ContractClause");
    expect_saved_form(signed_contract(), "LabelContract");
    expect_saved_form(LabelContract{}, "LabelContract, never signed");
    expect_saved_form(SupportAct{"NATIONAL ACT", 5000, 3000}, "SupportAct");
    expect_saved_form(played_event(), "PlannedEvent");
    expect_saved_form(open_offer(), "RemixOffer");
    expect_saved_form(PendingIncome{450.5, "Remix: Signal (A)", "remix"}, "PendingIncome");
    expect_saved_form(ResidentContract{"ohm", "OHM Berlin", 210, 33}, "ResidentContract");
    expect_saved_form(demo(), "DemoTape");
    expect_saved_form(artist(), "SignedArtist");
    expect_saved_form(vinyl(), "VinylRelease");
    expect_saved_form(campaign(), "MarketingCampaign");
    expect_saved_form(label(), "OwnLabel");
}

TEST(SavedCareerRecords, WholeValuedNumbersAreWrittenWhole) {
    PlannedEvent e = played_event();
    e.ticket_price = 15;
    e.profit = -70;
    RemixOffer o = open_offer();
    o.orig_bpm = 135;
    const Json event = e.to_dict(), offer = o.to_dict();
    EXPECT_EQ(dump_json(event["ticket_price"]), "15");
    EXPECT_EQ(dump_json(event["profit"]), "-70");
    EXPECT_EQ(dump_json(offer["orig_bpm"]), "135");
    // Fractions stay fractions.
    EXPECT_EQ(dump_json(played_event().to_dict()["ticket_price"]), "24.5");
}

TEST(SavedCareerRecords, DeliveryFieldsAreSavedOnlyOnceTheyHaveAValue) {
    const RemixOffer delivered = delivered_offer();
    const Json d = delivered.to_dict();
    EXPECT_EQ(dump_json(RemixOffer::from_dict(parse_json(dump_json(d))).to_dict()), dump_json(d));
    const std::vector<std::string> delivery = {"grade", "feedback", "week_completed", "streaming_active",
                                               "fee_earned"};
    std::vector<std::string> tail;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::find(delivery.begin(), delivery.end(), it.key()) != delivery.end()) tail.push_back(it.key());
    EXPECT_EQ(tail, delivery);  // after the offer's fields, in this order
    EXPECT_EQ(d.size(), open_offer().to_dict().size() + delivery.size());

    // A delivery field of the wrong kind, or null, is no value: its key goes.
    for (const char* key : {"grade", "week_completed", "streaming_active"}) {
        for (const Json& wrong : {Json("7x"), Json(nullptr), Json::array()}) {
            if (std::string(key) == "grade" && wrong.is_string()) continue;
            Json edited = d;
            edited[key] = wrong;
            const Json back = RemixOffer::from_dict(edited).to_dict();
            EXPECT_FALSE(back.contains(key)) << key << " saved as " << wrong.dump();
            EXPECT_EQ(back.size(), d.size() - 1);
        }
    }
}

TEST(SavedCareerRecords, WrongKindAndMissingFieldsReadAsTheirDefaults) {
    {
        SCOPED_TRACE("LabelContract");
        expect_sample_fields_read_as(signed_contract(), {
            {"tier", Json("3"), 1},
            {"tier", Json(1e12), 1},  // no int holds it
            {"advance", Json(3000.9), 3000},
            {"royalty_cut", Json(true), 0.6},
            {"album_deadline", Json("soon"), nullptr},
            {"album_deadline", std::nullopt, nullptr},
            // Without the end, the term runs from the signing.
            {"end_week", std::nullopt, 52},
            {"end_week", Json("50"), 52},
            // Without the cached flags, the clauses decide.
            {"has_360", std::nullopt, true},
            {"has_promo", Json(1), false},
            {"clauses", Json("none"), Json::array()},
        });
        // A clause that is not a record is left out; one with a wrong field stays.
        Json d = signed_contract().to_dict();
        d["clauses"] = Json::array({5, Json{{"id", "tour_clause"}, {"text", 7}, {"bad", 1}}});
        const LabelContract back = LabelContract::from_dict(d);
        ASSERT_EQ(back.clauses.size(), 1u);
        EXPECT_EQ(back.clauses[0].id, "tour_clause");
        EXPECT_EQ(back.clauses[0].text, "");
        EXPECT_FALSE(back.clauses[0].bad);
    }
    {
        SCOPED_TRACE("PlannedEvent");
        expect_sample_fields_read_as(played_event(), {
            {"ticket_price", Json("24.5"), 0},
            {"genre", std::nullopt, "Techno"},
            {"status", Json(3), "planned"},
            {"result", Json(5), nullptr},
            {"support_act", Json("SCENE DJ"), nullptr},
            // The act's figures come from the act when the save lacks them.
            {"support_cost", std::nullopt, 400},
            {"support_draw", Json::object(), 200},
        });
        Json d = played_event().to_dict();
        d["support_act"] = nullptr;
        d.erase("support_cost");
        EXPECT_EQ(PlannedEvent::from_dict(d).support_cost, 0);
    }
    {
        SCOPED_TRACE("RemixOffer");
        expect_sample_fields_read_as(open_offer(), {
            {"orig_bpm", Json("fast"), 128},
            {"streams_earned", Json(3.5), 3},
            // A count the game never makes negative keeps its default.
            {"streams_earned", Json(-3.5), 0},
            {"streaming_pct", std::nullopt, 15},
            {"style", Json(nullptr), "Techno"},
        });
    }
    {
        SCOPED_TRACE("own label records");
        expect_sample_fields_read_as(demo(), {{"expires_week", std::nullopt, 23}, {"bpm", Json("138"), 130}});
        expect_sample_fields_read_as(artist(), {
            {"advance_paid", std::nullopt, 3000},  // paid in full at signing
            {"end_week", std::nullopt, 70},
            {"weekly_streams", Json(7.9), 7},
        });
        expect_sample_fields_read_as(label(), {
            {"name", std::nullopt, "MEIN LABEL"},
            {"reputation", Json("high"), 10},
            {"color", Json(0), "#FA4C29"},
            {"artists", Json("none"), Json::array()},
        });
        // Read when a record carries it, never written.
        Json d = label().to_dict();
        d["_active_stream_mult"] = 1.3;
        EXPECT_DOUBLE_EQ(OwnLabel::from_dict(d)._active_stream_mult, 1.3);
        EXPECT_FALSE(OwnLabel::from_dict(d).to_dict().contains("_active_stream_mult"));
        // A list entry that is not a record is left out.
        d["demo_tapes"] = Json::array({"tape", demo().to_dict()});
        EXPECT_EQ(OwnLabel::from_dict(d).demo_tapes.size(), 1u);
    }
    {
        SCOPED_TRACE("ResidentContract");
        expect_sample_fields_read_as(ResidentContract{"ohm", "OHM Berlin", 210, 33}, {
            {"club_name", std::nullopt, ""},  // no name: the page shows "?", not the id
            {"fee", Json(true), 0},
        });
        // An older record carries the club's name as `name`: it stands in
        // for the missing `club_name` and is written back only where it was.
        const ResidentContract old = ResidentContract::from_dict(
            Json{{"club_id", "ohm"}, {"name", "OHM Berlin"}, {"fee", 210}, {"since_week", 33}});
        EXPECT_EQ(old.club_name, "OHM Berlin");
        EXPECT_TRUE(old.to_dict().contains("name"));
        EXPECT_FALSE(ResidentContract({"ohm", "OHM Berlin", 210, 33}).to_dict().contains("name"));
        EXPECT_EQ(ResidentContract::from_dict(Json{{"club_id", "ohm"}, {"club_name", "OHM"}, {"name", "Alt"}}).club_name,
                  "OHM");
    }
}

// ---------------------------------------------------------------------------
// The week's records on the player and the demos sent to labels

TEST(WeekRecords, SavedFormsReadBackAlike) {
    expect_saved_form(FansSnapshot{120, 400, 900, 1420}, "FansSnapshot");
    expect_saved_form(SocialPostEntry{"story", 35, true}, "SocialPostEntry");
    expect_saved_form(PendingLabelOffer{"SCHATTEN RECORDS", 800, 12.5, 40}, "PendingLabelOffer");
    expect_saved_form(PreviewItem{"Gig: Club Klein", 180, "Gig"}, "PreviewItem");
}

// A demo holds the label's answer only once it came; a reader takes its own
// default for an answer key the demo does not hold, so none is ever written
// for it, and a demo saved without a reply week is never answered.
TEST(LabelDemoRecord, AnswerKeysExistOnlyOnceGiven) {
    const Json sent = {{"label_id", "indie_small"}, {"label_name", "SCHATTEN RECORDS"}, {"track_title", "Nebel"},
                       {"track_quality", 0.4},       {"track_hype", 0.5},                 {"track_genre", "Techno"},
                       {"submitted_week", 3},        {"response_week", 5},                {"status", "pending"}};
    EXPECT_EQ(dump_json(LabelDemo::from_dict(sent).to_dict()), dump_json(sent));

    Json offer = sent;
    offer["status"] = "offer";
    offer["advance"] = 4321;
    offer["royalty_cut"] = 0.6;
    offer["player_royalty"] = 0.4;
    offer["cooldown_until"] = 30;
    const LabelDemo read = LabelDemo::from_dict(offer);
    EXPECT_EQ(read.advance, 4321);
    EXPECT_FALSE(read.duration_weeks.has_value());
    EXPECT_FALSE(read.rejection_reason.has_value());
    EXPECT_EQ(dump_json(read.to_dict()), dump_json(offer));

    Json unanswerable = sent;
    unanswerable.erase("response_week");
    unanswerable.erase("label_name");
    const LabelDemo bare = LabelDemo::from_dict(unanswerable);
    EXPECT_FALSE(bare.response_week.has_value());
    EXPECT_FALSE(bare.label_name.has_value());
    EXPECT_EQ(dump_json(bare.to_dict()), dump_json(unanswerable));

    // Every key at once keeps its place.
    Json full = sent;
    full["status"] = "rejected";
    full["advance"] = 4321;
    full["royalty_cut"] = 0.8;
    full["rejection_reason"] = "Nicht unser Sound";
    full["player_royalty"] = 0.2;
    full["duration_weeks"] = 40;
    full["cooldown_until"] = 14;
    EXPECT_EQ(dump_json(LabelDemo::from_dict(full).to_dict()), dump_json(full));
}

// An application as the game writes it at each step of its road: the keys
// the residency page gives it from the start, then what the turn adds. Each
// reads back to the same text, and a key the record never got stays away.
TEST(ResidentApplicationRecord, EachStepOfTheRoadReadsBackToTheSameText) {
    const Json mixtape = {{"name", "Nachtfahrt"},
                          {"week", 9},
                          {"quality", {{"score", 88}, {"grade", "A"}, {"avg_bpm", 133.5}}},
                          {"tracklist", Json::array({Json{{"title", "Schicht 1"}, {"bpm", 130}}})}};
    const Json open = {{"club_id", "kiezkeller"}, {"club_name", "Kiezkeller Berlin"},
                       {"club_data", {{"club_id", "kiezkeller"}, {"base_fee", 40}, {"urgent", true}}},
                       {"mixtape", nullptr},       {"status", "open"},
                       {"week_sent", nullptr},     {"response_week", nullptr}};
    Json pending = open;
    pending["mixtape"] = mixtape;
    pending["status"] = "pending";
    pending["week_sent"] = 10;
    pending["response_week"] = 13;
    Json invited = pending;
    invited["status"] = "invited";
    invited["invite_week"] = 13;
    Json negotiating = invited;
    negotiating["status"] = "negotiating";
    negotiating["probe_crowd"] = 0.62;
    negotiating["probe_result"] = "OK";
    // An older record: an id for the club and fees of its own.
    const Json older = {{"club_id", ""},   {"club_name", "Tresor"}, {"club_data", nullptr}, {"mixtape", nullptr},
                        {"status", "pending"}, {"week_sent", 3},    {"response_week", 5},   {"id", "tresor"},
                        {"city", "berlin"}, {"base_fee", 120.0},   {"max_fee", 200.0},     {"personality", "tough"}};
    for (const Json& saved : {open, pending, invited, negotiating, older}) {
        SCOPED_TRACE(saved.dump());
        EXPECT_EQ(dump_json(ResidentApplication::from_dict(saved).to_dict()), dump_json(saved));
    }
    EXPECT_FALSE(ResidentApplication::from_dict(pending).invite_week.has_value());
    EXPECT_EQ(ResidentApplication::from_dict(older).club_key(), "tresor");
    EXPECT_EQ(dump_json(Mixtape::from_dict(mixtape).to_dict()), dump_json(mixtape));
}
