// The save's own reader and writer must give exactly what the general JSON
// reader and writer give: the same values, keys, order and text.

#include <gtest/gtest.h>

#include <limits>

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
