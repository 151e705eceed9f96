#include "core/save/savegame.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/base/console.hpp"
#include "core/base/field_list.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/stages.hpp"
#include "core/economy/balance.hpp"
#include "core/economy/market.hpp"
#include "core/growth/network.hpp"
#include "core/save/save_json.hpp"

namespace tv {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// ---------------------------------------------------------------------------
// Clock and names

std::mutex g_clock_mutex;
std::function<Clock::time_point()> g_clock;

Clock::time_point now() {
    std::lock_guard lock(g_clock_mutex);
    return g_clock ? g_clock() : Clock::now();
}

std::tm local_tm(Clock::time_point tp) {
    const std::time_t t = Clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string format_local(Clock::time_point tp, const char* format) {
    const std::tm tm = local_tm(tp);
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

// "2026-03-05T14:07:09.123456"; the fraction is left out when it is zero.
std::string iso_local(Clock::time_point tp) {
    std::string s = format_local(tp, "%Y-%m-%dT%H:%M:%S");
    const auto since = tp.time_since_epoch();
    const long long micros =
        floor_mod(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), 1'000'000);
    if (micros != 0) {
        char frac[16];
        std::snprintf(frac, sizeof frac, ".%06lld", micros);
        s += frac;
    }
    return s;
}

std::string default_save_name(Clock::time_point tp) {
    return t("save_default_name_prefix") + format_local(tp, "%Y%m%d_%H%M%S");
}

bool ascii_prefix_ci(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    return utf8::ascii_lower(s.substr(0, prefix.size())) == utf8::ascii_lower(prefix);
}

std::string cleaned_or_empty(const std::string& name) {
    std::u32string out;
    for (char32_t c : utf8::decode(name)) {
        const bool kept = utf8::is_alnum(c) || c == U'_' || c == U'-' || c == U'.' || c == U' ';
        out.push_back(kept ? c : U'_');
    }
    const size_t b = out.find_first_not_of(U' ');
    if (b == std::u32string::npos) return {};
    const size_t e = out.find_last_not_of(U' ');
    return utf8::encode(std::u32string_view(out).substr(b, e - b + 1));
}

bool name_taken(const fs::path& p) {
    std::error_code ec;
    // A dangling link counts as taken: writing through it would replace it.
    return fs::exists(fs::symlink_status(p, ec));
}

// "AUTOSAVE_W" + digits + ".json": what autosaves were once named. Only
// those are cleared away; a save the player named "AUTOSAVE_Wedding" stays.
bool is_old_autosave(const std::string& file_name) {
    constexpr std::string_view prefix = "AUTOSAVE_W";
    constexpr std::string_view ext = ".json";
    if (file_name.size() <= prefix.size() + ext.size()) return false;
    if (file_name.compare(0, prefix.size(), prefix) != 0) return false;
    if (file_name.compare(file_name.size() - ext.size(), ext.size(), ext) != 0) return false;
    for (size_t i = prefix.size(); i < file_name.size() - ext.size(); ++i)
        if (file_name[i] < '0' || file_name[i] > '9') return false;
    return true;
}

// Files are removed after the folder has been read: a folder changed while
// it is read may show an entry twice or not at all.
void remove_files(const std::vector<fs::path>& files) {
    for (const fs::path& f : files) {
        std::error_code ignored;
        fs::remove(f, ignored);
    }
}

void remove_old_autosaves(const fs::path& dir) {
    std::vector<fs::path> old;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (is_old_autosave(it->path().filename().string())) old.push_back(it->path());
    remove_files(old);
}

// A save killed while writing leaves "<name>.json.tmp<pid>_<n>" behind. The
// file writer clears those of the file it writes; a killed autosave of one
// slot would otherwise wait ten slots for that, so every save sweeps the
// folder for those whose writer is gone.
void remove_dead_temporaries(const fs::path& dir) {
    constexpr std::string_view marker = ".json.tmp";
    std::vector<fs::path> dead;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t at = name.rfind(marker);
        if (at == std::string::npos) continue;
        const std::string rest = name.substr(at + marker.size());
        const size_t bar = rest.find('_');
        if (bar == 0 || bar == std::string::npos || bar > 9 || bar + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789") != bar ||
            rest.find_first_not_of("0123456789", bar + 1) != std::string::npos)
            continue;
        const long pid = std::stol(rest.substr(0, bar));
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) dead.push_back(it->path());
    }
    remove_files(dead);
}

// ---------------------------------------------------------------------------
// Collection entries

// What a saved collection entry keeps: the catalogue's plain keys, the
// harmonic key in both spellings, and what tells own productions and
// remixes apart. Runtime links (the own track behind an entry) and decoded
// pictures never reach the file.
const std::unordered_set<std::string_view>& kept_entry_keys() {
    static const std::unordered_set<std::string_view> keys = {
        "id",     "bpm",     "have",      "hype",        "want",  "year",        "catno",
        "genre",  "label",   "price",     "style",       "thumb", "title",       "artist",
        "energy", "country", "cover_b64", "week_bought", "key",   "musical_key", "track_type",
        "quality", "original_artist"};
    return keys;
}

