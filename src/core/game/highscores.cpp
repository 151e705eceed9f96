#include "core/game/highscores.hpp"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/game/game_state.hpp"

namespace fs = std::filesystem;

namespace tv {

TV_SAVED_RECORD_DEFINE(HighscoreEntry)

namespace {

long long own_streams(const Player& p) {
    long long n = 0;
    for (const Track& t : p.tracks) n = add_count(n, t.streams);
    return n;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d.%m.%Y", &local);
    return buf;
}

bool has_score(const Json& e) { return e.is_object() && e.contains("score") && e["score"].is_number(); }

// A list the game can read and so may write back: an object whose entries,
// if any, are a list.
bool readable_highscores(const Json& data) {
    if (!data.is_object()) return false;
    auto it = data.find("entries");
    return it == data.end() || it->is_array();
}

}  // namespace

fs::path highscore_path() { return home_dir() / ".tonvelarwerkhof" / "highscores.json"; }

long long _calc_score(const Player& p) {
    return trunc_toward_zero(static_cast<double>(p.total_fans()) * 0.5 + p.total_earned * 0.01 +
                             p.reputation * 1000 + p.gigs_played * 50 +
                             static_cast<double>(own_streams(p)) * 0.001);
}

Json load_highscores() {
    const fs::path path = highscore_path();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);  // a failure shows when writing

    Json data = read_json_file(path, Json());
    if (!data.is_object()) data = Json::object();
    Json kept = Json::array();
    if (auto it = data.find("entries"); it != data.end() && it->is_array())
        for (const Json& e : *it)
            if (has_score(e)) kept.push_back(e);
    data["entries"] = std::move(kept);
    return data;
}

HighscoreEntry save_highscore(const Player& player, const GameState& gs, const std::string& condition) {
    Json data = load_highscores();

    HighscoreEntry entry;
    entry.name = player.name;
    entry.score = _calc_score(player);
    entry.fans = player.total_fans();
    entry.money = round_half_even(player.money, 2);
    entry.rep = round_half_even(player.reputation, 1);
    entry.gigs = player.gigs_played;
    entry.streams = own_streams(player);
    entry.years = gs.current_year();
    entry.condition = condition;
    entry.date = today();

    auto& list = data["entries"].get_ref<Json::array_t&>();
    list.push_back(entry.to_dict());
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
        return a["score"].get<double>() > b["score"].get<double>();
    });
    if (list.size() > HIGHSCORE_ENTRIES) list.resize(HIGHSCORE_ENTRIES);

    const fs::path path = highscore_path();
    // Written over unread, a hand-edited list with one stray comma would
    // come back holding this one entry.
    if (!keep_unreadable_beside(path, readable_highscores, "Highscore"))
        throw std::runtime_error("highscores not saved to " + path.string() +
                                 ": the file there could not be read and was left as it is");
    try {
        write_json_file(path, data, 2, /*ensure_ascii=*/true);
    } catch (const std::exception& e) {
        throw std::runtime_error("highscores not saved to " + path.string() + ": " + e.what());
    }
    return entry;
}

}  // namespace tv
