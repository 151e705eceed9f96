/*
 * Builds and runs the shared game state. The constructor loads the random-event table, and
 * setup_players fills a new game in a fixed order: market, chart, humans, then rivals, with
 * progress reported along the way. add_news appends to a feed capped at 100 lines. Week arithmetic
 * maps the absolute week counter onto years of WEEKS_PER_YEAR weeks, and season_key_of_week maps
 * it onto twelve four-week months. Free helpers make career ids from system entropy and booking
 * ids from the game's generator.
 */
#include "core/game/game_state.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "core/base/console.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/content/names.hpp"
#include "core/content/palette.hpp"
#include "core/content/random_events.hpp"
#include "core/economy/balance.hpp"
#include "core/growth/network.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

namespace {

// The length at which add_news starts dropping the oldest lines.
constexpr std::size_t kMaxNews = 100;

// The event table as first read in this run: what a later failed read falls
// back on.
std::vector<Json> read_random_events() {
    // Shared by every GameState in the process. Only the first successful read is kept; later
    // successful reads are returned but do not replace it.
    static std::optional<std::vector<Json>> first_read;
    try {
        std::vector<Json> events = get_random_events();
        if (!first_read) first_read = events;
        return events;
    } catch (const std::exception&) {
        // When no read has ever succeeded, the built-in RANDOM_EVENTS table is used.
        return first_read ? *first_read : RANDOM_EVENTS();
    }
}

// Whether the catalogue holds any track: its `entries` (else `tracks`), or
// a bare list.
bool has_tracks(const Json& catalog) {
    // The pointer starts at the document itself, so a bare array is read as the list. A value that
    // is not an array, or is an empty list, counts as no tracks.
    const Json* list = &catalog;
    if (catalog.is_object()) {
        auto it = catalog.find("entries");
        if (it == catalog.end()) it = catalog.find("tracks");
        if (it == catalog.end()) return false;
        list = &*it;
    }
    return list->is_array() && !list->empty();
}

// The catalogue as the chart reads it: its track list cut to the hundred
// tracks the chart takes, read from the shared index without their covers.
std::optional<Json> read_catalogue() {
    const std::shared_ptr<const CatalogIndex> index = catalog_index();
    // Without an index, setup keeps the empty chart it has just made.
    if (!index) return std::nullopt;
    return index->document(CHART_LIBRARY_TRACKS);
}

// Rival i takes profile i % 4; rivals 0 and 3 both get "networker".
const std::string kRivalProfiles[] = {"networker", "producer", "grinder", "networker"};

}  // namespace

Json NewsEntry::to_dict() const { return rec::write_fields(*this); }

NewsEntry NewsEntry::from_dict(const Json& d) {
    // A plain string fills only text; every other field keeps its default.
    if (d.is_string()) {
        NewsEntry e;
        e.text = d.get<std::string>();
        return e;
    }
    return rec::read_fields<NewsEntry>(d);
}

GameState::GameState() : random_events(read_random_events()) {}

Player* GameState::current_player() {
    // A negative or out-of-range index gives nullptr rather than throwing.
    if (current_player_idx < 0 || static_cast<std::size_t>(current_player_idx) >= players.size())
        return nullptr;
    return &players[static_cast<std::size_t>(current_player_idx)];
}

const Player* GameState::current_player() const {
    // The non-const overload changes nothing, so calling it from the const one is harmless.
    return const_cast<GameState*>(this)->current_player();
}

int GameState::current_year() const {
    // Weeks 1 to WEEKS_PER_YEAR are year 1. Week WEEKS_PER_YEAR + 1 starts year 2, and
    // current_week_in_year gives it 1.
    return static_cast<int>(floor_div(current_week - 1, WEEKS_PER_YEAR)) + 1;
}

int GameState::current_week_in_year() const {
    return static_cast<int>(floor_mod(current_week - 1, WEEKS_PER_YEAR)) + 1;
}

const Player* GameState::winner_player() const {
    // Gives nullptr when no winner is set or the stored index lies outside players.
    if (!winner || *winner >= players.size()) return nullptr;
    return &players[*winner];
}

void GameState::add_news(const std::string& text, const Player* player, const std::string& news_type,
                         const std::optional<std::string>& text_key, const Json& text_params) {
    NewsEntry e;
    e.week = current_week;
    char week_str[16];
    // Pads to three digits: week 7 gives "W007", and weeks above 999 simply get wider.
    std::snprintf(week_str, sizeof week_str, "W%03d", current_week);
    e.week_str = week_str;
    e.text = text;
    e.text_key = text_key;
    // Only object params replace the default empty object; the default null Json leaves it as is.
    if (text_params.is_object()) e.text_params = text_params;
    if (player) {
        e.player = player->name;
        e.player_color = player->color;
    }
    e.type = news_type;
    news_feed.push_back(std::move(e));
    while (news_feed.size() > kMaxNews) news_feed.pop_front();
}

void GameState::add_news(const TextParts& text, const Player* player, const std::string& news_type) {
    // The parts are stored under "parts" with the key "news_parts", so a reader can rebuild the
    // line in the language of the day.
    add_news(text.text(), player, news_type, std::string("news_parts"), Json{{"parts", text.json()}});
}

NewsSink GameState::news_sink() {
    // The sink captures this, so it must not be called after this GameState is gone.
    return [this](const std::string& text, const Player* player, const std::string& type,
                  const std::string& key, const Json& params) {
        add_news(text, player, type, key.empty() ? std::nullopt : std::optional<std::string>(key),
                 params);
    };
}