bool plain_value(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean() || v.is_null(); }

bool is_text(const Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string();
}

// A number the game can use: present, numeric and not zero.
bool usable_number(const Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() && it->get<double>() != 0.0;
}

// The defaults a loaded entry gets without drawing. Stored data, not shown
// text: the same in every language, so a save reads alike everywhere. A
// save applies them too, so a load finds nothing of this to change.
void apply_fixed_entry_defaults(Json& e) {
    if (!usable_number(e, "week_bought")) e["week_bought"] = 1;
    if (!is_text(e, "title")) e["title"] = "Unbekannt";
    if (!is_text(e, "artist")) e["artist"] = "Unknown";
    if (!is_text(e, "style")) e["style"] = is_text(e, "genre") ? e["genre"] : Json("Techno");
    if (!is_text(e, "genre")) e["genre"] = e["style"];
    if (!is_text(e, "label")) e["label"] = "";
    {
        auto it = e.find("year");
        if (it == e.end() || !(it->is_string() || it->is_number())) e["year"] = "";
    }
    if (!is_text(e, "cover_b64")) e["cover_b64"] = "";
}

// A rival's pictures are never shown; kept, they would make a save of
// fifteen megabytes.
Json clean_entry(const Json& e, bool rival, bool with_defaults) {
    Json out = Json::object();
    const auto& keys = kept_entry_keys();
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!keys.count(it.key()) || !plain_value(it.value())) continue;
        if (rival && it.key() == "cover_b64") out[it.key()] = "";
        else out[it.key()] = it.value();
    }
    if (with_defaults) apply_fixed_entry_defaults(out);
    return out;
}

Json clean_entries(const Json& list, bool rival, bool with_defaults) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    for (const Json& e : list)
        if (e.is_object()) out.push_back(clean_entry(e, rival, with_defaults));
    return out;
}

Json clean_entries(const std::vector<Json>& list, bool rival, bool with_defaults) {
    Json out = Json::array();
    for (const Json& e : list)
        if (e.is_object()) out.push_back(clean_entry(e, rival, with_defaults));
    return out;
}

Json clean_mixtape(const Json& m, bool rival) {
    Json out = Json::object();
    auto held = [&](const char* key, Json fallback) {
        auto it = m.find(key);
        return it == m.end() ? fallback : *it;
    };
    out["name"] = held("name", "?");
    out["week"] = held("week", 0);
    out["quality"] = held("quality", Json::object());
    auto tl = m.find("tracklist");
    out["tracklist"] = clean_entries(tl == m.end() ? Json::array() : *tl, rival, false);
    return out;
}

// Tempo range and base energy a loaded entry's missing values are drawn
// around, by its style.
struct StyleFill {
    std::string_view style;
    double bpm_lo, bpm_hi, energy;
};
constexpr std::array<StyleFill, 9> kStyleFill = {{
    {"Techno", 130, 150, 0.7},
    {"Industrial", 140, 160, 0.85},
    {"Acid", 125, 145, 0.75},
    {"Minimal", 125, 135, 0.45},
    {"Melodic Techno", 120, 135, 0.55},
    {"Dark Techno", 135, 150, 0.8},
    {"House", 118, 128, 0.6},
    {"Deep House", 118, 125, 0.4},
    {"Tech House", 122, 132, 0.65},
}};

StyleFill style_fill(const Json& e) {
    auto it = e.find("style");
    const std::string style = it == e.end() ? std::string("Techno") : it->is_string() ? it->get<std::string>() : "";
    for (const StyleFill& row : kStyleFill)
        if (row.style == style) return row;
    return {"", 125, 145, 0.65};
}

// Fills what an older or edited save left out of a collection entry. The
// draws come in this order for every entry: tempo, energy, hype, price.
void fill_loaded_entry(Json& e) {
    const StyleFill fill = style_fill(e);
    if (!usable_number(e, "bpm")) e["bpm"] = round_half_even(rng().uniform(fill.bpm_lo, fill.bpm_hi), 1);
    if (!usable_number(e, "energy")) {
        auto h = e.find("hype");
        const double hype = h != e.end() && h->is_number() ? h->get<double>() : 0.5;
        const double energy = std::min(1.0, fill.energy + hype * 0.2 + rng().uniform(-0.1, 0.1));
        e["energy"] = round_half_even(energy, 2);
    }
    if (!usable_number(e, "week_bought")) e["week_bought"] = 1;
    if (!usable_number(e, "hype")) e["hype"] = round_half_even(rng().uniform(0.4, 0.8), 2);
    // Own productions and promos are priced 0: only a missing price is drawn.
    {
        auto p = e.find("price");
        if (p == e.end() || !p->is_number()) e["price"] = round_half_even(rng().uniform(7.99, 19.99), 2);
    }
    apply_fixed_entry_defaults(e);
}

// ---------------------------------------------------------------------------
// Writing

