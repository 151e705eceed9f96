/*
 * Player actions on the road to a residency, working on the player's applications, mixtapes,
 * contracts and booking offers. Each action has a check_ function that returns a refusal or
 * nothing, and the action calls it first, so a page can ask before it acts. An application starts
 * "open" and turns "pending" once a mixtape is handed in. It must stand at "probeset" before
 * accept_probeset takes it, which then marks it "invited". Applications are addressed by their
 * position in resident_applications, and this file only ever appends to that list.
 */
#include "core/career/residency.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/mixtape.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// Prefers "club_id" and falls back to "id" when that is empty; a club with neither gives "", which
// check_apply_residency refuses.
std::string club_id_of(const Json& club) {
    const std::string id = rec::text(club, "club_id", "");
    return id.empty() ? rec::text(club, "id", "") : id;
}

// Bounds-checked lookup: an out-of-range index gives nullptr, which each check turns into a
// refusal instead of indexing past the end.
const ResidentApplication* application_at(const Player& p, std::size_t i) {
    return i < p.resident_applications.size() ? &p.resident_applications[i] : nullptr;
}

// Capped at 100: a risk of 99 raised by 2 ends at 100.
void raise_burnout(Player& p, double by) { p.burnout_risk = std::min(100.0, p.burnout_risk + by); }

}  // namespace

// Matched by id only, so any other difference between the two copies of a club does not matter.
std::vector<Json> locked_resident_clubs(const std::vector<Json>& available) {
    std::vector<Json> locked;
    for (const Json& club : RESIDENT_CLUBS()) {
        const std::string id = club_id_of(club);
        const bool shown = std::any_of(available.begin(), available.end(),
                                       [&](const Json& a) { return club_id_of(a) == id; });
        if (!shown) locked.push_back(club);
    }
    return locked;
}

int weeks_to_rotation(int weeks_played) {
    // Normalised so that negative counts stay in 0..3: 9 weeks gives into 1 and 3 weeks to go, 8
    // gives 4, and -1 gives into 3 and 1.
    const int into = ((weeks_played % 4) + 4) % 4;
    return 4 - into;
}

std::vector<std::size_t> waiting_applications(const Player& p) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < p.resident_applications.size(); ++i) {
        const ResidentApplication& app = p.resident_applications[i];
        // An application is waiting only while it is open and has no mixtape attached yet.
        if (app.status == "open" && !app.mixtape) out.push_back(i);
    }
    return out;
}

std::vector<Json> mixtape_clubs(Player& p) {
    std::vector<Json> clubs;
    for (const ResidentApplication& app : p.resident_applications)
        if (app.status == "open" && app.club_data.is_object()) clubs.push_back(app.club_data);
    for (Json& club : get_available_resident_clubs(p)) {
        const std::string id = club_id_of(club);
        const bool listed =
            std::any_of(clubs.begin(), clubs.end(), [&](const Json& c) { return club_id_of(c) == id; });
        // A club on offer is left out when one with its id is already listed. It can be moved
        // because the list it comes from is a temporary.
        if (!listed) clubs.push_back(std::move(club));
    }
    return clubs;
}

Refusal check_apply_residency(const Player& p, const Json& club) {
    const std::string id = club_id_of(club);
    // A non-object club or one without an id is refused under the same key as a duplicate.
    if (!club.is_object() || id.empty()) return Outcome::refused("resident_already_applied", {}, "YELLOW");
    for (const ResidentApplication& app : p.resident_applications)
        if (app.club_key() == id) return Outcome::refused("resident_already_applied", {}, "YELLOW");
    return std::nullopt;
}

Outcome apply_residency(Player& p, const Json& club) {
    if (Refusal r = check_apply_residency(p, club)) return *r;
    const std::string name = rec::text(club, "club_name", "");
    ResidentApplication app;
    app.club_id = club_id_of(club);
    app.club_name = name;
    // The whole club JSON is kept, so mixtape_clubs can still score for the club after the
    // rotation hides it.
    app.club_data = club;
    app.status = "open";
    p.resident_applications.push_back(std::move(app));
    return Outcome::ok("resident_applied_msg", {{"club", name}}, "CYAN");
}

bool in_tracklist(const std::vector<Json>& tracklist, const Json& record) {
    return std::find(tracklist.begin(), tracklist.end(), record) != tracklist.end();
}

// Removal is checked before the size limit, so a full list of 20 can still drop a track; only
// adding a 21st is refused.
Outcome toggle_mixtape_track(std::vector<Json>& tracklist, const Json& record) {
    const auto it = std::find(tracklist.begin(), tracklist.end(), record);
    if (it != tracklist.end()) {
        tracklist.erase(it);
        return Outcome::ok("");
    }
    if (tracklist.size() >= MIXTAPE_MAX_TRACKS) return Outcome::refused("library_max_tracks", {}, "YELLOW");
    tracklist.push_back(record);
    return Outcome::ok("");
}

Refusal check_save_mixtape(const std::vector<Json>& tracklist) {
    // Fewer than 4 tracks refuses, e.g. 3 records.
    if (tracklist.size() < 4) return Outcome::refused("mixtape_min_tracks");
    return std::nullopt;
}

