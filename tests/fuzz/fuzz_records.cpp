// Saved records: the first line names the record (an unknown name picks one
// by its length), the rest is its saved form. Reading must give a record
// whose saved form reads back to itself, and throw nothing but the refusal
// of a required field; then the rules that carry the record from week to
// week run on it for a few weeks, so a value a save may hold cannot make
// them overflow.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/career/event_planner.hpp"
#include "core/career/label.hpp"
#include "core/career/mixtape.hpp"
#include "core/career/own_label.hpp"
#include "core/career/remix.hpp"
#include "core/economy/charts.hpp"
#include "core/economy/reputation.hpp"
#include "core/growth/loans.hpp"
#include "core/growth/network.hpp"
#include "core/growth/tour.hpp"
#include "core/growth/travel.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/pending_remix.hpp"
#include "core/player/player.hpp"
#include "fuzz_support.hpp"

namespace {

using tv::Json;
using tv::Player;

// One fixed current week for every runner, so that a release week of kWeek - 2 and the weeks kWeek
// to kWeek + 2 passed to the weekly rules stay positive and in order.
constexpr int kWeek = 100;

// Every runner starts from a player built the same way, so between two inputs only the fuzzed
// record differs.
Player fresh_player() {
    Player p("Fuzz", "#FFFFFF");
    p.stage = 2;
    p.reputation = 50;
    p.weeks_played = kWeek;
    return p;
}

// A record refused for a missing required field; nothing else may stop a read.
struct Refused {};

// The record read, its saved form read again: the same text both times.
template <class R>
R read_checked(const Json& saved) {
    R record;
    // Only std::invalid_argument becomes Refused; any other exception leaves the runner and
    // LLVMFuzzerTestOneInput uncaught, and the run ends as a crash.
    try {
        record = R::from_dict(saved);
    } catch (const std::invalid_argument&) {
        throw Refused{};
    }
    // The first dump is already a round trip, so fields the input held but to_dict drops make no
    // difference. Comparing the dumped texts needs no equality operator on R.
    const std::string once = tv::dump_json(record.to_dict());
    const std::string twice = tv::dump_json(R::from_dict(record.to_dict()).to_dict());
    if (once != twice) tvfuzz::fail("the saved form does not read back to itself");
    // The record as first read goes on to the weekly rules, not the one read back.
    return record;
}

// Takes the news that check_virality hands out and drops it, so only the rules themselves run.
void news(const std::string&, const Player*, const std::string&, const std::string&, const Json&) {}

using Runner = std::function<void(const Json&)>;

// For records with no rule run on them here: read and check the round trip, nothing more.
template <class R>
Runner only_read() {
    return [](const Json& d) { (void)read_checked<R>(d); };
}

// The table's order picks the kind for an unknown name, so adding or moving an entry sends old
// corpus inputs to other kinds.
const std::vector<std::pair<std::string, Runner>>& kinds() {
    static const std::vector<std::pair<std::string, Runner>> table = {
        {"Track",
         [](const Json& d) {
             Player p = fresh_player();
             tv::Track t = read_checked<tv::Track>(d);
             // The track ticks three weeks on its own before it goes into the player.
             for (int w = 0; w < 3; ++w) (void)t.tick_week(kWeek + w);
             p.tracks = {t, t};
             // The second copy is released two weeks back whatever the save says, so streaming and
             // virality always have a released track to work on.
             p.tracks[1].released = true;
             p.tracks[1].release_week = kWeek - 2;
             for (int w = 0; w < 3; ++w) {
                 (void)tv::check_virality(p, kWeek + w, news);
                 (void)tv::calc_weekly_streaming(p);
             }
             (void)tv::estimate_weekly_streaming(p);
             (void)tv::chart_track_id(t);
         }},
        {"ActiveLoan",
         [](const Json& d) {
             Player p = fresh_player();
             p.loans = {read_checked<tv::ActiveLoan>(d)};
             (void)tv::get_total_debt(p);
             // Three weekly passes over a loan list that holds only the read loan.
             for (int w = 0; w < 3; ++w) (void)tv::process_loans(p);
         }},
        {"NPC",
         [](const Json& d) {
             tv::NPC npc = read_checked<tv::NPC>(d);
             (void)npc.get_benefit_active();
             for (int i = 0; i < 3; ++i) (void)npc.interact();
         }},
        {"NetworkSystem",
         [](const Json& d) {
             Player p = fresh_player();
             tv::NetworkSystem net = read_checked<tv::NetworkSystem>(d);
             (void)net.get_booking_bonus();
             (void)net.met_count();
             // The first NPC's name is used only when there is one; front() on an empty list is
             // undefined.
             if (!net.npcs.empty()) (void)net.meet_npc(net.npcs.front().name);
             for (int w = 0; w < 3; ++w) (void)tv::network_tick_week(net, p);
             (void)tv::load_network(d);
         }},
        {"SecondHome",
         [](const Json& d) {
             Player p = fresh_player();
             const tv::SecondHome h = read_checked<tv::SecondHome>(d);
             // The second home is closed last, so the cost calls before it still find it.
             p.second_homes = {h};
             (void)tv::process_second_home_costs(p);
             (void)tv::get_hotel_cost(p, h.city_id);
             (void)tv::calc_weekly_hotel_cost(p);
             (void)tv::terminate_second_home(p, h.city_id);
         }},
        {"TourStop",
         [](const Json& d) {
             Player p = fresh_player();
             tv::Tour tour;
             // A default tour holding just the read stop, which is played once at 0.9.
             tour.stops = {read_checked<tv::TourStop>(d)};
             (void)tv::play_tour_stop(tour, 0, 0.9, p);
             (void)p.total_fans();
         }},
        {"Tour",
         [](const Json& d) {
             Player p = fresh_player();
             p.has_agent = true;
             tv::Tour tour = read_checked<tv::Tour>(d);
             // At most eight stops are played, at 0.2 for even indexes and 0.9 for odd ones, so a
             // save with a long tour cannot make one input slow.
             for (int i = 0; i < static_cast<int>(tour.stops.size()) && i < 8; ++i)
                 (void)tv::play_tour_stop(tour, i, i % 2 ? 0.9 : 0.2, p);
             (void)tour.stops_remaining();
             (void)p.total_fans();
         }},
        {"TravelLeg", only_read<tv::TravelLeg>()},
        {"TravelPlanEntry",
         [](const Json& d) {
             Player p = fresh_player();
             const tv::TravelPlanEntry e = read_checked<tv::TravelPlanEntry>(d);
             p.travel_plan = {e};
             (void)tv::route_totals(e.route);
             (void)tv::route_description(e.route);
             (void)tv::get_travel_warning(p, kWeek);
             (void)tv::process_travel_week(p, kWeek);
         }},
        {"ContractClause", only_read<tv::ContractClause>()},
        {"LabelContract",
         [](const Json& d) {
             Player p = fresh_player();
             tv::LabelContract c = read_checked<tv::LabelContract>(d);
             (void)c.weeks_remaining();
             (void)c.is_recouped();
             // The contract ticks three weeks first; only then does the player hold it, so
             // streaming sees it after those weeks.
             for (int w = 0; w < 3; ++w) (void)tv::label_contract_tick_week(c, p, 1000.0);
             p.label_contract = c;
             (void)tv::calc_weekly_streaming(p);
         }},
        {"DemoTape",
         [](const Json& d) {
             Player p = fresh_player();
             tv::OwnLabel label;
             tv::DemoTape demo = read_checked<tv::DemoTape>(d);
             // The demo sits in the label's list and is then signed at its own advance offer.
             label.demo_tapes = {demo};
             (void)tv::sign_artist(label, demo, demo.advance_offer, 0.5, kWeek);
             for (int w = 0; w < 3; ++w) (void)tv::own_label_tick_week(label, p, kWeek + w);
         }},
        {"SignedArtist",
         [](const Json& d) {
             tv::SignedArtist a = read_checked<tv::SignedArtist>(d);
             (void)a.is_recouped();
             for (int w = 0; w < 3; ++w) (void)tv::run_artist_week(a, kWeek + w, "LABEL");
         }},
        {"VinylRelease",
         [](const Json& d) {
             Player p = fresh_player();
             tv::VinylRelease v = read_checked<tv::VinylRelease>(d);
             for (int w = 0; w < 3; ++w) (void)tv::run_vinyl_week(v, p);
         }},
        {"MarketingCampaign",
         [](const Json& d) {
             Player p = fresh_player();
             tv::MarketingCampaign c = read_checked<tv::MarketingCampaign>(d);
             for (int w = 0; w < 3; ++w) (void)tv::run_campaign_week(c, p);
             (void)p.total_fans();
         }},
        {"OwnLabel",
         [](const Json& d) {
             Player p = fresh_player();
             tv::OwnLabel label = read_checked<tv::OwnLabel>(d);
             tv::Track t("T", "Techno", 0.7, "Fuzz", kWeek);
             // A fixed track goes out on the label before the weekly ticks, beside whatever the
             // save holds; press_vinyl and start_campaign then get fixed arguments.
             label.release_own_track(t);
             for (int w = 0; w < 3; ++w) (void)tv::own_label_tick_week(label, p, kWeek + w);
             (void)tv::press_vinyl(label, "ep", "T", kWeek);
             (void)tv::start_campaign(label, "social_ads", kWeek);
             // The label goes into the player only after the ticks, for the streaming count.
             p.own_label = label;
             (void)tv::calc_weekly_streaming(p);
         }},
        {"SupportAct", only_read<tv::SupportAct>()},
        {"PlannedEvent",
         [](const Json& d) {
             Player p = fresh_player();
             tv::PlannedEvent e = read_checked<tv::PlannedEvent>(d);
             (void)e.total_cost();
             (void)e.break_even_attendance();
             (void)e.result_text();
             // The copy is cancelled, while e keeps its saved status until it is set to "planned"
             // for the simulation.
             tv::PlannedEvent cancelled = e;
             (void)tv::cancel_event(cancelled, p);
             e.status = "planned";
             (void)tv::simulate_event(e, p);
             (void)e.result_text();
         }},
        {"RemixOffer",
         [](const Json& d) {
             Player p = fresh_player();
             const tv::RemixOffer o = read_checked<tv::RemixOffer>(d);
             // The same offer is both open and completed, then the active remix as well, so every
             // rule reading these lists meets it.
             p.remix_offers = {o};
             p.completed_remixes = {o};
             (void)tv::count_open_remix_offers(p);
             (void)tv::calc_weekly_streaming(p);
             (void)tv::expire_remix_offers(p, kWeek);
             p.active_remix = o;
             tv::RemixDecisions decisions;
             decisions.minigame_score = 70;
             (void)tv::submit_remix(p, decisions, kWeek);
             // A second fresh player, so accepting the offer starts from empty lists rather than
             // from p.
             Player q = fresh_player();
             (void)tv::accept_remix(q, o);
         }},
        {"PendingIncome", only_read<tv::PendingIncome>()},
        {"ResidentContract", only_read<tv::ResidentContract>()},
        {"CityReputation",
         [](const Json& d) {
             // CityReputation fills an existing object in place, so the round trip is checked here
             // rather than through read_checked, and no read is refused.
             tv::CityReputation rep;
             rep.from_dict(d);
             const std::string once = tv::dump_json(rep.to_dict());
             tv::CityReputation again;
             again.from_dict(rep.to_dict());
             if (tv::dump_json(again.to_dict()) != once) tvfuzz::fail("city reputation does not read back");
             // Names are gathered first so that the loop does not walk rep.reps while add changes
             // it.
             std::vector<std::string> cities;
             for (auto it = rep.reps.begin(); it != rep.reps.end(); ++it) cities.push_back(it.key());
             for (const std::string& city : cities) {
                 (void)rep.get_fee_multiplier(city);
                 (void)rep.get_crowd_bonus(city);
                 rep.add(city, 7);
                 // A drop far larger than the rise just before it.
                 rep.add(city, -1000);
             }
         }},
        {"ChartEntry",
         [](const Json& d) {
             Player p = fresh_player();
             tv::ChartSystem charts;
             charts.entries = {read_checked<tv::ChartEntry>(d)};
             for (int w = 0; w < 3; ++w) charts.tick_week(std::vector<const Player*>{&p});
         }},
        {"MixtapeQuality",
         [](const Json& d) {
             Player p = fresh_player();
             const tv::MixtapeQuality m = read_checked<tv::MixtapeQuality>(d);
             // Each resident club is tried with both the read quality and the raw Json.
             for (const Json& club : tv::RESIDENT_CLUBS()) {
                 (void)tv::calc_resident_chance(p, club, m);
                 (void)tv::calc_resident_chance(p, club, d);
             }
         }},
        {"PressMention", only_read<tv::PressMention>()},
        {"BookingOffer",
         [](const Json& d) {
             Player p = fresh_player();
             tv::BookingOffer o = read_checked<tv::BookingOffer>(d);
             // Marked accepted whatever the save says, before the travel warning reads the
             // player's offers.
             o.accepted = true;
             p.booking_offers = {o};
             (void)tv::get_travel_warning(p, kWeek);
         }},
        {"GigHistoryEntry", only_read<tv::GigHistoryEntry>()},
        {"FinanceHistoryRow", only_read<tv::FinanceHistoryRow>()},
        {"TransactionEntry", only_read<tv::TransactionEntry>()},
        {"PendingRemix", only_read<tv::PendingRemix>()},
        {"CatalogTrack", only_read<tv::CatalogTrack>()},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Only the home and paths are set up; these runners write no files.
    tvfuzz::isolate(tvfuzz::project_dir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [name, body] = tvfuzz::first_line(tvfuzz::text_of(data, size));
    const auto& table = kinds();
    // An unknown name picks by its length modulo the 31 kinds: the empty name picks Track, a
    // three-letter one NetworkSystem. An exact name such as Tour picks only its own entry, never
    // TourStop.
    const Runner* run = &table[name.size() % table.size()].second;
    for (const auto& [kind, runner] : table)
        if (name == kind) run = &runner;
    // Parsed outside the try, so Refused is the only exception caught.
    const Json saved = tv::parse_json(std::string(body));
    try {
        (*run)(saved);
    } catch (const Refused&) {
        // a required field missing: the record is refused, as it should be
    }
    return 0;
}
