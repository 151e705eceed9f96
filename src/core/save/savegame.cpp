#include "core/save/savegame.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/base/console.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/field_list.hpp"
#include "core/base/lang.hpp"
#include "core/base/md5.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/stages.hpp"
#include "core/economy/balance.hpp"
#include "core/economy/market.hpp"
#include "core/growth/network.hpp"
#include "core/player/collection_entry.hpp"
#include "core/player/player_forms.hpp"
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
    // Leading dots go as well: "../x" would otherwise be the hidden file ".._x.json".
    const size_t b = out.find_first_not_of(U" .");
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
    auto it = e.find(std::string_view("style"));
    const std::string style = it == e.end() ? std::string("Techno") : it->is_string() ? it->get<std::string>() : "";
    for (const StyleFill& row : kStyleFill)
        if (row.style == style) return row;
    return {"", 125, 145, 0.65};
}

// Fills what an older or edited save left out of a collection entry. The
// draws come in this order for every entry: tempo, energy, hype, price.
void fill_loaded_entry(Json& e) {
    const StyleFill fill = style_fill(e);
    if (!entry_number_usable(e, "bpm")) e["bpm"] = round_half_even(rng().uniform(fill.bpm_lo, fill.bpm_hi), 1);
    if (!entry_number_usable(e, "energy")) {
        auto h = e.find("hype");
        const double hype = h != e.end() && h->is_number() ? h->get<double>() : 0.5;
        const double energy = std::min(1.0, fill.energy + hype * 0.2 + rng().uniform(-0.1, 0.1));
        e["energy"] = round_half_even(energy, 2);
    }
    if (!entry_number_usable(e, "week_bought")) e["week_bought"] = 1;
    if (!entry_number_usable(e, "hype")) e["hype"] = round_half_even(rng().uniform(0.4, 0.8), 2);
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
// below a player's field, or below a calendar entry, is written as null.
constexpr int kHeldDepth = 10;

template <class List, class Each>
void write_list(rec::TextOut at, const List& list, std::size_t from, Each&& each) {
    rec::ContainerText a(at, '[', ']');
    for (std::size_t i = from; i < list.size(); ++i) each(a.next(), list[i]);
    a.close();
}

const auto plain = [](rec::TextOut at, const auto& v) { rec::write_text_value(at, v); };

// The save's text, written straight from the game: no tree of it is built.
// With a spill it goes to the file piece by piece as it is made; without, it
// is made whole in `out`.
void save_text(std::string& out, TextSpill* spill, const GameState& gs, const GameCalendar* calendar,
               const std::string& save_name, Clock::time_point when) {
    // A save is about as long as the last one.
    thread_local std::size_t last_size = 1 << 16;
    if (!spill) out.reserve(last_size + last_size / 8);
    rec::TextOut top{out, 0, 0, std::numeric_limits<int>::max(), spill};
    rec::ContainerText d(top, '{', '}');
    const auto field = [&](const char* key, const auto& value) { plain(d.key(key), value); };
    field("save_name", save_name);
    field("save_date", iso_local(when));
    field("current_week", gs.current_week);
    field("current_year", gs.current_year());
    field("current_player_idx", gs.current_player_idx);
    field("win_condition", gs.win_condition);
    field("difficulty", gs.difficulty);
    if (!gs.career_id.empty()) field("career_id", gs.career_id);
    write_list(d.key("player_names"), gs.players, 0, [](rec::TextOut at, const Player& p) { plain(at, p.name); });
    write_list(d.key("players"), gs.players, 0, [](rec::TextOut at, const Player& p) {
        // The depth counts from each field of the player.
        at.depth = -1;
        at.depth_limit = kHeldDepth;
        p.write_text(at);
    });
    write_list(d.key("news_feed"), gs.news_feed, gs.news_feed.size() > 30 ? gs.news_feed.size() - 30 : 0, plain);
    static const std::vector<CalendarEntry> no_entries;
    write_list(d.key("calendar_entries"), calendar ? calendar->entries : no_entries, 0,
               [](rec::TextOut at, const CalendarEntry& e) {
                   at.depth = 0;
                   at.depth_limit = kHeldDepth;
                   e.write_text(at);
               });
    write_list(d.key("stat_history"), gs.stat_history, 0, plain);
    static const std::vector<ChartEntry> no_chart;
    write_list(d.key("chart_entries"), gs.chart_system ? gs.chart_system->entries : no_chart, 0, plain);
    if (gs.market) plain(d.key("market"), market_to_dict(*gs.market));
    d.close();
    if (!spill) last_size = out.size();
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

const Json* member(const Json& d, const char* key) {
    auto it = d.find(std::string_view(key));
    return it == d.end() ? nullptr : &*it;
}

template <class C>
void keep_newest(C& list, size_t n) {
    if (list.size() > n) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - n));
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

// The player's field list, then what a load settles beyond it. The
// collection, most of a late save, is moved out of the read file, not copied.
ReadPlayer read_player(Json& d, size_t index) {
    const std::string who = [&] {
        const Json* n = member(d, "name");
        return n && n->is_string() ? n->get<std::string>() : "#" + std::to_string(index + 1);
    }();
    if (!d.is_object()) bad_player_field("name", who);

    ReadPlayer out;
    Json library;
    if (auto it = d.find("music_library"); it != d.end() && it->is_array()) {
        library = std::move(*it);
        // The field list still sees a list, and reads it as empty.
        *it = Json::array();
    }
    try {
        out.player = Player::from_dict(d);
    } catch (const std::invalid_argument& e) {
        bad_player_field(refused_key(e), who);
    }
    Player& p = out.player;
    if (library.is_array()) {
        p.music_library.reserve(library.size());
        for (Json& e : library)
            if (e.is_object()) p.music_library.push_back(std::move(e));
    }

    // A stage beyond the table counts as wrong like any other.
    if (p.stage >= static_cast<int>(STAGES.size())) p.stage = 0;
    // The draws: the collection's missing values first, then the contacts' details.
    for (Json& e : p.music_library) fill_loaded_entry(e);
    if (p.network) redraw_contact_details(*p.network);
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() <= kMerchNotifiedPrefix.size() || key.compare(0, kMerchNotifiedPrefix.size(), kMerchNotifiedPrefix) != 0)
            continue;
        const std::string digits = key.substr(kMerchNotifiedPrefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        if (it.value().is_boolean() && it.value().get<bool>()) p._merch_notified.insert(std::stoi(digits));
    }
    if (!p.is_human)
        for (const ResidentContract& c : p.resident_contracts) out.resident_clubs.insert(c.club_id);
    // The human's burnout forces rest; a rival keeps its plan and rests by its own rules.
    if (p.is_burned_out && p.is_human) burned_out_plan(p);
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
        if (const Json* label = member(d, "own_label"); label && !rec::player_form::is_blank(*label) && !label->is_object())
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

// A save from before careers had ids: the id comes from what stays the same
// through a whole career (the players' names and profiles, the difficulty
// and the win condition), so every save of that career, loaded any number
// of times, names the same one.
std::string legacy_career_id(const GameState& gs) {
    std::string basis = gs.difficulty + "\n" + gs.win_condition;
    for (const Player& p : gs.players) basis += "\n" + p.name + "\n" + p.ai_profile.value_or("");
    return "l" + md5_hex(basis).substr(0, 11);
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

std::string autosave_file_name(const std::string& career_id, int week) {
    char slot[16];
    std::snprintf(slot, sizeof slot, "%02lld", floor_mod(week - 1, 10));
    // Each career fills ten slot files of its own; a game never set up (no
    // id) keeps the shared ones.
    if (valid_career_id(career_id)) return "AUTOSAVE_" + career_id + "_" + slot + ".json";
    return std::string("AUTOSAVE_") + slot + ".json";
}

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

namespace {

// Where a save goes, settled on the caller's thread.
struct SavePlace {
    fs::path file;
    std::string name;
    Clock::time_point when;
};

SavePlace place_save(const GameState& gs, const std::string& save_name, SaveKind kind) {
    ensure_save_dir();
    const fs::path dir = save_dir();
    const Clock::time_point when = now();

    std::string name;
    fs::path file;
    if (kind == SaveKind::autosave) {
        char slot[32];
        std::snprintf(slot, sizeof slot, "AUTOSAVE_%02lld", floor_mod(gs.current_week - 1, 10));
        name = slot;
        file = dir / autosave_file_name(gs.career_id, gs.current_week);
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
    return {file, name, when};
}

void clear_folder_before_write(const fs::path& dir, SaveKind kind) {
    if (kind == SaveKind::autosave) remove_old_autosaves(dir);
    remove_dead_temporaries(dir);
}

}  // namespace

fs::path save_game(const GameState& gs, const GameCalendar* calendar, const std::string& save_name,
                   SaveKind kind) {
    // An autosave still on its way lands first: the name checks below see it.
    wait_for_file_writes();
    const SavePlace place = place_save(gs, save_name, kind);
    clear_folder_before_write(place.file.parent_path(), kind);
    // Written while it is made: a late game's save is megabytes, and copying
    // them into the file takes about as long as making them.
    write_file_atomic_streamed(place.file, [&](std::string& text, TextSpill& spill) {
        save_text(text, &spill, gs, calendar, place.name, place.when);
    });
    return place.file;
}

void autosave_game(const GameState& gs, std::function<void(const std::string&)> failed) {
    wait_for_file_writes();
    SavePlace place = place_save(gs, "", SaveKind::autosave);
    // The game goes on while the file is written: its text is made here, whole.
    std::string text;
    save_text(text, nullptr, gs, nullptr, place.name, place.when);
    const fs::path dir = place.file.parent_path();
    write_file_later(std::move(place.file), std::move(text),
                     [dir] { clear_folder_before_write(dir, SaveKind::autosave); }, std::move(failed));
}

LoadedGame load_game(const fs::path& path, const LoadProgress& progress) {
    wait_for_file_writes();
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
    std::string saved_career;
    top("career_id", saved_career);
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
    // The market goes on as saved; a save without one (or with one the game
    // cannot read) gets a fresh market, drawn here as it always was.
    if (const Json* saved = member(data, "market"))
        if (std::optional<MarketSystem> market = market_from_dict(*saved)) gs.market = restore_market(std::move(*market));
    if (!gs.market) gs.market = reset_market();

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
    gs.career_id = valid_career_id(saved_career) ? saved_career : legacy_career_id(gs);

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
