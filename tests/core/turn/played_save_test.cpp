// A save the game wrote of a game played for some weeks, kept as a file:
// today's code must load it to the same game and save it again to the same
// bytes, so the players' records keep their format.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/career/mixtape.hpp"
#include "core/player/pending_remix.hpp"
#include "core/save/save_fixtures.hpp"
#include "core/turn/end_week.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

fs::path fixture_path() { return tvtest::project_dir() / "tests/core/turn/data/played_game.json"; }

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The one line two writes of the same game differ in.
std::string without_date(const std::string& text) {
    static const std::regex date("\"save_date\": \"[^\"]*\"");
    return std::regex_replace(text, date, "\"save_date\": \"\"");
}

// A save written today without what the fixture's time did not save yet:
// the career's id (a line of its own) and the market (the last key).
std::string without_newer_keys(std::string text) {
    static const std::regex career("\n  \"career_id\": \"[0-9a-z]+\",");
    text = std::regex_replace(text, career, "");
    const std::size_t market = text.rfind(",\n  \"market\": {");
    if (market != std::string::npos) text = text.substr(0, market) + "\n}";
    return text;
}

// A record of one of the player's lists made from its saved form, whatever
// type the list holds.
template <class P, auto Field>
auto as_record(const Json& saved) {
    using R = typename std::remove_reference_t<decltype(std::declval<P&>().*Field)>::value_type;
    if constexpr (std::is_same_v<R, Json>)
        return saved;
    else
        return R::from_dict(saved);
}

// The mid-game of the other save tests, a fresh mixtape sent to a club, and
// six weeks played on: the turns answer the demos, the applications and the
// remix requests it holds, the rivals apply and send demos of their own.
GameState played_game() {
    ScopedRng seeded(std::make_shared<SystemRandom>(4242));
    GameState gs = savefx::mid_game();
    Player& p = gs.players[0];
    // The request and the demo as the game makes them.
    p.pending_remixes = {as_record<Player, &Player::pending_remixes>(
                             PendingRemix{"Bpitch", 300, 41, 37, "open", "Nachtzug", "Ellen K"}.to_dict()),
                         as_record<Player, &Player::pending_remixes>(
                             PendingRemix{"Kompakt", 250, 39, 36, "open", std::nullopt, std::nullopt}.to_dict())};
    p.label_demos = {as_record<Player, &Player::label_demos>(Json{{"label_id", "indie_small"},
                          {"label_name", "SCHATTEN RECORDS"},
                          {"track_title", "Skizze"},
                          {"track_quality", 0.4},
                          {"track_hype", 0.5},
                          {"track_genre", "House"},
                          {"submitted_week", 36},
                          {"response_week", 38},
                          {"status", "pending"}})};
    std::vector<Json> tracklist(p.music_library.begin(), p.music_library.begin() + 5);
    const MixtapeQuality quality = calc_mixtape_quality(tracklist, "berghain");
    const Json mixtape{{"name", "Herbst Mix"}, {"tracklist", tracklist}, {"quality", quality.to_dict()}, {"week", 37}};
    p.mixtapes.push_back(as_record<Player, &Player::mixtapes>(mixtape));
    p.resident_applications.push_back(as_record<Player, &Player::resident_applications>(Json{{"club_id", "berghain"},
                                           {"club_name", "Berghain"},
                                           {"club_data", Json{{"club_id", "berghain"}, {"base_fee", 200}}},
                                           {"mixtape", mixtape},
                                           {"status", "pending"},
                                           {"week_sent", 37},
                                           {"response_week", 39}}));
    for (int w = 0; w < 6; ++w) end_week_core(gs, [](Player&, const BookingOffer&) { return 0.2; });
    return gs;
}

}  // namespace

TEST(SaveFixture, APlayedGameSavedEarlierLoadsAndSavesToTheSameBytes) {
    if (std::getenv("TONVELAR_WRITE_SAVE_FIXTURE")) {
        const GameState gs = played_game();
        const GameCalendar cal = savefx::some_calendar();
        fs::copy_file(save_game(gs, &cal, "Gespielt"), fixture_path(), fs::copy_options::overwrite_existing);
    }
    const std::string saved = read_text(fixture_path());
    ASSERT_FALSE(saved.empty());

    LoadedGame loaded = load_game(fixture_path());
    ASSERT_EQ(loaded.game.players.size(), 4u);
    const fs::path again = save_game(loaded.game, &loaded.calendar, "Gespielt");
    const std::string resaved = read_text(again);
    // Saved from before careers had ids and markets were kept: it gains both
    // and keeps every other byte.
    EXPECT_EQ(saved.find("\"market\""), std::string::npos);
    EXPECT_NE(resaved.find("\"career_id\": \"" + loaded.game.career_id + "\""), std::string::npos);
    EXPECT_NE(resaved.find(",\n  \"market\": {"), std::string::npos);
    EXPECT_EQ(without_date(without_newer_keys(resaved)), without_date(saved));
}
