/*
 * Builds one large GameState inside a lazily initialised static while a seeded random source is in
 * force. After setting up the players, it runs 520 weeks of news and statistics snapshots. It then
 * fills each player's record library, own tracks, gigs, press and remixes. Only the human at index
 * 0 also gets finance history, mixtapes and covers on its records. The rivals after index 0 then
 * receive AI chart tracks. Later calls return the same object, so callers share and can modify one
 * state.
 */
#include "season_state.hpp"

#include <memory>
#include <string>

#include "core/base/random.hpp"
#include "core/game/stats.hpp"

namespace tvbench {

namespace {

// An 80 x 80 thumbnail as the scanner embeds it: about 6,000 characters.
std::string cover() {
    static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string c = "iVBORw0KGgo";
    // Each character comes from the shared tv::rng(), so a cover's text depends on the generator
    // in force when it is drawn.
    for (int i = 0; i < 6000; ++i) c += b64[tv::rng().randint(0, 63)];
    return c + "==";
}

// One library record as JSON. Fields cycle by index: style every 6, artist every 97, week_bought 1
// to 520. Only records with with_cover set get cover text; the others get an empty string.
tv::Json record(int i, bool with_cover) {
    const char* styles[] = {"Techno", "Deep House", "Tech House", "Minimal", "Acid", "House"};
    return tv::Json{{"id", "cat" + std::to_string(i)},
                    {"title", "Track number " + std::to_string(i)},
                    {"artist", "Artist " + std::to_string(i % 97)},
                    {"style", styles[i % 6]},
                    {"genre", styles[i % 6]},
                    {"bpm", 120.0 + i % 30},
                    {"energy", 0.5 + (i % 5) / 10.0},
                    {"hype", 0.3 + (i % 6) / 10.0},
                    {"price", 7.99 + i % 12},
                    {"year", 2000 + i % 25},
                    {"label", "Label " + std::to_string(i % 40)},
                    {"thumb", "https://img.example/" + std::to_string(i) + ".jpg"},
                    {"cover_b64", with_cover ? cover() : std::string()},
                    {"key", std::to_string(1 + i % 12) + (i % 2 ? "A" : "B")},
                    {"week_bought", 1 + i % 520}};
}

}  // namespace

tv::GameState& season_end() {
    static tv::GameState gs = [] {
        // The seeded generator is held for the whole build, so news, record_week and covers draw
        // the same numbers on every run.
        tv::ScopedRng seeded(std::make_shared<tv::SystemRandom>(520));
        tv::GameState g;
        g.setup_players({"Anna"}, 3, "normal");
        g.win_condition = "time";
        g.phase = "playing";
        for (int w = 1; w <= 520; ++w) {
            g.current_week = w;
            // w % 4 spreads the news over players 0 to 3, so the setup above must yield at least
            // four players.
            g.add_news("Woche " + std::to_string(w) + ": ein langer Text über das, was geschah", &g.players[w % 4],
                       "good", "news_key", tv::Json{{"week", w}, {"name", g.players[w % 4].name}});
            tv::record_week(g);
        }
        // One past the last simulated week, so the state sits just after week 520.
        g.current_week = 521;
        for (std::size_t n = 0; n < g.players.size(); ++n) {
            tv::Player& p = g.players[n];
            const bool human = n == 0;
            // Record ids n * 1000 + i keep each player's 300 records distinct; for example, player
            // 2's records run from 2000 to 2299.
            for (int i = 0; i < 300; ++i) p.music_library.push_back(record(static_cast<int>(n) * 1000 + i, human));
            for (int i = 0; i < 100; ++i) {
                tv::Track t("Own track " + std::to_string(i), "Techno", 0.5 + i % 5 / 10.0, p.name, 1 + i * 5);
                t.released = true;
                // Release weeks run 2, 7, 12, and so on, up to 2 + 99 * 5 = 497, so every release
                // falls inside the season.
                t.release_week = 2 + i * 5;
                t.streams = 1000 * i;
                t.earned_total = 4.0 * i;
                t.style = "Techno";
                t.bpm = 130;
                p.tracks.push_back(t);
            }
            for (int i = 0; i < 50; ++i) {
                tv::GigHistoryEntry e;
                e.venue_id = "club_klein";
                e.venue = e.venue_name = "Club Klein";
                e.result = "OK";
                e.crowd_score = 0.6;
                e.fee = 200;
                e.week = 400 + i;
                p.gig_history.push_back(e);
            }
            for (int i = 0; i < 20; ++i) p.add_press_mention("auto", "Ein Artikel über " + p.name, true, 500 + i);
            for (int i = 0; i < 12; ++i) {
                tv::RemixOffer r;
                r.id = "rmx_" + std::to_string(i);
                r.artist = "Artist";
                r.track_name = "Track";
                r.status = "completed";
                p.remix_offers.push_back(r);
                p.completed_remixes.push_back(r);
            }
            if (!human) continue;
            for (int w = 261; w <= 520; ++w) {
                tv::FinanceHistoryRow row;
                row.week = w;
                // Week 261 gives year 260 / 52 + 1 = 6 and week_in_year 260 % 52 + 1 = 1.
                row.year = (w - 1) / 52 + 1;
                row.week_in_year = (w - 1) % 52 + 1;
                row.gig_income = 812.5;
                row.rent = 364;
                row.total_in = 900;
                row.total_out = 400;
                row.net = 500;
                row.balance = 100000 + w;
                p.finance_history.push_back(row);
            }
            for (int i = 0; i < 8; ++i) {
                tv::Json mix = {{"name", "Mix " + std::to_string(i)},
                                {"tracklist", tv::Json::array()},
                                {"quality", tv::Json{{"score", 70}}},
                                {"week", 100 + i}};
                // This reads the first eight records, which the library loop above has already
                // added, so every mix has the same tracklist.
                for (int k = 0; k < 8; ++k) mix["tracklist"].push_back(p.music_library[static_cast<std::size_t>(k)]);
                p.mixtapes.push_back(tv::Mixtape::from_dict(mix));
            }
        }
        // 1 + i % 3 assigns the AI chart tracks to players 1, 2 and 3 in turn.
        for (int i = 0; i < 100; ++i)
            g.chart_system->add_ai_track("Chart " + std::to_string(i), g.players[1 + i % 3].name,
                                         g.players[1 + i % 3].color, "Techno", 0.5, 300 + i);
        return g;
    }();
    return gs;
}


}  // namespace tvbench
