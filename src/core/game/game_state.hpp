#pragma once
// The running game: the players in turn order, the rivals' controllers, the
// week counter, the news feed, the statistics, the genre market and the
// chart. The main window holds one at a time; a new game fills a fresh one
// through setup_players, a load builds one from a save. Pages and rules read
// and change it directly.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/base/lang.hpp"
#include "core/economy/charts.hpp"
#include "core/economy/market.hpp"
#include "core/economy/reputation.hpp"
#include "core/game/ai_player.hpp"
#include "core/game/calendar.hpp"
#include "core/game/stats.hpp"
#include "core/content/week_plan.hpp"
#include "core/player/player.hpp"

namespace tv {

// One line of the news feed. Readers show `text_key` filled with
// `text_params` when there is one, so such lines follow a language switch;
// `text` is the line as written at the time.
struct NewsEntry {
    int week = 0;
    std::string week_str;  // "W007"
    std::string text;
    std::optional<std::string> text_key;
    Json text_params = Json::object();
    std::optional<std::string> player;  // the name of the player it concerns
    std::string player_color = "#505064";
    std::string type = "neutral";  // "good", "bad" or "neutral"

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("week", s.week);
        v("week_str", s.week_str);
        v("text", s.text);
        v("text_key", s.text_key);
        v("text_params", s.text_params, [] { return Json::object(); });
        v("player", s.player);
        v("player_color", s.player_color);
        v("type", s.type);
    }
    Json to_dict() const;
    // Old saves kept the feed as plain lines: a text reads as the entry's text.
    static NewsEntry from_dict(const Json& d);
};

}  // namespace tv

namespace tv::rec {

// In a saved feed, old plain lines stand beside records.
template <>
struct Codec<NewsEntry> {
    static Json write(const NewsEntry& v) { return v.to_dict(); }
    static bool read(const Json& j, NewsEntry& out) {
        if (!j.is_object() && !j.is_string()) return false;
        out = NewsEntry::from_dict(j);
        return true;
    }
};

}  // namespace tv::rec

namespace tv {

// A rival's pressure notice for the toasts of the week sequence.
struct RivalToast {
    std::string icon;
    std::string text;
    std::string color;  // "bad", "good" or "neutral"
};

// Percent done and the text to show while a new game is set up.
using SetupProgress = std::function<void(int percent, const std::string& text)>;

class GameState {
public:
    // Turn order: the human first, then the rivals as they were created. A
    // deque, so a player stays where it is while the list grows.
    std::deque<Player> players;
    std::map<std::string, AIPlayer> ai_controllers;  // by rival name
    int current_week = 1;  // absolute, from 1, never reset
    int current_player_idx = 0;
    std::string phase = "menu";  // "menu", "playing", "gameover"
    std::string win_condition = "sandbox";
    std::optional<std::size_t> winner;  // index into players, once the game is won
    std::deque<NewsEntry> news_feed;    // newest last, at most 100
    std::string difficulty = "normal";
    // Names one career from its set-up on, through every save and load: its
    // autosaves keep slots of their own and its highscore is one entry.
    // Lower-case letters and digits; empty in a game never set up.
    std::string career_id;
    std::deque<StatSnapshot> stat_history;  // newest last, at most 500
    std::shared_ptr<MarketSystem> market;   // set at a new game and at a load
    std::optional<ChartSystem> chart_system;
    std::vector<Json> random_events;
    // The running calendar lives with the main window; no rule fills this one.
    std::optional<GameCalendar> calendar;
    int _autosave_counter = 0;
    std::vector<RivalToast> _rival_toasts;
    std::optional<std::string> _bankrupt_player;

    GameState();

    Player* current_player();
    const Player* current_player() const;
    int current_year() const;
    int current_week_in_year() const;

    // The player at `winner`, or none.
    const Player* winner_player() const;

    // Appends a line for this week; the feed keeps its newest 100.
    void add_news(const std::string& text, const Player* player = nullptr,
                  const std::string& news_type = "neutral",
                  const std::optional<std::string>& text_key = std::nullopt,
                  const Json& text_params = Json());
    // A line made of pieces, kept so it reads in the language of the day it
    // is looked at.
    void add_news(const TextParts& text, const Player* player, const std::string& news_type = "neutral");
    // add_news as the rules take it (an empty key stands for none).
    NewsSink news_sink();

    // A new game: market, chart from the music catalogue, the humans and
    // `rivals` rivals with the money of the difficulty. Throws
    // std::invalid_argument, before changing anything, without a human name
    // or with a number of rivals the names cannot serve (outside 0..3).
    void setup_players(const std::vector<std::string>& human_names, int rivals,
                       const std::string& difficulty, const SetupProgress& progress = {});

    // The season's fee factor and its name, for the dashboard. The name is
    // that of the calendar month's season; the factor keeps its own weeks.
    std::pair<double, std::string> get_season_modifier() const;
};

// A new career's id: twelve hexadecimal digits from the system's entropy,
// never from the game's generator.
std::string new_career_id();
// Whether a saved career id is one the game makes or derives.
bool valid_career_id(const std::string& id);

// The translation key of the season a week's calendar month lies in.
std::string season_key_of_week(int week);

// A booking id: venue id, "_w", the week and a random four-digit number.
std::string _new_booking_id(const std::string& venue_id, int week);

}  // namespace tv
