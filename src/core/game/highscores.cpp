#include "core/game/highscores.hpp"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/base/console.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/file_cache.hpp"
#include "core/base/format.hpp"
#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/game/game_state.hpp"
#include "core/game/stats.hpp"

namespace fs = std::filesystem;

namespace tv {

TV_SAVED_RECORD_DEFINE(HighscoreEntry)

namespace {

bool has_score(const Json& e) { return e.is_object() && e.contains("score") && e["score"].is_number(); }

// A list the game can read and so may write back: an object whose entries,
// if any, are a list.
bool readable_highscores(const Json& data) {
    if (!data.is_object()) return false;
    auto it = data.find("entries");
    return it == data.end() || it->is_array();
}

// The list as last read, or as last written here together with the text
// written: the turn adds an entry every week, and reading back the file it
// wrote the week before would only cost time.
struct HighscoreFile {
    Json data;
    std::string written;  // empty unless this process wrote the file
    bool readable = true;  // false: a file lies there that the game cannot read
};

FileCache<HighscoreFile>& highscore_files() {
    static FileCache<HighscoreFile> files;
    return files;
}

// The turn writes the list every week: a disk that refuses it is told to
// the player once, and again only after a list was written since.
std::atomic<bool> g_failure_told{false};

void highscore_failed(const std::string& what) {
    log_tagged("Highscore", what);
    if (!g_failure_told.exchange(true)) tell_file_notice(FileNotice::highscore_failed, what);
}

HighscoreFile read_highscore_file(const fs::path& path) {
    std::error_code ec;
    const bool present = fs::exists(path, ec);
    Json data = read_json_file(path, Json());
    const bool readable = !present || readable_highscores(data);
    if (!data.is_object()) data = Json::object();
    Json kept = Json::array();
    if (auto it = data.find("entries"); it != data.end() && it->is_array())
        for (const Json& e : *it)
            if (has_score(e)) kept.push_back(e);
    data["entries"] = std::move(kept);
    return {std::move(data), {}, readable};
}

std::shared_ptr<const HighscoreFile> highscore_file() {
    const fs::path path = highscore_path();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);  // a failure shows when writing
    return highscore_files().get(path, read_highscore_file);
}

}  // namespace

fs::path highscore_path() { return home_dir() / ".tonvelarwerkhof" / "highscores.json"; }

long long _calc_score(const Player& p) {
    return trunc_toward_zero(static_cast<double>(p.total_fans()) * 0.5 + p.total_earned * 0.01 +
                             p.reputation * 1000 + p.gigs_played * 50 +
                             static_cast<double>(own_streams(p)) * 0.001);
}

Json load_highscores() { return highscore_file()->data; }

namespace {

HighscoreEntry write_highscore(const Player& player, const GameState& gs, const std::string& condition, bool later) {
    // A list still on its way lands first: this one is made from it and must
    // not be overtaken by it.
    wait_for_file_writes(WriteLane::lists);
    const std::shared_ptr<const HighscoreFile> file = highscore_file();
    Json data = file->data;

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
    entry.date = local_time_text("%d.%m.%Y");
    if (!gs.career_id.empty()) entry.career = gs.career_id;

    auto& list = data["entries"].get_ref<Json::array_t&>();
    bool better = true;
    if (entry.career) {
        // The career's entry is its best week: it stays where a week did no
        // better, and goes where a better one takes its place.
        const auto same = std::find_if(list.begin(), list.end(), [&](const Json& e) {
            const auto c = e.find("career");
            return c != e.end() && c->is_string() && c->get<std::string>() == *entry.career;
        });
        if (same != list.end()) {
            better = (*same)["score"].get<double>() < static_cast<double>(entry.score);
            if (better) list.erase(same);
        }
    }
    if (better) list.push_back(entry.to_dict());
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
        return a["score"].get<double>() > b["score"].get<double>();
    });
    if (list.size() > HIGHSCORE_ENTRIES) list.resize(HIGHSCORE_ENTRIES);

    const fs::path path = highscore_path();
    // Written over unread, a hand-edited list with one stray comma would
    // come back holding this one entry.
    if (!keep_beside_unless(path, file->readable, "Highscore"))
        throw std::runtime_error("highscores not saved to " + path.string() +
                                 ": the file there could not be read and was left as it is");
    std::string text = dump_json(data, 2, /*ensure_ascii=*/true);
    // An entry that did not make the list leaves the file as this process
    // wrote it last; writing the same bytes again would only cost two flushes.
    if (text == file->written) return entry;
    if (later) {
        // Kept now, so the next week and the pages see the list as written;
        // kept again once on disk, so the new file's stamp is trusted too.
        auto kept = std::make_shared<const HighscoreFile>(HighscoreFile{std::move(data), text, true});
        highscore_files().keep_written(path, *kept);
        write_file_later(
            path, std::move(text), {},
            [path](const std::string& what) {
                highscore_failed("highscores not saved to " + path.string() + ": " + what);
                highscore_files().clear();
            },
            [path, kept] {
                highscore_files().keep_written(path, *kept);
                g_failure_told = false;
            },
            WriteLane::lists);
        return entry;
    }
    try {
        write_file_atomic(path, text);
    } catch (const std::exception& e) {
        throw std::runtime_error("highscores not saved to " + path.string() + ": " + e.what());
    }
    highscore_files().keep_written(path, {std::move(data), std::move(text), true});
    g_failure_told = false;
    return entry;
}

}  // namespace

HighscoreEntry save_highscore(const Player& player, const GameState& gs, const std::string& condition) {
    return write_highscore(player, gs, condition, false);
}

HighscoreEntry save_highscore_later(const Player& player, const GameState& gs, const std::string& condition) {
    try {
        return write_highscore(player, gs, condition, true);
    } catch (const std::exception& e) {
        highscore_failed(e.what());
        throw;
    }
}

}  // namespace tv
