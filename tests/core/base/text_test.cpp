/*
 * Checks the text helpers. These are MD5 digests of UTF-8 text, code-point-aware case mapping,
 * cutting and repair in the utf8 namespace, a strict decimal parser that ignores the process
 * locale, and named placeholders with Python-style format specs. Money, plain numbers, kept dates
 * and fan counts are checked in the form of whichever language load_language last set. The tests
 * after the first call to load_language depend on the order in which they switch languages.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/md5.hpp"
#include "core/base/named_format.hpp"
#include "core/base/utf8.hpp"

using namespace tv;

TEST(Md5, HexOfUtf8Text) {
    EXPECT_EQ(md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Non-ASCII text is hashed as its UTF-8 bytes.
    EXPECT_EQ(md5_hex("Köln"), "2fc01bde301ce78776bfd009c2edc542");
}

// The published test suite, and lengths on both sides of where the padding
// needs a second block (56) and of whole blocks (64, 128).
TEST(Md5, KnownDigestsAroundBlockEdges) {
    // MD5 padding adds at least one marker byte and an 8-byte length. 55 + 1 + 8 is exactly 64, so
    // 55 bytes still fit one block, and 56 need two.
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
        {std::string(65, 'x'), "1bc932052302d074bdec39795fe00cf6"},
        {std::string(128, 'x'), "d69cb61a6ee87200676eb0d4b90edbcb"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5_hex(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(Utf8, CaseMappingAndLettersOfAnyScript) {
    // Case mapping works on whole code points: Ä and Ü map like A-Z.
    EXPECT_EQ(utf8::to_lower("ÄRGER Über"), "ärger über");
    // ß becomes two letters, so the upper-case text is longer than the input.
    EXPECT_EQ(utf8::to_upper("straße"), "STRASSE");
    EXPECT_EQ(utf8::title("deep house"), "Deep House");
    EXPECT_EQ(utf8::title("drum'n'bass"), "Drum'N'Bass");  // a letter after an apostrophe starts a word
    // A hyphen also starts a new word, and É is upper-cased like any other letter.
    EXPECT_EQ(utf8::title("ÉLECTRO-pop"), "Électro-Pop");
    EXPECT_TRUE(utf8::is_alpha(U'ж'));
    EXPECT_TRUE(utf8::is_alpha(U'東'));
    EXPECT_FALSE(utf8::is_alnum(U'-'));
    // The no-break space is stripped along with ASCII blanks and tabs.
    EXPECT_EQ(utf8::strip("  \u00a0Tag\t "), "Tag");
}

TEST(Utf8, CutsByCodePointsAndRepairsBrokenBytes) {
    EXPECT_EQ(utf8::truncate("Köln Mühle", 4), "Köln");
    // A stray byte counts as one letter and comes out re-encoded, whether it
    // lies before the cut, inside it, or after it (then untouched).
    struct Cut { std::string s; size_t start, n; std::string want; } cuts[] = {
        {"Köln", 1, 2, "öl"}, {"Köln", 4, 1, ""}, {"Köln", 9, 1, ""}, {"", 0, 3, ""},
        {"Köln", 0, std::string::npos, "Köln"}, {"🎧ab", 1, 5, "ab"},
        {"a\xE9" "b", 1, 1, "é"}, {"\xE9" "bc", 1, 2, "bc"}, {"ab\xE9", 0, 2, "ab"}, {"ab\xC3", 0, 3, "abÃ"},
    };
    for (const Cut& c : cuts) EXPECT_EQ(utf8::substr(c.s, c.start, c.n), c.want) << c.s << " " << c.start;
    EXPECT_EQ(utf8::length("Köln"), 4u);
    // repair turns a stray byte into a letter, here é. Text that is already valid passes through
    // unchanged.
    EXPECT_EQ(utf8::repair("Caf\xE9"), "Café");
    EXPECT_TRUE(utf8::is_valid(utf8::repair("\xFF\xFE\xC3")));
    EXPECT_EQ(utf8::repair("ok ü"), "ok ü");
    // Dropping instead: a cut-off sequence and stray bytes go, letters stay.
    EXPECT_EQ(utf8::drop_invalid("\x9F\x98" "Caf\xE9 ü \xF0\x9F\x8E\xA7\xC3"), "Caf ü 🎧");
    // decode yields code points, and the stray byte becomes U+00E9, as repair makes it.
    EXPECT_EQ(utf8::decode("a\xE9"), std::u32string(U"a\u00E9"));
}

// truncate_words keeps at most n letters and, where it can, ends at a word. A single word longer
// than n is cut hard, and blanks left at the end of the cut are dropped.
TEST(Utf8, ANameCutToFitEndsAtAWord) {
    const struct {
        std::string s;
        size_t n;
        std::string want;
    } cases[] = {
        {"DJ Maximilian-Alexander von der Tiefgarage", 40, "DJ Maximilian-Alexander von der"},
        {"DJ Müller", 40, "DJ Müller"},              // short enough: as it stands
        {"Köln Mühle", 5, "Köln"},                   // cut at the blank itself
        {"Köln Mühle", 4, "Köln"},
        {"Oberschöneweide", 5, "Obers"},             // one word longer than the room
        {"🎧 Über Nacht", 8, "🎧 Über"},             // counted in letters, not bytes
        {"Ab    Cdefghij", 8, "Ab"},                 // no blank left at the end
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::truncate_words(c.s, c.n), c.want) << c.s << " " << c.n;
}

TEST(Utf8, AsciiLowerAndSplitWorkOnBytes) {
    // ascii_lower is byte-wise, so multi-byte letters such as Ä stay as they are.
    EXPECT_EQ(utf8::ascii_lower(".MP3"), ".mp3");
    EXPECT_EQ(utf8::ascii_lower("ÄBC"), "Äbc");  // only A-Z
    using Parts = std::vector<std::string>;
    EXPECT_EQ(utf8::split("120-130", '-'), (Parts{"120", "130"}));
    // split keeps empty fields between and around separators, and an empty input gives one empty
    // field, not none.
    EXPECT_EQ(utf8::split("-a--", '-'), (Parts{"", "a", "", ""}));
    EXPECT_EQ(utf8::split("", '-'), (Parts{""}));
}

TEST(Utf8, ParseDecimalTakesTheWrittenFormsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<double> want;
    };
    // Underscores are accepted only between digits. Unicode spaces around the number are trimmed.
    // A comma, trailing unit text, hex and a gap inside a word are each rejected. 1e-400
    // underflows to 0 instead of failing, and -0 keeps its sign.
    const Case cases[] = {
        {"128", 128.0},        {" 128.5\t", 128.5},    {"+7", 7.0},          {"-2.5e3", -2500.0},
        {".5", 0.5},           {"5.", 5.0},            {"1E-2", 0.01},       {"1e+2", 100.0},
        {"1_000", 1000.0},     {"1_0.2_5", 10.25},     {"1e1_0", 1e10},      {"\u00a012\u2003", 12.0},
        {"1e-400", 0.0},       {"-0", -0.0},
        {"", std::nullopt},    {"  ", std::nullopt},   {".", std::nullopt},  {"-", std::nullopt},
        {"e5", std::nullopt},  {"1e", std::nullopt},   {"1e+", std::nullopt}, {"1_", std::nullopt},
        {"_1", std::nullopt},  {"1__0", std::nullopt}, {"1._5", std::nullopt}, {"1.2.3", std::nullopt},
        {"+-1", std::nullopt}, {"1,5", std::nullopt},  {"128 bpm", std::nullopt}, {"0x10", std::nullopt},
        {"in f", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8::parse_decimal(c.text), c.want);
    }
    // Exponents past the double range give infinity, and Infinity, INF and NaN are read in any
    // case.
    EXPECT_EQ(utf8::parse_decimal("1e999"), HUGE_VAL);
    EXPECT_EQ(utf8::parse_decimal("-Infinity"), -HUGE_VAL);
    EXPECT_EQ(utf8::parse_decimal("INF"), HUGE_VAL);
    ASSERT_TRUE(utf8::parse_decimal("NaN"));
    EXPECT_TRUE(std::isnan(*utf8::parse_decimal("NaN")));
    EXPECT_TRUE(std::signbit(*utf8::parse_decimal("-0")));

    // The process locale may write fractions with a comma; tags do not.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* comma_locale : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // Locales the system does not have are skipped, so the check runs wherever one of them
        // exists.
        if (std::setlocale(LC_NUMERIC, comma_locale) == nullptr) continue;
        EXPECT_EQ(utf8::parse_decimal("128.5"), 128.5) << comma_locale;
        EXPECT_EQ(utf8::parse_decimal("128,5"), std::nullopt) << comma_locale;
    }
    // Restores the saved locale, so later tests do not run with a comma locale.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(PyFormat, PlaceholdersAndSpecs) {
    // Placeholders take Python-style specs. .0f rounds 12.5 to 12, the even neighbour. A comma
    // groups thousands. % multiplies by 100 (0.256 becomes 25.6%), and doubled braces are literal.
    struct Case { const char* text; TParams params; const char* want; } cases[] = {
        {"{n} Fans", {{"n", 3}}, "3 Fans"},
        {"{x}", {{"x", 2.5}}, "2.5"},
        {"{x}", {{"x", 1.0}}, "1.0"},
        {"{pct:.0f}%", {{"pct", 12.5}}, "12%"},
        {"{pct:.0f}%", {{"pct", 13}}, "13%"},  // whole numbers take float formats
        {"{a:,}", {{"a", 1234567}}, "1,234,567"},
        {"{a:,.2f}", {{"a", -1234.5}}, "-1,234.50"},
        {"{a:+d}", {{"a", 5}}, "+5"},
        {"{s:>5}|", {{"s", "ab"}}, "   ab|"},
        {"{{lit}} {n}", {{"n", 1}}, "{lit} 1"},
        {"{r:.1%}", {{"r", 0.256}}, "25.6%"},
    };
    for (const auto& c : cases) {
        auto got = format_named(c.text, c.params);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.want) << c.text;
    }
    // A missing name, an integer spec on a fraction or an unclosed brace gives an empty optional,
    // not partial text.
    EXPECT_FALSE(format_named("{missing}", {{"n", 1}}));
    EXPECT_FALSE(format_named("{n:d}", {{"n", 1.5}}));
    EXPECT_FALSE(format_named("broken {", {{"n", 1}}));
    // float_repr switches to exponent form at 1e16, and whole values below that keep a trailing
    // .0.
    EXPECT_EQ(float_repr(1e16), "1e+16");
    EXPECT_EQ(float_repr(0.1), "0.1");
    EXPECT_EQ(float_repr(123456789012345.0), "123456789012345.0");
}

TEST(PyFormat, WidthPrecisionAndCharactersStayWithinBounds) {
    // Width and precision are each capped at 1000. A precision on a string limits its length, so
    // "ab" stays whole.
    const TParams params = {{"i", 65}, {"f", 2.5}, {"s", "ab"}};
    // Up to 1,000 characters are filled; beyond, the text cannot be filled.
    EXPECT_EQ(format_named("{i:1000}", params)->size(), 1000u);
    EXPECT_EQ(format_named("{s:.1000}", params), "ab");
    EXPECT_EQ(format_named("{f:.1000f}", params)->substr(0, 6), "2.5000");
    // Each of these asks for more than 1000 characters through the width or the precision,
    // including numbers that do not fit an int, and each makes the whole call fail.
    for (const char* text : {"{i:1001}", "{i:9999999999}", "{i:999999999}", "{s:.1001}", "{f:.99999999999f}",
                             "{f:1001.2f}"})
        EXPECT_FALSE(format_named(text, params)) << text;
    // A character is taken only where Unicode has one.
    struct Case { long long code; std::optional<std::string> want; } cases[] = {
        {65, "A"}, {0x10FFFF, "\U0010FFFF"}, {0x1F3B5, "\U0001F3B5"},
        {0x110000, std::nullopt}, {-1, std::nullopt}, {0xD800, std::nullopt},
        {9223372036854775807LL, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(format_named("{c:c}", {{"c", c.code}}), c.want) << c.code;
}

TEST(MoneyAndFans, FollowTheLanguage) {
    // Before any load_language call, the German form is expected: dot thousands, comma decimals
    // and the euro sign after the amount.
    EXPECT_EQ(fmt_money(1234.56), "1.234,56€");
    EXPECT_EQ(fmt_money(-1234.5), "-1.234,50€");
    EXPECT_EQ(fmt_money(0), "0,00€");
    load_language("en");
    EXPECT_EQ(fmt_money(1234.56), "€1,234.56");
    // The minus leads in English too, and a sum that rounds to nothing has none.
    EXPECT_EQ(fmt_money(-1234.5), "-€1,234.50");
    EXPECT_EQ(fmt_money(-8.5), "-€8.50");
    // -0.004 rounds to 0.00, and the minus is dropped with it.
    EXPECT_EQ(fmt_money(-0.004), "€0.00");
    // Whole euros and plain numbers, in each language's form; a sum that
    // rounds to nothing has no minus.
    struct Whole { const char* lang; double amount; const char* money; const char* number; } wholes[] = {
        {"de", 1234.5, "1.234€", "1.234,5"}, {"de", -0.4, "0€", "-0,4"}, {"de", 25000, "25.000€", "25.000,0"},
        {"en", 1234.5, "€1,234", "1,234.5"}, {"en", -1500, "-€1,500", "-1,500.0"}, {"en", 99, "€99", "99.0"},
    };
    for (const auto& w : wholes) {
        load_language(w.lang);
        EXPECT_EQ(fmt_money_whole(w.amount), w.money) << w.lang << " " << w.amount;
        EXPECT_EQ(fmt_number(w.amount, 1), w.number) << w.lang << " " << w.amount;
    }
    // Dates kept in either form read in the language's own.
    struct Date { const char* lang; const char* kept; const char* want; } dates[] = {
        {"de", "2026-06-26", "26.06.2026"},       {"de", "26.06.2026 14:05", "26.06.2026 14:05"},
        {"en", "26.06.2026 14:05", "2026-06-26 14:05"}, {"en", "2026-06-26", "2026-06-26"},
        {"en", "?", "?"},                          {"de", "2026-13-01", "2026-13-01"},
        {"en", "26.06.2026x", "26.06.2026x"},
    };
    for (const auto& d : dates) {
        load_language(d.lang);
        EXPECT_EQ(fmt_date(d.kept), d.want) << d.lang << " " << d.kept;
    }
    load_language("en");
    // Millions show one decimal: 1250000 gives 1.2M, and 1000000 gives 1.0M. Thousands show none,
    // with the rest dropped: 1999 gives 1K and 999999 gives 999K. Below 1000 and negative counts
    // are printed as they are.
    struct Case { long long n; const char* want; } fans[] = {
        {1250000, "1.2M"}, {12345678, "12.3M"}, {1000000, "1.0M"}, {1999, "1K"},
        {999999, "999K"}, {999, "999"}, {-5, "-5"},
    };
    for (const auto& c : fans) EXPECT_EQ(fmt_fans(c.n), c.want);
    load_language("de");
    // The German form uses a decimal comma in the M form too.
    EXPECT_EQ(fmt_fans(12345678), "12,3M");
}