// Held values as JSON can carry them: anything nested more than ten levels
// below its field becomes null. Works on the written copy in place.
void make_safe(Json& v, int depth) {
    if (depth > 10 || v.is_binary() || v.is_discarded()) {
        v = nullptr;
        return;
    }
    if (v.is_array() || v.is_object())
        for (Json& e : v) make_safe(e, depth + 1);
}

Json safe(Json v) {
    make_safe(v, 0);
    return v;
}

template <class T>
Json enc(const T& v) {
    return rec::Codec<T>::write(v);
}

template <class C>
Json last_n(const C& list, size_t n) {
    Json a = Json::array();
    const size_t from = list.size() > n ? list.size() - n : 0;
    for (size_t i = from; i < list.size(); ++i) a.push_back(enc(list[i]));
    return a;
}

// Records held as plain objects; anything else is no record and a load
// would drop it, so it is not written either.
Json object_records(const std::vector<Json>& list) {
    Json a = Json::array();
    for (const Json& e : list)
        if (e.is_object()) a.push_back(e);
    return a;
}

// The studio's marks on an own track, kept after its ten production fields.
template <class S, class V>
void track_marks(S& tr, V& v) {
    v("label", tr.label);
    v("label_own", tr.label_own);
    v("style", tr.style);
    v("key", tr.key);
    v("bpm", tr.bpm);
    v("energy", tr.energy);
    v("went_viral", tr.went_viral);
}

constexpr std::string_view kMerchFlag = "_merch_notified_";

Json write_player(const Player& p) {
    const bool rival = !p.is_human;
    Json d = Json::object();
    d["name"] = p.name;
    d["color"] = p.color;
    d["is_human"] = p.is_human;
    d["ai_profile"] = enc(p.ai_profile);
    d["money"] = p.money;
    d["monthly_costs"] = p.monthly_costs;
    d["total_earned"] = p.total_earned;
    d["skill_djing"] = p.skill_djing;
    d["skill_production"] = p.skill_production;
    d["skill_networking"] = p.skill_networking;
    d["skill_social"] = p.skill_social;
    d["skill_business"] = p.skill_business;
    d["reputation"] = p.reputation;
    d["fans_local"] = p.fans_local;
    d["fans_social"] = p.fans_social;
    d["fans_streaming"] = p.fans_streaming;
    d["fans_festival"] = p.fans_festival;
    d["fans_hardcore"] = p.fans_hardcore();
    d["fans_regular"] = p.fans_regular();
    d["fans_casual"] = p.fans_casual();
    d["dj_equipment"] = p.dj_equipment;
    d["prod_equipment"] = enc(p.prod_equipment);
    d["software"] = enc(p.software);
    d["has_technics"] = p.has_technics;
    d["stage"] = p.stage;
    d["gigs_played"] = p.gigs_played;
    d["gigs_this_month"] = p.gigs_this_month;
    d["best_venue"] = enc(p.best_venue);
    d["music_library"] = clean_entries(p.music_library, rival, true);
    d["has_agent"] = p.has_agent;
    d["agent_cut"] = p.agent_cut;
    d["pr_budget"] = p.pr_budget;
    d["burnout_risk"] = p.burnout_risk;
    d["is_burned_out"] = p.is_burned_out;
    d["burnout_weeks_left"] = p.burnout_weeks_left;
    d["weeks_played"] = p.weeks_played;
    d["week_plan"] = p.week_plan;
    d["press_mentions"] = last_n(p.press_mentions, 10);
    d["booking_offers"] = safe(enc(p.booking_offers));
    d["current_set"] = safe(object_records(p.current_set));
    const Json loans = safe(enc(p.loans));
    d["active_loans"] = loans;
    d["loans"] = loans;
    d["pending_remixes"] = safe(object_records(p.pending_remixes));
    d["achievements"] = enc(p.achievements);
    d["gig_history"] = safe(last_n(p.gig_history, 30));
    d["career_path"] = p.career_path;
    // A network without contacts is drawn afresh when first needed, as after a load.
    d["network"] = p.network && !p.network->npcs.empty() ? safe(p.network->to_dict()) : Json::object();
    d["skill_tree"] = safe(Json{{"skill_path", enc(p.skill_path)},
                                {"skill_tree_unlocked", enc(p.skill_tree_unlocked)}});
    d["skill_points_earned"] = p.skill_points_earned;
    d["skill_points_spent"] = p.skill_points_spent;
    d["skill_point_log"] = enc(p.skill_point_log);
    d["_prod_done_week"] = p._prod_done_week;
    d["city_rep"] = p.city_rep && !p.city_rep->reps.empty() ? p.city_rep->to_dict() : Json::object();
    d["finance_history"] = safe(enc(p.finance_history));
    d["planned_events"] = safe(enc(p.planned_events));
    d["_locked_week_plan"] = safe(enc(p._locked_week_plan));
    {
        Json mixtapes = Json::array();
        for (const Json& m : p.mixtapes)
            if (m.is_object()) mixtapes.push_back(clean_mixtape(m, rival));
        d["mixtapes"] = std::move(mixtapes);
    }
    {
        // The application keeps its mixtape, cleaned like the player's own.
        Json apps = Json::array();
        for (const Json& a : p.resident_applications) {
            if (!a.is_object()) continue;
            Json app = safe(a);
            auto m = a.find("mixtape");
            if (m != a.end()) app["mixtape"] = m->is_object() ? clean_mixtape(*m, rival) : Json(nullptr);
            apps.push_back(std::move(app));
        }
        d["resident_applications"] = std::move(apps);
    }
    d["resident_contracts"] = safe(enc(p.resident_contracts));
    d["distributor"] = enc(p.distributor);
    d["merch_unlocked"] = p.merch_unlocked;
    d["merch_income_weekly"] = p.merch_income_weekly;
    d["merch_items"] = enc(p.merch_items);
    d["home_city"] = p.home_city;
    d["second_homes"] = safe(enc(p.second_homes));
    d["label_demos"] = safe(object_records(p.label_demos));
    d["remix_offers"] = safe(enc(p.remix_offers));
    d["active_remix"] = safe(enc(p.active_remix));
    d["completed_remixes"] = safe(enc(p.completed_remixes));
    d["travel_plan"] = safe(enc(p.travel_plan));
    d["current_city"] = p.current_city;
    d["label_contract"] = p.label_contract ? p.label_contract->to_dict() : Json(nullptr);
    d["own_label"] = p.own_label ? p.own_label->to_dict() : Json(nullptr);
    {
        Json tracks = Json::array();
        for (const Track& tr : p.tracks) {
            Json td = tr.to_dict();
            rec::FieldWriter w(td);
            track_marks(tr, w);
            tracks.push_back(std::move(td));
        }
        d["tracks"] = std::move(tracks);
    }

    // What later versions of the game keep beyond the first format; appended,
    // so the older keys stay where they were.
    d["stream_cut"] = p.stream_cut;
    d["stream_cut_weeks"] = p.stream_cut_weeks;
    d["booking_lock"] = p.booking_lock;
    d["booking_lock_weeks"] = p.booking_lock_weeks;
    d["blacklisted_venues"] = enc(p.blacklisted_venues);
    d["venue_blacklist"] = enc(p.venue_blacklist);
    d["equipment_wear"] = enc(p.equipment_wear);
    d["fan_plateau_weeks_left"] = p.fan_plateau_weeks_left;
    d["burnout_survived"] = p.burnout_survived;
    for (int threshold : p._merch_notified) d[std::string(kMerchFlag) + std::to_string(threshold)] = true;
    d["endgame_achieved"] = enc(p.endgame_achieved);
    d["endgame_gig_fee_bonus"] = p.endgame_gig_fee_bonus;
    d["endgame_track_quality"] = p.endgame_track_quality;
    d["weekly_income_bonus"] = p.weekly_income_bonus;
    {
        Json sets = Json::object();
        for (const auto& [key, list] : p.booking_sets) sets[key] = clean_entries(list, rival, false);
        d["booking_sets"] = std::move(sets);
    }
    d["active_tour"] = enc(p.active_tour);
    return d;
}

