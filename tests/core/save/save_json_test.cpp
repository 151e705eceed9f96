// The save's own reader and writer must give exactly what the general JSON
// reader and writer give: the same values, keys, order and text.

#include <gtest/gtest.h>

#include <limits>

#include "core/base/field_list.hpp"
#include "core/economy/charts.hpp"
#include "core/save/save_json.hpp"
#include "save_fixtures.hpp"

using namespace tv;

TEST(SaveText, WritesWhatTheGeneralWriterWrites) {
    GameState gs = savefx::mid_game();
    const Json whole = read_json_file_strict(save_game(gs, nullptr, "text"));
    EXPECT_EQ(dump_save_text(whole), dump_json(whole));

    Json odd = Json::object();
    odd["plain"] = "ascii text";
    odd["umlaut Ä"] = "Zoë – Łódź 東京 🔥";
    odd["escapes"] = std::string("quote \" backslash \\ tab \t newline \n bell \x07 del \x7f nul ") + '\0';
    odd["broken"] = std::string("caf\xe9 \xff\xfe end");
    odd["floats"] = Json::array({0.1, 1e16, 1e15, 1e-5, 1e-4, -0.0, 0.0, 100.0, 1e300, 5e-324, -2.5,
                                 std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()});
    odd["ints"] = Json::array({0, -1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                               std::numeric_limits<std::uint64_t>::max()});
    odd["empty"] = Json::array({Json::object(), Json::array(), nullptr, true, false, ""});
    odd["nested"] = Json{{"a", Json{{"b", Json::array({Json{{"c", 1}}})}}}};
    EXPECT_EQ(dump_save_text(odd), dump_json(odd));
    EXPECT_EQ(dump_save_text(Json("top")), dump_json(Json("top")));
    // Every character that needs care, at every place of a text read
    // sixteen bytes at a time.
    for (const std::string odd_char : {"\x01", "\x1f", " ", "\"", "\\", "\x7f", "\xc3\xa4", "\xff"}) {
        for (std::size_t at = 0; at <= 35; ++at) {
            std::string text(35, 'a');
            text.insert(at, odd_char);
            EXPECT_EQ(dump_save_text(Json(text)), dump_json(Json(text))) << at;
        }
    }
    EXPECT_EQ(dump_save_text(Json::array()), dump_json(Json::array()));
}

TEST(SaveText, ReadsWhatTheGeneralReaderReads) {
    GameState gs = savefx::mid_game();
    const std::string whole = read_file(save_game(gs, nullptr, "text"));
    const std::vector<std::string> texts = {
        whole,
        R"({"b": 1, "a": [1, 2.5, -0, 1e3, 18446744073709551615, "x\u00e9\ud83d\udd25"], "b": {"c": null}})",
        "\xEF\xBB\xBF{\"bom\": true}",          // a byte-order mark
        R"({"big": 99999999999999999999999})",  // beyond 64 bits
        std::string(64, '[') + std::string(64, ']'),
        std::string(65, '[') + std::string(65, ']'),
        R"({"a": 1,})",
        "{\"a\": \"\xff\"}",
        "",
        "  [1, 2]  ",
        "[1] [2]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const Json general = parse_json(text, Json(Json::value_t::discarded));
        const std::optional<Json> own = parse_save_text(text);
        ASSERT_EQ(own.has_value(), !general.is_discarded());
        if (own) {
            EXPECT_EQ(*own, general);
            EXPECT_EQ(dump_json(*own), dump_json(general));  // key order too
        }
    }
}

namespace {

// What a record's own text writer gives, the record standing `indent` in.
template <class R>
std::string record_text(const R& r, int depth, int limit) {
    std::string out;
    rec::TextOut at{out, 0, depth, limit};
    r.write_text(at);
    return out;
}

// A value nested `levels` deep: {"in": {"in": ... 1}}.
Json nested(int levels) {
    Json v = 1;
    for (int i = 0; i < levels; ++i) v = Json{{"in", std::move(v)}};
    return v;
}

}  // namespace

TEST(SaveText, ARecordWritesTheTextOfItsSavedObject) {
    GameState gs = savefx::mid_game();
    for (Player& p : gs.players) {
        // Entries the writer must clean: unknown and nested keys, a missing
        // title and style, a rival's cover, something that is no entry.
        p.music_library.push_back(Json{{"id", "odd"}, {"mine", 1}, {"bpm", Json::array({1, 2})}, {"genre", "House"}});
        p.music_library.push_back(Json{{"id", "bare"}, {"cover_b64", nullptr}, {"year", Json::object()}});
        p.music_library.push_back(Json("no entry"));
        // Held values deeper than the save keeps, text beyond ASCII, numbers
        // JSON cannot hold.
        p.current_set.push_back(Json{{"id", "deep"}, {"held", nested(12)}});
        p.week_plan["deep"] = nested(11);
        p.career_path = CareerPath::from_saved(Json::array({nested(9), nested(10), "path"}));
        p.best_venue = "Tresor – Zoë \"Ost\" \\ 東京";
        p.money = std::numeric_limits<double>::quiet_NaN();
        p.total_earned = 1e16;
        p._merch_notified = {100, 1000};
    }
    for (const Player& p : gs.players) {
        SCOPED_TRACE(p.name);
        // The save's rule: held values below a player's field down to ten levels.
        Json expected = p.to_dict();
        for (Json& field : expected) rec::make_safe_depth(field, 0, 10);
        EXPECT_EQ(record_text(p, -1, 10), dump_json(expected));
        // Without the rule, the record as its tree has it.
        EXPECT_EQ(record_text(p, 0, std::numeric_limits<int>::max()), dump_json(p.to_dict()));
    }

    // A field written only when above zero.
    ChartEntry promoted, plain;
    promoted._promo_weeks = 3;
    for (const ChartEntry* e : {&promoted, &plain})
        EXPECT_EQ(record_text(*e, 0, std::numeric_limits<int>::max()), dump_json(e->to_dict()));
}
