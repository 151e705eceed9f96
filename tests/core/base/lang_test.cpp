/*
 * Tests translation lookup: placeholder filling, the German and key fallbacks, plural forms for
 * one, number marks, stored language preferences and texts kept in records that are translated
 * again later. LangFixture builds a throwaway program folder, points the path layout at it and
 * clears the language state, so each test writes its own small de.json and en.json, calls
 * load_language and then checks what t and its helpers return. The ShippedTranslations tests take
 * no fixture and read the project's real language files instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace std::string_view_literals;
namespace fs = std::filesystem;

namespace {
// A program folder of our own with small translation files.
struct LangFixture : ::testing::Test {
    // Each test gets its own temporary folder, which stands in as the program folder holding
    // assets/lang and userdata.
    tvtest::TempDir prog;
    void SetUp() override {
        fs::create_directories(prog.path() / "assets" / "lang");
        fs::create_directories(prog.path() / "userdata");
        // The layout must point at the temporary folder before the reset, so that any language
        // state loaded afterwards resolves under it.
        set_path_layout_for_testing(PathLayout{prog.path(), false});
        // Clears the language and texts kept from an earlier test; without this a language loaded
        // before would leak into the next test's checks.
        reset_language_for_testing();
    }
    // Writes assets/lang/<code>.json under the temporary folder, so that load_language(code) finds
    // it.
    void write_lang(const std::string& code, const Json& j) {
        write_json_file(prog.path() / "assets" / "lang" / (code + ".json"), j);
    }
};
}  // namespace

// English texts come first. A key missing in English ("b") or empty there ("c") takes the German
// text, and a key found nowhere, or whose value is not a string ("_meta"), comes back as itself. A
// code with no file ("fr") loads as "de".
TEST_F(LangFixture, FallsBackToGermanThenToTheKey) {
    write_lang("de", {{"_meta", {{"x", 1}}}, {"a", "Hallo"}, {"b", "Nur deutsch"}, {"c", "Leer auf Englisch"}});
    write_lang("en", {{"a", "Hello"}, {"c", ""}});
    EXPECT_EQ(load_language("en"), "en");
    EXPECT_EQ(t("a"), "Hello");
    EXPECT_EQ(t("b"), "Nur deutsch");
    EXPECT_EQ(t("c"), "Leer auf Englisch");
    EXPECT_EQ(t("nowhere"), "nowhere");
    EXPECT_EQ(t("_meta"), "_meta");
    EXPECT_EQ(load_language("fr"), "de");
    EXPECT_EQ(t("a"), "Hallo");
}

// A text is filled only when every placeholder in it is given. With "b" missing the text comes
// back untouched, and extra values are ignored. "{{x}}" turns into "{x}" only when filling takes
// place: t("n") with no values leaves it doubled.
TEST_F(LangFixture, FillsPlaceholdersOrLeavesTheTextAlone) {
    write_lang("de", {{"two", "{a} und {b}"}, {"plain", "Kein Platz"}, {"n", "{n} Fans {{x}}"}});
    load_language("de");
    EXPECT_EQ(t("two", {{"a", 1}, {"b", "x"}}), "1 und x");
    EXPECT_EQ(t("two", {{"a", 1}}), "{a} und {b}");
    EXPECT_EQ(t("plain", {{"a", 1}}), "Kein Platz");
    EXPECT_EQ(t("n"), "{n} Fans {{x}}");
    EXPECT_EQ(t("n", {{"n", 7}}), "7 Fans {x}");
}

// Without language.json, load_language() gives "de". save_language writes the exact text checked
// here, and after the reset the current language is "en" again, read back from that file. A stored
// code with no language file ("fr") falls back to "de".
TEST_F(LangFixture, PreferenceIsStoredAndRestored) {
    write_lang("de", {{"a", "Hallo"}});
    write_lang("en", {{"a", "Hello"}});
    EXPECT_EQ(load_language(), "de");  // no preference file yet
    save_language("en");
    EXPECT_EQ(read_file(userdata_path("language.json")), "{\"language\": \"en\"}");
    reset_language_for_testing();
    EXPECT_EQ(get_current_language(), "en");
    write_json_file(userdata_path("language.json"), Json{{"language", "fr"}});
    EXPECT_EQ(load_language(), "de");
}

// English counts as a valid choice even with no en.json: the code stays "en" while the texts come
// from German.
TEST_F(LangFixture, EnglishWithoutFileKeepsTheCodeButGermanTexts) {
    write_lang("de", {{"a", "Hallo"}});
    EXPECT_EQ(load_language("en"), "en");
    EXPECT_EQ(get_current_language(), "en");
    EXPECT_EQ(t("a"), "Hallo");
}

// A broken de.json logs a German error line and leaves no texts, so t returns the bare key. A save
// that cannot be written still switches the current language.
TEST_F(LangFixture, BrokenFileGivesEmptyMapAndWriteFailureStillSwitches) {
    std::ofstream(prog.path() / "assets" / "lang" / "de.json") << "{ nope";
    testing::internal::CaptureStdout();
    load_language("de");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[LANG] Fehler beim Laden von de.json: "), std::string::npos);
    EXPECT_EQ(t("a"), "a");
    // the preference cannot be written when a folder has its name
    fs::create_directories(userdata_path("language.json") / "x");
    testing::internal::CaptureStdout();
    save_language("en");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[LANG] Fehler beim Speichern der Sprache: "), std::string::npos);
    EXPECT_EQ(get_current_language(), "en");
}

// Only the top level's texts count, a key given twice keeps its last text,
// and a file that is not one whole JSON object gives no texts at all, not
// the ones read before the fault.
TEST_F(LangFixture, OnlyAWholeObjectsTopLevelTextsAreRead) {
    // error tells whether the "[LANG] Fehler beim Laden" line must be printed for this file.
    struct Case {
        std::string_view file;
        std::map<std::string, std::string> texts;  // what t gives for a, b, c and x
        bool error;
    } cases[] = {
        {R"({"a": "A", "b": 1, "c": ["C"], "x": {"a": "inner"}})", {{"a", "A"}}, false},
        {R"({"_meta": {"a": "no", "x": ["no"]}, "a": "first", "a": "second", "b": null})", {{"a", "second"}}, false},
        {R"({"a": "A", "b": "B",)", {}, true},
        {R"({"a": "A"} {"b": "B"})", {}, true},
        {R"({"a": "A", "b": "Bü"} trailing)", {}, true},
        {R"(["a", "A"])", {}, true},
        {R"("a")", {}, true},
        {R"({"a": "A", "b": "B\u0000"})", {{"a", "A"}, {"b", std::string("B\0", 2)}}, false},
        {"{\"a\": \"A\0\"}"sv, {}, true},
        {R"({"a": "A", "b": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(prog.path() / "assets" / "lang" / "de.json", std::ios::binary | std::ios::trunc) << c.file;
        testing::internal::CaptureStdout();
        load_language("de");
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(said.find("[LANG] Fehler beim Laden von de.json: ") != std::string::npos, c.error) << said;
        for (const char* key : {"a", "b", "c", "x"}) {
            const auto want = c.texts.find(key);
            EXPECT_EQ(t(key), want == c.texts.end() ? std::string(key) : want->second) << key;
        }
    }
}

// The shipped files: both parse, and every German placeholder is in English too.
TEST_F(LangFixture, ACountOfOneTakesItsOwnWords) {
    // A key with a "_one" twin uses that twin when the count is one.
    write_lang("de", {{"saves", "{n} Spielstände"}, {"saves_one", "{n} Spielstand"}, {"left", "noch {weeks} Wochen"},
                      {"left_one", "noch {weeks} Woche"}, {"fans", "{n} Fans"}});
    write_lang("en", {{"saves", "{n} saves"}, {"saves_one", "{n} save"}, {"left", "{weeks} weeks left"},
                      {"left_one", "{weeks} week left"}, {"fans", "{n} fans"}});
    // Both the number 1 and the string "1" pick the "_one" text. Zero takes the plural in German,
    // and "fans" has no "_one" twin, so it stays "1 fans".
    struct Case { const char* lang; const char* key; TParams params; const char* want; } cases[] = {
        {"de", "saves", {{"n", 1}}, "1 Spielstand"},   {"de", "saves", {{"n", 4}}, "4 Spielstände"},
        {"de", "saves", {{"n", 0}}, "0 Spielstände"},  {"en", "saves", {{"n", 1}}, "1 save"},
        {"en", "saves", {{"n", "1"}}, "1 save"},       {"en", "saves", {{"n", 11}}, "11 saves"},
        {"en", "left", {{"weeks", 1}}, "1 week left"}, {"de", "left", {{"weeks", 2}}, "noch 2 Wochen"},
        {"en", "fans", {{"n", 1}}, "1 fans"},  // no word of its own for one: the text as it is
    };
    for (const auto& c : cases) {
        load_language(c.lang);
        EXPECT_EQ(t(c.key, c.params), c.want) << c.lang << " " << c.key;
    }
}

// "{n:,}" groups thousands and "{p:.1f}" keeps one decimal. German gives 12.345 and 71,5, English
// gives 12,345 and 71.5, and "{w}" has no format, so it prints as it is.
TEST_F(LangFixture, NumbersInTextsTakeTheMarksOfTheLanguage) {
    const Json texts = {{"x", "{n:,} Fans, {p:.1f}% ({w})"}};
    write_lang("de", texts);
    write_lang("en", texts);
    load_language("de");
    EXPECT_EQ(t("x", {{"n", 12345}, {"p", 71.5}, {"w", 3}}), "12.345 Fans, 71,5% (3)");
    load_language("en");
    EXPECT_EQ(t("x", {{"n", 12345}, {"p", 71.5}, {"w", 3}}), "12,345 Fans, 71.5% (3)");
}

// A line kept in a record reads in the language it is looked at in: its
// keys with their values, its money, a user's own wording per language.
TEST_F(LangFixture, KeptTextsReadInTheLanguageOfTheMoment) {
    // TextParts keeps keys, values and money rather than finished text. text() renders it in the
    // current language, and json() stores it so stored_text can render it again once the language
    // has changed; -1500 reads "-1.500€" in German and "-€1,500" in English.
    write_lang("de", {{"ev", "Ein Blog verreißt dich"}, {"rep", "{n} Ruf"}, {"role", "Rolle: {r}"}, {"title", "Veteran"},
                      {"milestone", "{n} Gigs Meilenstein"}});
    write_lang("en", {{"ev", "A blog tears you apart"}, {"rep", "{n} rep"}, {"role", "role: {r}"}, {"title", "veteran"},
                      {"milestone", "{n} gigs milestone"}});
    load_language("de");
    TextParts line;
    line.add("Ana: ").add_key("ev").add(" (").add_key("rep", {{"n", "-7"}}).add(") ").add_money_whole(-1500);
    line.add(" ").add_per_language({{"de", "Nachbar"}, {"en", "neighbour"}});
    EXPECT_EQ(line.text(), "Ana: Ein Blog verreißt dich (-7 Ruf) -1.500€ Nachbar");
    const Json kept = line.json();
    load_language("en");
    EXPECT_EQ(stored_text(kept), "Ana: A blog tears you apart (-7 rep) -€1,500 neighbour");
    // A value that is itself a kept text.
    EXPECT_EQ(t("role", params_from_json(Json{{"r", Json{{"key", "title"}}}})), "role: veteran");
    // A text stored in the language of its day, matched to its key.
    EXPECT_EQ(retranslated("80 Gigs Meilenstein", {"ev", "milestone"}), "80 gigs milestone");
    // retranslated matches a stored German text against the German texts of the given keys and
    // renders the match in the current language. For "80 Gigs Meilenstein" the count 80 is taken
    // from the stored text.
    EXPECT_EQ(retranslated("Ein Blog verreißt dich", {"ev"}), "A blog tears you apart");
    // Text that matches no given key is returned unchanged.
    EXPECT_EQ(retranslated("someone else's words", {"ev", "milestone"}), "someone else's words");
    // t_in looks a key up in the named language, whatever language is current.
    EXPECT_EQ(t_in("de", "title"), "Veteran");
    EXPECT_EQ(t_in("en", "title"), "veteran");
}

TEST(ShippedTranslations, BothFilesParseAndAgreeOnPlaceholders) {
    const fs::path dir = tvtest::project_dir() / "assets" / "lang";
    Json de = read_json_file_strict(dir / "de.json");
    Json en = read_json_file_strict(dir / "en.json");
    ASSERT_TRUE(de.is_object());
    ASSERT_TRUE(en.is_object());
    // Collects placeholder names. "{{" is skipped as an escaped brace, and a name ends at ':' or
    // '}', so "{n:,} Fans" gives "n". Only German placeholders are required in English, not the
    // other way round.
    auto placeholders = [](const std::string& s) {
        std::set<std::string> out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '{' && i + 1 < s.size() && s[i + 1] == '{') { ++i; continue; }
            if (s[i] != '{') continue;
            size_t end = s.find_first_of(":}", i);
            if (end != std::string::npos) out.insert(s.substr(i + 1, end - i - 1));
        }
        return out;
    };
    for (auto it = de.begin(); it != de.end(); ++it) {
        // "_meta" is skipped, and every other German value must be a string.
        if (it.key() == "_meta") continue;
        ASSERT_TRUE(it.value().is_string()) << it.key();
        ASSERT_TRUE(en.contains(it.key())) << "English text missing for " << it.key();
        const auto want = placeholders(it.value().get<std::string>());
        const auto got = placeholders(en[it.key()].get<std::string>());
        for (const auto& p : want) {
            EXPECT_TRUE(got.count(p)) << it.key() << " lacks {" << p << "} in English";
        }
    }
}

// The game's own English names read the same in German: each of them is in
// both files with one and the same text.
TEST(ShippedTranslations, NamesKeptInEnglishReadTheSameInBothFiles) {
    const fs::path dir = tvtest::project_dir() / "assets" / "lang";
    const Json de = read_json_file_strict(dir / "de.json");
    const Json en = read_json_file_strict(dir / "en.json");
    // A non-empty list keeps the loop below from passing with no checks at all.
    ASSERT_FALSE(SAME_IN_EVERY_LANGUAGE().empty());
    for (const std::string& key : SAME_IN_EVERY_LANGUAGE()) {
        ASSERT_TRUE(de.contains(key) && en.contains(key)) << key;
        EXPECT_FALSE(en[key].get<std::string>().empty()) << key;
        EXPECT_EQ(de[key], en[key]) << key;
    }
}

// A count written before a plural word ("{n} Tracks") must have a text of its
// own for one, or a single record reads "1 Tracks". Abbreviations ("Wo.")
// read the same for one and many.
TEST(ShippedTranslations, ACountBeforeAPluralWordHasItsOwnTextForOne) {
    // Lists, per language, the words that need a different text after a count of one.
    const fs::path dir = tvtest::project_dir() / "assets" / "lang";
    const std::map<std::string, std::set<std::string>> plurals = {
        {"de", {"Tracks", "Wochen", "Platten", "Slots", "Angebote", "Einträge", "Ereignisse", "Geräte", "Übergänge",
                "Spielstände", "Stopps", "Gigs", "Kredite", "Tage", "Stunden", "Releases", "Remixe", "Dateien",
                "Demos", "eigene", "verblasste", "harmonisch"}},
        {"en", {"tracks", "weeks", "records", "slots", "offers", "entries", "events", "transitions", "saves", "stops",
                "gigs", "loans", "days", "hours", "releases", "remixes", "files", "demos", "characters", "faded", "own"}}};
    for (const auto& [code, words] : plurals) {
        const Json texts = read_json_file_strict(dir / (code + ".json"));
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const std::string& key = it.key();
            // "_one" keys are the singular forms themselves, so they are skipped, as are values
            // that are not strings.
            if (!it.value().is_string() || key.ends_with("_one")) continue;
            const std::string text = it.value().get<std::string>();
            // Only the first "{n} " and the first "{weeks} " in a text are checked. The word runs
            // up to a space, '.', ',', ')' or the end, so "noch {weeks} Wochen" gives "Wochen" and
            // needs "left_one", while "{n} Wo." gives "Wo", which is not listed.
            for (const std::string count : {"{n} ", "{weeks} "}) {
                const size_t at = text.find(count);
                if (at == std::string::npos) continue;
                const size_t from = at + count.size();
                std::string word = text.substr(from, text.find_first_of(" .,)", from) - from);
                if (words.count(word))
                    EXPECT_TRUE(texts.contains(key + "_one")) << code << " " << key << ": \"" << text << "\"";
            }
        }
    }
}