Json save_record(const GameState& gs, const GameCalendar* calendar, const std::string& save_name,
                 Clock::time_point when) {
    Json d = Json::object();
    d["save_name"] = save_name;
    d["save_date"] = iso_local(when);
    d["current_week"] = gs.current_week;
    d["current_year"] = gs.current_year();
    d["current_player_idx"] = gs.current_player_idx;
    d["win_condition"] = gs.win_condition;
    d["difficulty"] = gs.difficulty;
    Json names = Json::array();
    for (const Player& p : gs.players) names.push_back(p.name);
    d["player_names"] = std::move(names);
    Json players = Json::array();
    for (const Player& p : gs.players) players.push_back(write_player(p));
    d["players"] = std::move(players);
    d["news_feed"] = last_n(gs.news_feed, 30);
    Json entries = Json::array();
    if (calendar)
        for (const CalendarEntry& e : calendar->entries) entries.push_back(safe(e.to_dict()));
    d["calendar_entries"] = std::move(entries);
    Json stats = Json::array();
    for (const StatSnapshot& s : gs.stat_history) stats.push_back(s.to_dict());
    d["stat_history"] = std::move(stats);
    Json chart = Json::array();
    if (gs.chart_system)
        for (const ChartEntry& e : gs.chart_system->entries) chart.push_back(e.to_dict());
    d["chart_entries"] = std::move(chart);
    return d;
}

// ---------------------------------------------------------------------------
// Loading

[[noreturn]] void refuse(const std::string& key, const TParams& params) {
    throw SaveLoadError(t(key, params));
}

[[noreturn]] void bad_field(const std::string& field) { refuse("save_err_field", {{"field", field}}); }

[[noreturn]] void bad_player_field(const std::string& field, const std::string& who) {
    refuse("save_err_player_field", {{"field", field}, {"player", who}});
}

// The key a field list names in its refusal ("missing or invalid field: owner").
std::string refused_key(const std::invalid_argument& e) {
    const std::string what = e.what();
    const size_t colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Empty in the loose sense an old save may use for "none": null, false, 0,
// "", [] or {}.
bool blank(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0.0;
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object()) return v.empty();
    return false;
}

