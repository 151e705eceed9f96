// Every translation key written literally in the code must have a German text,
// or the player would see the bare key.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "core/base/json_io.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

TEST(ShippedTranslations, EveryLiteralKeyInTheCodeHasAGermanText) {
    const fs::path root = tvtest::project_dir();
    const tv::Json de = tv::read_json_file_strict(root / "assets" / "lang" / "de.json");
    // t("key") and t("key", {...}); tr_key("...") style helpers are not scanned.
    const std::regex call(R"((?:^|[^A-Za-z0-9_])t\(\s*"([a-z][a-z0-9_]*)\")");
    std::set<std::string> missing;
    size_t seen = 0;
    for (const char* dir : {"src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                ++seen;
                const std::string key = (*it)[1];
                if (!de.contains(key)) missing.insert(entry.path().filename().string() + ": " + key);
            }
        }
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "keys without a German text:" << list;
    RecordProperty("literal_keys", static_cast<int>(seen));
}
