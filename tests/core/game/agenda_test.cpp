// The calendar's agenda and task list, read from a player as it stands:
// which weeks show, what a gig abroad says about its journey, the months,
// the scene's repeating year, and where each task is sorted.

#include "core/game/agenda.hpp"

#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/player/player.hpp"

using namespace tv;

namespace {

Player in_berlin() {
    load_language("de");
    Player p("Ada", "#FFFFFF");
    p.current_city = "berlin";
    return p;
}

BookingOffer gig_offer(int week, bool accepted, int ttl = 3) {
    BookingOffer o;
    o.id = "o" + std::to_string(week);
    o.venue_name = "Golem";
    o.week = week;
    o.accepted = accepted;
    o.ttl = ttl;
    o.fee = 800;
    return o;
}

TravelPlanEntry journey_to(const std::string& to, int arrive) {
    TravelPlanEntry j;
    j.destination = to;
    j.arrive_week = arrive;
    j.depart_week = arrive - 1;
    j.total_hours = 2;
    j.total_cost = 120;
    return j;
}

const AgendaWeek* week_of(const std::vector<AgendaWeek>& weeks, int w) {
    for (const AgendaWeek& a : weeks)
        if (a.week == w) return &a;
    return nullptr;
}

const AgendaItem* item_of(const AgendaWeek* w, const std::string& kind) {
    if (!w) return nullptr;
    for (const AgendaItem& i : w->items)
        if (i.kind == kind) return &i;
    return nullptr;
}

}  // namespace

TEST(Agenda, GigAbroadIsJudgedByTheJourneyThatArrivesBeforeIt) {
    struct Case {
        int arrive;
        std::string colour, sub, tab;
        bool warning;
    };
    // The fare shown is the one from where the player is, not the offer's
    // saved figure; a journey that arrives with or after the gig is named as
    // too late beside its own arrival, never as no journey at all.
    const Case cases[] = {
        {0, "RED", "800,00€  ⚠ " + t("kal_gig_no_travel") + "  Berlin → Hamburg  (35,00€)", "weltkarte", true},
        {12, "RED", "800,00€  ⚠ " + t("kal_gig_travel_late", {{"week", 12}}) + "  Berlin → Hamburg  (35,00€)",
         "weltkarte", true},
        {14, "RED", "800,00€  ⚠ " + t("kal_gig_travel_late", {{"week", 14}}) + "  Berlin → Hamburg  (35,00€)",
         "weltkarte", true},
        {11, "ORANGE", "800,00€  ✓  Berlin → Hamburg", "booking", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrive);
        Player p = in_berlin();
        BookingOffer o = gig_offer(12, true);
        o.city_id = "hamburg";
        o.needs_travel = true;
        o.travel_cost = 120;
        p.booking_offers = {o};
        if (c.arrive) p.travel_plan = {journey_to("hamburg", c.arrive)};
        const auto weeks = build_agenda(p, 10);
        const AgendaItem* gig = item_of(week_of(weeks, 12), "gig");
        ASSERT_TRUE(gig) << c.arrive;
        EXPECT_EQ(gig->colour, c.colour);
        EXPECT_EQ(gig->sub, c.sub);
        EXPECT_EQ(gig->tab_id, c.tab);
        EXPECT_EQ(gig->warning, c.warning);
        EXPECT_EQ(gig->urgent, c.warning);
        EXPECT_EQ(gig->title, "Golem  [Hamburg]");
        if (c.arrive) EXPECT_EQ(week_of(weeks, c.arrive)->city, "Hamburg") << "the header names where the week ends";
        if (c.arrive == 12) EXPECT_TRUE(item_of(week_of(weeks, 12), "travel_arr"));
        const TaskList tasks = build_tasks(p, 10);
        EXPECT_EQ(tasks.soon.size(), c.warning ? 1u : 0u) << "a soon travel task only when it misses travel";
    }
}