const Json* member(const Json& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : &*it;
}

// Lists held as plain records: only objects are records. Taken out of the
// file's document rather than copied: a collection with its pictures runs
// to megabytes.
std::vector<Json> object_list(Json& d, const char* key) {
    std::vector<Json> out;
    auto it = d.find(key);
    if (it == d.end() || !it->is_array()) return out;
    out.reserve(it->size());
    for (Json& e : *it)
        if (e.is_object()) out.push_back(std::move(e));
    return out;
}

template <class C>
void keep_newest(C& list, size_t n) {
    if (list.size() > n) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - n));
}

std::vector<std::string> id_list(const Json& d, const char* key, const std::vector<std::string>& fallback) {
    const Json* v = member(d, key);
    if (!v) return fallback;
    // An old save kept a single id as plain text.
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        return s.empty() ? std::vector<std::string>{} : std::vector<std::string>{s};
    }
    std::vector<std::string> out = fallback;
    rec::Codec<std::vector<std::string>>::read(*v, out);
    return out;
}

void burned_out_plan(Player& p) {
    WeekPlan plan = p.week_plan.is_object() ? p.week_plan : Json::object();
    for (auto& hours : plan) hours = 0;
    for (const char* activity : {"djing", "production", "networking", "social", "business"})
        if (!plan.contains(activity)) plan[activity] = 0;
    plan["rest"] = HOURS_PER_WEEK;
    p.week_plan = std::move(plan);
}

struct ReadPlayer {
    Player player;
    std::set<std::string> resident_clubs;  // for a rival's controller
};