Outcome save_mixtape(Player& p, int current_week, const std::vector<Json>& tracklist, const std::string& name,
                     const std::optional<std::string>& club_id) {
    if (Refusal r = check_save_mixtape(tracklist)) return *r;
    const MixtapeQuality quality = calc_mixtape_quality(tracklist, club_id);
    Mixtape mixtape;
    // An unnamed mixtape is numbered from the list's size: with 2 saved, it becomes "Mixtape #3".
    mixtape.name = name.empty() ? "Mixtape #" + std::to_string(p.mixtapes.size() + 1) : name;
    mixtape.tracklist = tracklist;
    mixtape.quality = quality.to_dict();
    mixtape.week = current_week;
    // Copied before the move, which leaves mixtape.name unspecified.
    const std::string saved_name = mixtape.name;
    p.mixtapes.push_back(std::move(mixtape));
    // Every save costs 2 points of burnout risk.
    raise_burnout(p, 2);
    return Outcome::ok("mixtape_saved_grade", {{"name", saved_name}, {"grade", quality.grade}});
}

Outcome delete_mixtape(Player& p, const Mixtape& mixtape) {
    const auto it = std::find(p.mixtapes.begin(), p.mixtapes.end(), mixtape);
    // Copied before the erase, because `mixtape` may refer to the very element being erased. A
    // mixtape that is not found still reports success.
    const std::string name = mixtape.name;
    if (it != p.mixtapes.end()) p.mixtapes.erase(it);
    return Outcome::ok("msg_mixtape_deleted", {{"name", name}}, "YELLOW");
}

std::string mixtape_detail_text(const MixtapeQuality& quality) {
    // Built by hand: a printf would take the decimal comma of the user's locale.
    const long long tenths = round_half_even_int(quality.avg_bpm * 10);
    const std::string bpm = std::to_string(tenths / 10) + "." + std::to_string(std::llabs(tenths % 10));
    const std::string style = quality.dominant_style.empty() ? std::string("?") : quality.dominant_style;
    return t("mix_detail_line",
             {{"bpm", bpm}, {"energy", round_half_even_int(quality.avg_energy * 100)}, {"style", style}});
}

Refusal check_hand_in_mixtape(const Player& p, std::size_t app_index) {
    const ResidentApplication* app = application_at(p, app_index);
    // Refused when the index is out of range, when the application is no longer open, or when it
    // already holds a mixtape.
    if (!app || app->status != "open" || app->mixtape)
        return Outcome::refused("resident_already_applied", {}, "YELLOW");
    return std::nullopt;
}

Outcome hand_in_mixtape(Player& p, int current_week, std::size_t app_index, const Mixtape& mixtape) {
    if (Refusal r = check_hand_in_mixtape(p, app_index)) return *r;
    ResidentApplication& app = p.resident_applications[app_index];
    // The reply delay is drawn from the shared generator: at week 10 the reply falls in weeks 12
    // to 14.
    const int reply = current_week + static_cast<int>(rng().randint(2, 4));
    // The application keeps its own copy, so a later delete_mixtape leaves it intact.
    app.mixtape = mixtape;
    app.status = "pending";
    app.week_sent = current_week;
    app.response_week = reply;
    return Outcome::ok("mix_sent_msg", {{"name", mixtape.name}, {"club", app.club_name}, {"week", reply}});
}

BookingOffer probe_set_offer(const ResidentApplication& app, int current_week) {
    BookingOffer offer;
    offer.venue_id = app.club_key();
    // The gig is free, set for next week and already accepted, so the player does not have to
    // accept it again as an offer.
    offer.venue_name = app.club_name + " (Probe-Gig)";
    offer.city_id = "berlin";
    offer.fee = 0;
    offer.week = current_week + 1;
    offer.ttl = 2;
    offer.accepted = true;
    offer.is_probeset = true;
    offer.app_ref = app.to_dict();  // a copy, as offers hold it; nothing reads it back
    return offer;
}

Refusal check_accept_probeset(const Player& p, std::size_t app_index) {
    const ResidentApplication* app = application_at(p, app_index);
    // Only an application standing at "probeset" can be accepted; anything else counts as gone.
    if (!app || app->status != "probeset") return Outcome::refused("resident_probeset_gone", {}, "YELLOW");
    return std::nullopt;
}

Outcome accept_probeset(Player& p, int current_week, std::size_t app_index) {
    if (Refusal r = check_accept_probeset(p, app_index)) return *r;
    ResidentApplication& app = p.resident_applications[app_index];
    const std::string club_name = app.club_name;
    raise_burnout(p, 2);
    // Marked invited before the offer is queued, so a second accept is refused by the check.
    app.status = "invited";
    app.invite_week = current_week;
    p.booking_offers.push_back(probe_set_offer(app, current_week));
    return Outcome::ok("resident_probeset", {{"club", club_name}}, "ORANGE");
}

Refusal check_quit_residency(const Player& p, std::size_t contract_index) {
    // An out-of-range index is refused with an empty message key.
    if (contract_index >= p.resident_contracts.size()) return Outcome::refused("");
    return std::nullopt;
}

Outcome quit_residency(Player& p, std::size_t contract_index) {
    if (Refusal r = check_quit_residency(p, contract_index)) return *r;
    const std::string name = p.resident_contracts[contract_index].club_name;
    // Erasing shifts every later contract down by one, so indices a caller holds past this one
    // change.
    p.resident_contracts.erase(p.resident_contracts.begin() + static_cast<std::ptrdiff_t>(contract_index));
    return Outcome::ok("resident_contract_ended", {{"club", name}}, "YELLOW");
}

}  // namespace tv