TEST(Agenda, AGigsVenueReadsInTheLanguageOfTheMoment) {
    Player p = in_berlin();
    BookingOffer o = gig_offer(12, true);
    o.venue_name = t("venue_wohnzimmer");  // kept as it was named when offered
    p.booking_offers = {o};
    load_language("en");
    const auto weeks = build_agenda(p, 10);
    const AgendaItem* gig = item_of(week_of(weeks, 12), "gig");
    ASSERT_TRUE(gig);
    EXPECT_EQ(gig->title, t("venue_wohnzimmer"));
    // An offer still open, in the agenda and among the tasks, reads the same.
    p.booking_offers.front().accepted = false;
    const auto open_weeks = build_agenda(p, 12);
    const AgendaItem* open = item_of(week_of(open_weeks, 12), "open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->title, t("venue_wohnzimmer"));
    const TaskList tasks = build_tasks(p, 14);  // a week before it expires
    ASSERT_FALSE(tasks.soon.empty());
    EXPECT_NE(tasks.soon.back().title.find(t("venue_wohnzimmer")), std::string::npos) << tasks.soon.back().title;
    load_language("de");
}

TEST(Agenda, WindowHeadersAndMonths) {
    Player p = in_berlin();
    p.resident_contracts = {ResidentContract{"klub", "Klub", 300, 1}};
    // A residency fills every week: from the week before to sixteen ahead.
    for (auto [now, first] : {std::pair{1, 1}, std::pair{5, 4}}) {
        const auto weeks = build_agenda(p, now);
        ASSERT_EQ(weeks.front().week, first);
        EXPECT_EQ(weeks.back().week, now + AGENDA_WEEKS_AHEAD);
        EXPECT_EQ(int(weeks.size()), now + AGENDA_WEEKS_AHEAD - first + 1);
        EXPECT_EQ(weeks.front().past, first < now);
        EXPECT_EQ(weeks.front().city, "Berlin");
        EXPECT_TRUE(week_of(weeks, now)->current);
    }
    // The month of the week within its year; the twelfth takes 45 to 52.
    const std::tuple<int, const char*, int> months[] = {
        {1, "JANUAR", 1}, {8, "FEBRUAR", 4}, {44, "NOVEMBER", 4}, {45, "DEZEMBER", 1},
        {52, "DEZEMBER", 4}, {60, "FEBRUAR", 4}, {97, "DEZEMBER", 1}};
    for (auto [week, month, w] : months) {
        EXPECT_EQ(month_of_week(week), month) << week;
        EXPECT_EQ(week_in_month(week), w) << week;
    }
}

TEST(Agenda, SceneEventsRepeatEveryYear) {
    Player p = in_berlin();
    // Week 52 of the first year has none; 53 and 60 show weeks 1 and 8.
    auto weeks = build_agenda(p, 50);
    EXPECT_FALSE(week_of(weeks, 52));
    ASSERT_TRUE(item_of(week_of(weeks, 53), "scene"));
    EXPECT_EQ(item_of(week_of(weeks, 53), "scene")->title, t("annual_name_silvester"));
    weeks = build_agenda(p, 59);
    const AgendaWeek* w60 = week_of(weeks, 60);
    ASSERT_TRUE(w60);
    EXPECT_EQ(w60->month, "FEBRUAR");
    EXPECT_EQ(w60->week_in_month, 4);
    EXPECT_EQ(item_of(w60, "scene")->title, t("annual_name_berghain"));
    EXPECT_EQ(item_of(w60, "scene")->colour, "YELLOW");
    // Nothing of the player's own: only scene weeks show, and no task waits.
    for (const AgendaWeek& w : weeks)
        for (const AgendaItem& i : w.items) EXPECT_EQ(i.kind, "scene");
    EXPECT_TRUE(build_tasks(p, 59).empty());
}

TEST(Agenda, OpenOfferExpiryAndRemixDeadlines) {
    Player p = in_berlin();
    p.booking_offers = {gig_offer(5, false, 2)};
    // Seen in week 4 it has three weeks left and waits in no task; in week 5, two: soon.
    const auto ahead = build_agenda(p, 4);
    const AgendaItem* open = item_of(week_of(ahead, 5), "open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->sub, "800,00€" + t("kal_offer_expires", {{"n", 3}}));
    EXPECT_FALSE(open->urgent);
    EXPECT_TRUE(build_tasks(p, 4).empty());
    ASSERT_EQ(build_tasks(p, 5).soon.size(), 1u);
    EXPECT_EQ(build_tasks(p, 5).soon[0].sub, t("kal_task_booking_sub", {{"fee", "800,00€"}, {"n", 2}}));
    // Its night gone by, it is still open and accepting it plays it this
    // week: it stands under this week, one week left, never under the past one.
    const auto after = build_agenda(p, 6);
    EXPECT_FALSE(item_of(week_of(after, 5), "open"));
    const AgendaItem* late = item_of(week_of(after, 6), "open");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->sub, "800,00€" + t("kal_offer_expires", {{"n", 1}}));
    EXPECT_TRUE(late->urgent);
    // In its last week it says so, not "in 0 weeks".
    const auto final_week = build_agenda(p, 7);
    const AgendaItem* last = item_of(week_of(final_week, 7), "open");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->sub, "800,00€" + t("kal_offer_expires_now"));

    struct Case {
        int due;
        bool urgent;
        std::string colour;
    };
    for (const Case& c : {Case{10, true, "RED"}, Case{13, false, "YELLOW"}, Case{15, false, "ORANGE"}}) {
        Player q = in_berlin();
        RemixOffer r;
        r.artist = "Mara";
        r.track_name = "Nacht";
        r.deadline = c.due;
        r.status = "accepted";
        q.active_remix = r;
        const TaskList tasks = build_tasks(q, 10);
        const auto& list = c.urgent ? tasks.urgent : tasks.soon;
        ASSERT_EQ(list.size(), 1u) << c.due;
        EXPECT_EQ(list[0].colour, c.colour);
        EXPECT_EQ(list[0].tab_id, "produktion");
        const auto weeks = build_agenda(q, 10);
        const AgendaItem* due = item_of(week_of(weeks, c.due), "remix_deadline");
        ASSERT_TRUE(due);
        EXPECT_EQ(due->warning, c.urgent);
        EXPECT_EQ(due->urgent, c.urgent);
    }
}