ReadPlayer read_player(Json& d, size_t index) {
    const std::string who = [&] {
        const Json* n = member(d, "name");
        return n && n->is_string() ? n->get<std::string>() : "#" + std::to_string(index + 1);
    }();
    if (!d.is_object()) bad_player_field("name", who);

    // Who the player is: without these the record is no player.
    std::string name, color;
    bool is_human = true;
    rec::FieldReader identity(d);
    try {
        identity.required("name", name);
        identity.required("color", color);
        identity.required("is_human", is_human);
    } catch (const std::invalid_argument& e) {
        bad_player_field(refused_key(e), who);
    }
    std::optional<std::string> ai_profile;
    identity("ai_profile", ai_profile);

    ReadPlayer out{Player(name, color, is_human, ai_profile), {}};
    Player& p = out.player;
    rec::FieldReader v(d);

    v("money", p.money);
    v("monthly_costs", p.monthly_costs);
    v("total_earned", p.total_earned);
    v("skill_djing", p.skill_djing);
    v("skill_production", p.skill_production);
    v("skill_networking", p.skill_networking);
    v("skill_social", p.skill_social);
    v("skill_business", p.skill_business);
    v("reputation", p.reputation);
    v("fans_local", rec::non_negative(p.fans_local));
    v("fans_social", rec::non_negative(p.fans_social));
    v("fans_streaming", rec::non_negative(p.fans_streaming));
    v("fans_festival", rec::non_negative(p.fans_festival));
    v("dj_equipment", p.dj_equipment);
    p.prod_equipment = id_list(d, "prod_equipment", p.prod_equipment);
    p.software = id_list(d, "software", p.software);
    v("has_technics", p.has_technics);
    v("stage", rec::non_negative(p.stage));
    // A stage beyond the table counts as wrong like any other.
    if (p.stage >= static_cast<int>(STAGES.size())) p.stage = 0;
    v("gigs_played", rec::non_negative(p.gigs_played));
    v("gigs_this_month", rec::non_negative(p.gigs_this_month));
    v("best_venue", p.best_venue);
    p.music_library = object_list(d, "music_library");
    v("has_agent", p.has_agent);
    v("agent_cut", p.agent_cut);
    v("pr_budget", p.pr_budget);
    v("burnout_risk", p.burnout_risk);
    v("is_burned_out", p.is_burned_out);
    v("burnout_weeks_left", rec::non_negative(p.burnout_weeks_left));
    v("weeks_played", rec::non_negative(p.weeks_played));
    if (const Json* plan = member(d, "week_plan"); plan && plan->is_object()) p.week_plan = *plan;
    v("press_mentions", p.press_mentions);
    keep_newest(p.press_mentions, 20);
    v("booking_offers", p.booking_offers);
    p.current_set = object_list(d, "current_set");
    std::vector<ActiveLoan> active_loans;
    v("active_loans", active_loans);
    p.pending_remixes = object_list(d, "pending_remixes");
    v("gig_history", p.gig_history);
    keep_newest(p.gig_history, 50);
    if (const Json* c = member(d, "career_path")) p.career_path = *c;
    v("_prod_done_week", p._prod_done_week);
    v("distributor", p.distributor);
    p.label_demos = object_list(d, "label_demos");
    v("travel_plan", p.travel_plan);
    v("current_city", p.current_city);
    v("home_city", p.home_city);
    v("second_homes", p.second_homes);
    v("loans", p.loans);
    v("achievements", p.achievements);

    if (const Json* label = member(d, "own_label"); label && !blank(*label)) {
        if (!label->is_object()) bad_player_field("own_label", who);
        p.own_label = OwnLabel::from_dict(*label);
    }
    if (const Json* contract = member(d, "label_contract"); contract && contract->is_object() && !contract->empty())
        p.label_contract = LabelContract::from_dict(*contract);

    v("remix_offers", p.remix_offers);
    v("active_remix", p.active_remix);
    v("completed_remixes", p.completed_remixes);

    for (Json& e : p.music_library) fill_loaded_entry(e);

    p.mixtapes = object_list(d, "mixtapes");
    p.resident_applications = object_list(d, "resident_applications");
    v("resident_contracts", p.resident_contracts);
    v("merch_unlocked", p.merch_unlocked);
    v("merch_income_weekly", p.merch_income_weekly);
    v("merch_items", p.merch_items);

    // Segments an older save lacks come from the fans it has.
    {
        const double total = static_cast<double>(p.total_fans());
        long long hardcore = std::max(10LL, trunc_toward_zero(total * 0.05));
        long long regular = std::max(30LL, trunc_toward_zero(total * 0.3));
        v("fans_hardcore", rec::non_negative(hardcore));
        v("fans_regular", rec::non_negative(regular));
        long long casual = std::max(0LL, p.total_fans() - hardcore - regular);
        v("fans_casual", rec::non_negative(casual));
        p.set_fans_hardcore(static_cast<double>(hardcore));
        p.set_fans_regular(static_cast<double>(regular));
        p.set_fans_casual(static_cast<double>(casual));
    }

    if (!p.is_human)
        for (const ResidentContract& c : p.resident_contracts) out.resident_clubs.insert(c.club_id);

    if (const Json* reps = member(d, "city_rep"); reps && reps->is_object() && !reps->empty()) {
        CityReputation city;
        if (rec::Codec<CityReputation>::read(*reps, city)) p.city_rep = std::move(city);
    }

    if (const Json* net = member(d, "network"); net && net->is_object()) {
        NetworkSystem saved;
        rec::FieldReader r(*net);
        r("npcs", saved.npcs);
        if (!saved.npcs.empty()) {
            redraw_contact_details(saved);
            p.network = std::move(saved);
        }
    }

    if (const Json* tree = member(d, "skill_tree"); tree && tree->is_object()) {
        std::optional<std::string> path;
        rec::FieldReader r(*tree);
        r("skill_path", path);
        if (path && !path->empty()) p.skill_path = path;
        r("skill_tree_unlocked", p.skill_tree_unlocked);
    }
    v("skill_points_earned", rec::non_negative(p.skill_points_earned));
    v("skill_points_spent", rec::non_negative(p.skill_points_spent));
    v("skill_point_log", p.skill_point_log);
    keep_newest(p.skill_point_log, 20);

    v("finance_history", p.finance_history);
    keep_newest(p.finance_history, 260);

    // One broken event costs the list, not the game.
    if (const Json* events = member(d, "planned_events"); events && events->is_array()) {
        if (std::all_of(events->begin(), events->end(), [](const Json& e) { return e.is_object(); }))
            for (const Json& e : *events) p.planned_events.push_back(PlannedEvent::from_dict(e));
    }

    if (p.loans.empty() && !active_loans.empty()) p.loans = std::move(active_loans);

    if (const Json* locked = member(d, "_locked_week_plan"); locked && locked->is_object() && !locked->empty())
        p._locked_week_plan = *locked;

    // The human's burnout forces rest; a rival keeps its plan and rests by its own rules.
    if (p.is_burned_out && p.is_human) burned_out_plan(p);

    if (const Json* tracks = member(d, "tracks"); tracks && tracks->is_array()) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const Json& td = (*tracks)[i];
            try {
                Track tr = Track::from_dict(td);
                rec::FieldReader marks(td);
                track_marks(tr, marks);
                p.tracks.push_back(std::move(tr));
            } catch (const std::invalid_argument& e) {
                bad_player_field("tracks[" + std::to_string(i) + "]." + refused_key(e), who);
            }
        }
    }

    v("stream_cut", p.stream_cut);
    v("stream_cut_weeks", rec::non_negative(p.stream_cut_weeks));
    v("booking_lock", p.booking_lock);
    v("booking_lock_weeks", rec::non_negative(p.booking_lock_weeks));
    v("blacklisted_venues", p.blacklisted_venues);
    v("venue_blacklist", p.venue_blacklist);
    v("equipment_wear", p.equipment_wear);
    v("fan_plateau_weeks_left", rec::non_negative(p.fan_plateau_weeks_left));
    v("burnout_survived", p.burnout_survived);
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() <= kMerchFlag.size() || key.compare(0, kMerchFlag.size(), kMerchFlag) != 0) continue;
        const std::string digits = key.substr(kMerchFlag.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        if (it.value().is_boolean() && it.value().get<bool>()) p._merch_notified.insert(std::stoi(digits));
    }
    v("endgame_achieved", p.endgame_achieved);
    v("endgame_gig_fee_bonus", p.endgame_gig_fee_bonus);
    v("endgame_track_quality", p.endgame_track_quality);
    v("weekly_income_bonus", p.weekly_income_bonus);
    if (auto sets = d.find("booking_sets"); sets != d.end() && sets->is_object()) {
        for (auto it = sets->begin(); it != sets->end(); ++it) {
            if (!it.value().is_array()) continue;
            std::vector<LibraryTrack>& list = p.booking_sets[it.key()];
            for (Json& e : it.value())
                if (e.is_object()) list.push_back(std::move(e));
        }
    }
    v("active_tour", p.active_tour);

    // Gig milestones up to the count as it stands count as paid.
    p._skill_milestone_gigs.reset();
    return out;
}

