// Every translation key the application writes literally has a German and
// an English text, so neither language shows a bare key.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "core/base/json_io.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

TEST(AppTexts, EveryLiteralKeyHasBothLanguages) {
    const fs::path root = tvtest::project_dir();
    const tv::Json de = tv::read_json_file_strict(root / "assets" / "lang" / "de.json");
    const tv::Json en = tv::read_json_file_strict(root / "assets" / "lang" / "en.json");
    // Matches t("key") only where t is not the tail of a longer identifier: the character before
    // it must be the start of the text or a non-identifier character. Keys must start with a
    // lowercase letter and use only lowercase letters, digits and underscores. Keys built at run
    // time never match, hence the list below.
    const std::regex call(R"((?:^|[^A-Za-z0-9_])t\(\s*"([a-z][a-z0-9_]*)\")");
    // The set keeps the report sorted and names each missing key once.
    std::set<std::string> missing;
    size_t seen = 0;
    // Only .cpp and .hpp files under src/app are scanned, at any depth.
    for (const auto& entry : fs::recursive_directory_iterator(root / "src" / "app")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            ++seen;
            const std::string key = (*it)[1];
            if (!de.contains(key)) missing.insert("de: " + key);
            if (!en.contains(key)) missing.insert("en: " + key);
        }
    }
    // Keys chosen at run time, not written as t("...") literals.
    for (const char* key : {"done_check", "btn_continue", "tab_tooltip_events", "tab_tooltip_tour",
                            "tab_tooltip_endgame", "menu_new_game", "menu_load_game", "menu_highscores", "menu_quit"}) {
        if (!de.contains(key)) missing.insert(std::string("de: ") + key);
        if (!en.contains(key)) missing.insert(std::string("en: ") + key);
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "keys without a text:" << list;
    // Requiring more than 20 matches catches a scan that found nothing at all, such as one from a
    // wrong root folder.
    EXPECT_GT(seen, 20u);
}
