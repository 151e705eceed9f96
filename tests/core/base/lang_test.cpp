#include <gtest/gtest.h>

#include <fstream>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {
// A program folder of our own with small translation files.
struct LangFixture : ::testing::Test {
    tvtest::TempDir prog;
    void SetUp() override {
        fs::create_directories(prog.path() / "assets" / "lang");
        fs::create_directories(prog.path() / "userdata");
        set_path_layout_for_testing(PathLayout{prog.path(), false});
        reset_language_for_testing();
    }
    void write_lang(const std::string& code, const Json& j) {
        write_json_file(prog.path() / "assets" / "lang" / (code + ".json"), j);
    }
};
}  // namespace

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

TEST_F(LangFixture, FillsPlaceholdersOrLeavesTheTextAlone) {
    write_lang("de", {{"two", "{a} und {b}"}, {"plain", "Kein Platz"}, {"n", "{n} Fans {{x}}"}});
    load_language("de");
    EXPECT_EQ(t("two", {{"a", 1}, {"b", "x"}}), "1 und x");
    EXPECT_EQ(t("two", {{"a", 1}}), "{a} und {b}");
    EXPECT_EQ(t("plain", {{"a", 1}}), "Kein Platz");
    EXPECT_EQ(t("n"), "{n} Fans {{x}}");
    EXPECT_EQ(t("n", {{"n", 7}}), "7 Fans {x}");
}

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

TEST_F(LangFixture, EnglishWithoutFileKeepsTheCodeButGermanTexts) {
    write_lang("de", {{"a", "Hallo"}});
    EXPECT_EQ(load_language("en"), "en");
    EXPECT_EQ(get_current_language(), "en");
    EXPECT_EQ(t("a"), "Hallo");
}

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

// The shipped files: both parse, and every German placeholder is in English too.
TEST(ShippedTranslations, BothFilesParseAndAgreeOnPlaceholders) {
    const fs::path dir = tvtest::project_dir() / "assets" / "lang";
    Json de = read_json_file_strict(dir / "de.json");
    Json en = read_json_file_strict(dir / "en.json");
    ASSERT_TRUE(de.is_object());
    ASSERT_TRUE(en.is_object());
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
        if (it.key() == "_meta") continue;
        ASSERT_TRUE(it.value().is_string()) << it.key();
        ASSERT_TRUE(en.contains(it.key())) << "English text missing for " << it.key();
        const auto want = placeholders(it.value().get<std::string>());
        const auto got = placeholders(en[it.key()].get<std::string>());
        for (const auto& p : want) {
            // {s} carries the German plural ending; English words its plural without it.
            if (p == "s") continue;
            EXPECT_TRUE(got.count(p)) << it.key() << " lacks {" << p << "} in English";
        }
    }
}