// Every fault that refuses a load, found before anything is built: a
// refused load draws nothing and leaves the balance values as they were.
// The faults are looked for in the order the load reads the file.
void check_loadable(const Json& data) {
    const Json* week = member(data, "current_week");
    const std::optional<long long> w = week ? rec::whole_within(*week, rec::kIntFieldLimit) : std::nullopt;
    if (!w || *w < 1) bad_field("current_week");

    const Json* players = member(data, "players");
    if (!players || !players->is_array()) bad_field("players");
    if (players->empty()) refuse("save_err_no_human", {});
    std::set<std::string> names;
    for (size_t i = 0; i < players->size(); ++i) {
        const Json& d = (*players)[i];
        const Json* n = member(d, "name");
        const std::string who = d.is_object() && n && n->is_string() ? n->get<std::string>()
                                                                    : "#" + std::to_string(i + 1);
        std::string name, color;
        bool is_human = false;
        try {
            rec::FieldReader identity(d);
            identity.required("name", name);
            identity.required("color", color);
            identity.required("is_human", is_human);
        } catch (const std::invalid_argument& e) {
            bad_player_field(refused_key(e), who);
        }
        if (i == 0 && !is_human) refuse("save_err_no_human", {});
        if (!names.insert(name).second) refuse("save_err_duplicate_name", {{"player", name}});
        if (const Json* label = member(d, "own_label"); label && !blank(*label) && !label->is_object())
            bad_player_field("own_label", who);
        if (const Json* tracks = member(d, "tracks"); tracks && tracks->is_array()) {
            for (size_t k = 0; k < tracks->size(); ++k) {
                try {
                    (void)Track::from_dict((*tracks)[k]);
                } catch (const std::invalid_argument& e) {
                    bad_player_field("tracks[" + std::to_string(k) + "]." + refused_key(e), who);
                }
            }
        }
    }

    if (const Json* entries = member(data, "calendar_entries"); entries && entries->is_array()) {
        for (size_t i = 0; i < entries->size(); ++i) {
            int week_in_year = 0;
            std::string type, title;
            try {
                rec::FieldReader r((*entries)[i]);
                r.required("week", week_in_year);
                r.required("type", type);
                r.required("title", title);
            } catch (const std::invalid_argument& e) {
                bad_field("calendar_entries[" + std::to_string(i) + "]." + refused_key(e));
            }
        }
    }
}

void report(const LoadProgress& progress, int percent, const std::string& text) {
    if (progress) progress(percent, text);
}

std::string file_label(const fs::path& path) { return path.filename().string(); }

Json read_save_file(const fs::path& path) {
    // Only a regular file of a save's size is read at all: a FIFO would
    // block, a device read without end, and a huge file become a tree many
    // times its size before any check.
    std::string text;
    switch (read_regular_file(path, kMaxSaveBytes, text)) {
        case FileRead::ok: break;
        case FileRead::too_large:
            log_tagged("Savegame", too_large_message(path, kMaxSaveBytes));
            refuse("save_err_too_large", {{"file", file_label(path)}, {"limit", static_cast<long long>(kMaxSaveBytes >> 20)}});
        default: refuse("save_err_unreadable", {{"file", file_label(path)}});
    }
    std::optional<Json> doc = parse_save_text(text);
    if (!doc) {
        if (!json_depth_within_limit(text))
            refuse("save_err_too_deep", {{"file", file_label(path)}, {"limit", static_cast<long long>(kMaxJsonDepth)}});
        refuse("save_err_not_json", {{"file", file_label(path)}});
    }
    if (!doc->is_object()) refuse("save_err_not_a_save", {{"file", file_label(path)}});
    return std::move(*doc);
}

}  // namespace

// ---------------------------------------------------------------------------

fs::path save_dir() { return home_dir() / ".tonvelar_saves"; }

bool is_reserved_save_file(const fs::path& file) { return file.filename() == "language.json"; }

void ensure_save_dir() {
    const fs::path dir = save_dir();
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return;
    fs::create_directory(dir);
}

std::string clean_save_name(const std::string& save_name) {
    std::string cleaned = cleaned_or_empty(save_name);
    return cleaned.empty() ? default_save_name(now()) : cleaned;
}