void GameState::setup_players(const std::vector<std::string>& human_names, int rivals,
                              const std::string& difficulty_, const SetupProgress& progress) {
    if (human_names.empty()) throw std::invalid_argument("a new game needs a human player");
    if (rivals < 0 || rivals > 3) throw std::invalid_argument("a game has 0 to 3 rivals");
    // Every rival needs a name of its own from the list; the draw below
    // would never end otherwise.
    const auto& names = AI_NAMES();
    const auto free_names = std::count_if(names.begin(), names.end(), [&](const std::string& n) {
        return std::find(human_names.begin(), human_names.end(), n) == human_names.end();
    });
    // Counts only the names no human uses, so the redraw loop below can always find a free one.
    // All checks run before any field changes.
    if (free_names < rivals) throw std::invalid_argument("not enough rival names left");

    auto report = [&](int percent, const std::string& text) {
        // With an empty progress callback, reporting does nothing.
        if (progress) progress(percent, text);
    };

    // From here the old game is discarded. difficulty is set first because apply_difficulty reads
    // it for each human.
    difficulty = difficulty_;
    career_id = new_career_id();
    players.clear();
    ai_controllers.clear();

    report(5, t("loading_market"));
    market = reset_market();

    report(15, t("loading_charts"));
    // Starts from an empty chart, which is filled only when the catalogue holds tracks.
    chart_system.emplace();

    report(20, t("loading_library"));
    try {
        const std::optional<Json> catalog = read_catalogue();
        if (catalog && has_tracks(*catalog)) {
            report(30, t("loading_library_tracks"));
            chart_system->build_from_library(*catalog, 2024);
        }
    } catch (const std::exception& e) {
        log_tagged("ChartSystem", std::string("Library-Load: ") + e.what());
        // A failed build leaves a fresh empty chart rather than a partly filled one, and setup
        // goes on.
        chart_system.emplace();
    }

    report(45, t("loading_player"));
    for (std::size_t i = 0; i < human_names.size(); ++i) {
        // Colours cycle through the four palette entries by index.
        Player& p = players.emplace_back(human_names[i], std::string(PLAYER_COLORS[i % 4]), true);
        apply_balance_to_player(p);
        apply_difficulty(p, difficulty);
        init_network_for_player(p);
    }

    const std::size_t humans = human_names.size();
    for (int i = 0; i < rivals; ++i) {
        // The loading line names a rival of its own draw, shown or not, so a
        // seed gives the same game with and without a progress display.
        const std::string shown = rng().choice(names);
        // Spreads the rivals over 55 to 90 percent. Example: with 3 rivals the reports are 55, 66
        // and 78.
        report(55 + static_cast<int>(static_cast<double>(i) / std::max(1, rivals) * 35),
               t("loading_ai", {{"name", shown}}));

        std::string name;
        // Draws again until no player, human or rival, has the name.
        do {
            name = rng().choice(names);
        } while (std::any_of(players.begin(), players.end(),
                             [&](const Player& p) { return p.name == name; }));

        const std::string& profile = kRivalProfiles[i % 4];
        Player& rival = players.emplace_back(
            name, std::string(PLAYER_COLORS[(humans + static_cast<std::size_t>(i)) % 4]), false, profile);
        apply_balance_to_player(rival);
        // For rivals only, hardcore overwrites the money and skill set by apply_balance_to_player.
        if (difficulty == "hardcore") {
            rival.money = 1500;
            rival.skill_djing = 20;
        }
        init_network_for_player(rival);
        // The controller is keyed by name and holds the index of the rival just added; the deque
        // keeps that index pointing at the same player.
        ai_controllers.emplace(name, AIPlayer(players.size() - 1, profile));
    }

    report(100, t("loading_done"));
}

std::pair<double, std::string> GameState::get_season_modifier() const {
    const int w = current_week_in_year();
    // Weeks 22-35 pay 1.4, weeks 48-4 pay 1.2 across the year's turn, weeks 10-20 pay 1.0, and all
    // other weeks pay 0.9. Example: week 30 gives 1.4.
    const double factor = (w >= 22 && w <= 35) ? 1.4 : (w >= 48 || w <= 4) ? 1.2 : (w >= 10 && w <= 20) ? 1.0 : 0.9;
    return {factor, t(season_key_of_week(w))};
}

std::string new_career_id() {
    std::random_device entropy;
    // Two 32-bit entropy draws plus the clock are combined, then only the low 48 bits are kept for
    // the twelve hex digits.
    const uint64_t bits = (uint64_t(entropy()) << 32) ^ uint64_t(entropy()) ^
                          uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    char text[17];
    std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(bits & 0xFFFFFFFFFFFFULL));
    return text;
}

bool valid_career_id(const std::string& id) {
    // Accepts 1 to 32 characters, each a digit or a lower-case ASCII letter.
    if (id.empty() || id.size() > 32) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

std::string season_key_of_week(int week) {
    // The calendar's month (four weeks each, December to the year's end),
    // and the season that month lies in. The fee factors keep their own
    // weeks: a season's name and its factor need not change together.
    const int in_year = static_cast<int>(floor_mod(std::max(week, 1) - 1, 52)) + 1;
    // Weeks 49-52 would give month 12, so they fold into month 11.
    const int month = std::min(11, (in_year - 1) / 4);  // 0 = January
    // Months 11, 0 and 1 are winter, 2-4 spring, 5-7 summer and 8-10 autumn.
    if (month == 11 || month <= 1) return "season_winter";
    if (month <= 4) return "season_spring";
    if (month <= 7) return "season_summer";
    return "season_autumn";
}

std::string _new_booking_id(const std::string& venue_id, int week) {
    // Uses the game's generator, so a seeded game repeats the same ids.
    return venue_id + "_w" + std::to_string(week) + "_" + std::to_string(rng().randint(1000, 9999));
}

}  // namespace tv
