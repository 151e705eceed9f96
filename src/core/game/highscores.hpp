#pragma once
// The local highscore list: the 20 best careers played on this computer,
// each with its best standing, in `.tonvelarwerkhof/highscores.json` in the
// home folder. Entries written before careers were told apart carry no
// career and stay as they are, one entry each.

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

#include "core/base/field_list.hpp"

namespace tv {

class GameState;
struct Player;

inline constexpr std::size_t HIGHSCORE_ENTRIES = 20;

struct HighscoreEntry {
    std::string name;
    long long score = 0;
    long long fans = 0;
    double money = 0;  // two decimals
    double rep = 0;    // one decimal
    int gigs = 0;
    long long streams = 0;  // all own tracks
    int years = 0;          // the game's current year
    std::string condition;
    std::string date;  // "%d.%m.%Y", local
    std::optional<std::string> career;  // the game's career id; none in older lists

    template <class S, class V>
    static void fields(S& s, V& v) {
        constexpr bool reading = !std::is_const_v<S>;
        v("name", s.name);
        v("score", s.score);
        v("fans", s.fans);
        v("money", s.money);
        v("rep", s.rep);
        v("gigs", s.gigs);
        v("streams", s.streams);
        v("years", s.years);
        v("condition", s.condition);
        v("date", s.date);
        if (reading || s.career) v("career", s.career);
    }
    TV_SAVED_RECORD(HighscoreEntry)
};

std::filesystem::path highscore_path();

// Reputation counts most: a point is worth 1,000, a gig 50, two fans 1,
// 100 euros earned 1 and 1,000 streams 1.
long long _calc_score(const Player& player);

// The list as {"entries": [...]}, creating the folder when missing. A
// missing, broken or non-object file, or one without an `entries` list,
// reads as empty; entries without a numeric score are left out. The file is
// read again only when it changed on disk since it was last read or written
// here.
Json load_highscores();

// Adds the player's standing, keeps the best 20 (an older entry stays ahead
// of a new one with the same score) and writes the file anew, atomically and
// in plain ASCII; a list left as it was (the entry did not make it) is not
// written again. A career holds one entry: a better standing replaces it,
// one that is not better leaves it as it is. Throws std::runtime_error when it cannot be written; the
// old file then stays as it was.
HighscoreEntry save_highscore(const Player& player, const GameState& gs, const std::string& condition);
// The same with the file handed to the background writer (write_file_later),
// for the weekly turn, which must not wait for the disk: the list as written
// is what load_highscores gives from now on. A write that fails there is
// logged under "Highscore", told to the window (FileNotice::highscore_failed,
// from the worker; once until a list is written again) and the list is read
// from the file again; only a list that could not be read throws, here, as
// above, and is told the same way.
HighscoreEntry save_highscore_later(const Player& player, const GameState& gs, const std::string& condition);

}  // namespace tv