void set_save_clock_for_testing(std::function<Clock::time_point()> clock) {
    std::lock_guard lock(g_clock_mutex);
    g_clock = std::move(clock);
}

fs::path save_game(const GameState& gs, const GameCalendar* calendar, const std::string& save_name,
                   SaveKind kind) {
    ensure_save_dir();
    const fs::path dir = save_dir();
    const Clock::time_point when = now();

    std::string name;
    fs::path file;
    if (kind == SaveKind::autosave) {
        char slot[32];
        std::snprintf(slot, sizeof slot, "AUTOSAVE_%02lld", floor_mod(gs.current_week - 1, 10));
        name = slot;
        file = dir / (name + ".json");
        remove_old_autosaves(dir);
    } else {
        name = cleaned_or_empty(save_name);
        if (name.empty()) name = default_save_name(when);
        // A typed name never lands on a slot file, nor on another save.
        file = dir / (name + ".json");
        if (ascii_prefix_ci(name, "AUTOSAVE") || name_taken(file) || is_reserved_save_file(file)) {
            const std::string stamped = name + "_" + format_local(when, "%H%M%S");
            file = dir / (stamped + ".json");
            for (int n = 2; name_taken(file); ++n) file = dir / (stamped + "_" + std::to_string(n) + ".json");
        }
    }

    remove_dead_temporaries(dir);
    write_file_atomic(file, dump_save_text(save_record(gs, calendar, name, when)));
    return file;
}

LoadedGame load_game(const fs::path& path, const LoadProgress& progress) {
    report(progress, 5, t("loading_save_file"));
    Json data = read_save_file(path);
    check_loadable(data);

    LoadedGame out{GameState(), GameCalendar()};
    GameState& gs = out.game;
    gs.current_week = static_cast<int>(*rec::whole_within(data.at("current_week"), rec::kIntFieldLimit));
    rec::FieldReader top(data);
    int player_idx = 0;
    top("current_player_idx", player_idx);
    top("win_condition", gs.win_condition);
    top("difficulty", gs.difficulty);
    {
        std::vector<NewsEntry> news;
        top("news_feed", news);
        keep_newest(news, 100);
        gs.news_feed.assign(news.begin(), news.end());
        std::vector<StatSnapshot> stats;
        top("stat_history", stats);
        keep_newest(stats, 500);
        gs.stat_history.assign(stats.begin(), stats.end());
    }

    report(progress, 20, t("loading_charts"));
    if (const Json* chart = member(data, "chart_entries")) {
        if (!gs.chart_system) gs.chart_system.emplace();
        if (!chart->is_array()) {
            log_tagged("Savegame", "Chart-Restore: chart_entries is not a list");
        } else if (!std::all_of(chart->begin(), chart->end(), [](const Json& e) { return e.is_object(); })) {
            log_tagged("Savegame", "Chart-Restore: a chart entry is not an object");
        } else {
            std::vector<ChartEntry> entries;
            entries.reserve(chart->size());
            for (const Json& e : *chart) entries.push_back(ChartEntry::from_dict(e));
            gs.chart_system->entries = std::move(entries);
            gs.chart_system->_library_loaded = true;
        }
    }

    gs.phase = "playing";

    report(progress, 35, t("loading_market"));
    gs.market = reset_market();

    Json& players = data["players"];
    const size_t n = players.size();
    for (size_t i = 0; i < n; ++i) {
        Json& pd = players[i];
        const std::string shown = pd.is_object() && member(pd, "name") && member(pd, "name")->is_string()
                                      ? member(pd, "name")->get<std::string>()
                                      : std::string("?");
        report(progress, 45 + static_cast<int>(trunc_toward_zero(static_cast<double>(i) / static_cast<double>(n) * 40)),
               t("loading_player_data", {{"name", shown}}));
        ReadPlayer rp = read_player(pd, i);
        gs.players.push_back(std::move(rp.player));
        Player& p = gs.players.back();
        if (!p.is_human && p.ai_profile) {
            p._resident_applied_ids = std::move(rp.resident_clubs);
            gs.ai_controllers.emplace(p.name, AIPlayer(gs.players.size() - 1, *p.ai_profile));
        }
    }
    if (player_idx < 0 || static_cast<size_t>(player_idx) >= gs.players.size()) player_idx = 0;
    gs.current_player_idx = player_idx;

    // The saved difficulty's rules; everyone's money stays as saved.
    const DifficultyProfile& profile = apply_difficulty_profile(gs.difficulty);
    for (Player& p : gs.players) {
        if (!p.is_human) continue;
        p._difficulty = gs.difficulty;
        p._difficulty_label = profile.label_name;
    }

    report(progress, 90, t("loading_calendar"));
    out.calendar.entries.clear();
    if (const Json* entries = member(data, "calendar_entries"); entries && entries->is_array()) {
        for (const Json& e : *entries) out.calendar.entries.push_back(CalendarEntry::from_dict(e));
    }

    report(progress, 100, t("loading_done"));
    return out;
}

}  // namespace tv