TEST(Agenda, TasksSortedBySourceIntoTheirSections) {
    Player p = in_berlin();
    for (const auto& [club, status] :
         {std::pair{"Tresor", "open"}, std::pair{"Golem", "probeset"}, std::pair{"Zug", "rejected"}}) {
        ResidentApplication a;
        a.club_name = club;
        a.status = status;
        p.resident_applications.push_back(a);
    }
    LabelDemo demo;
    demo.label_name = "Kanal";
    demo.status = "pending";
    demo.response_week = 8;
    p.label_demos = {demo};
    p.resident_contracts = {ResidentContract{"klub", "", 300, 1}};
    LabelContract contract;
    contract.label_name = "Kanal";
    p.label_contract = contract;
    p.distributor = "distrokid";
    const TaskList tasks = build_tasks(p, 10);
    ASSERT_EQ(tasks.urgent.size(), 1u);
    EXPECT_EQ(tasks.urgent[0].title, t("kal_task_probeset", {{"club", "Golem"}}));
    ASSERT_EQ(tasks.soon.size(), 2u);
    EXPECT_EQ(tasks.soon[0].title, t("kal_task_mixtape", {{"club", "Tresor"}}));
    EXPECT_EQ(tasks.soon[1].sub, t("kal_task_demo_sub", {{"n", 0}})) << "a late reply shows no negative weeks";
    ASSERT_EQ(tasks.ongoing.size(), 3u);
    EXPECT_EQ(tasks.ongoing[0].title, t("kal_task_resident", {{"club", "?"}}));
    EXPECT_EQ(tasks.ongoing[1].tab_id, "label");
    EXPECT_EQ(tasks.ongoing[2].title, t("kal_task_distributor", {{"name", "SwiftDist"}})) << "the catalogue's name";
}
