// The check a catalogue passes before it takes the catalogue's place: the
// reader's own verdict, so a file passes exactly when the reader reads it as
// a catalogue, and the reader's limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/music/catalog_check.hpp"
#include "core/music/music_catalog.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Writes the text byte for byte to one fixed file, overwriting it on each call. The temporary
// stream is closed at the end of the statement, so the file is complete before its path is
// returned.
fs::path written(const std::string& text) {
    const fs::path p = tvtest::test_home() / "check.json";
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

}  // namespace

TEST(CatalogCheck, PassesExactlyWhatTheReaderReadsAsACatalogue) {
    // Sixty-four nested arrays pass and sixty-five fail, which sets the reader's depth limit at
    // 64.
    const std::string deep_ok = std::string(64, '[') + std::string(64, ']');
    const std::string deep_bad = std::string(65, '[') + std::string(65, ']');
    const struct {
        std::string text;
        CatalogFault fault;
    } cases[] = {
        {R"({"entries": [{"title": "A", "bpm": 128.5, "cover_b64": "AAAA"}]})", CatalogFault::none},
        {"[]", CatalogFault::none},
        {"\xEF\xBB\xBF [{\"title\": \"B\\u00e9\"}] \n", CatalogFault::none},
        {R"({"other": 1})", CatalogFault::none},
        {"[1e-400, 123456789012345678901234567890, -0.000000000000000000001]", CatalogFault::none},
        {deep_ok, CatalogFault::none},
        {"42", CatalogFault::not_catalog},
        {"\"text\"", CatalogFault::not_catalog},
        {"null", CatalogFault::not_catalog},
        {"", CatalogFault::not_json},
        {"{\"entries\": [", CatalogFault::not_json},
        {"[1e400]", CatalogFault::not_json},
        {"[1.0e99999999999999999999]", CatalogFault::not_json},
        {"[01]", CatalogFault::not_json},
        {"[1] x", CatalogFault::not_json},
        {"[\"\\x\"]", CatalogFault::not_json},
        {"{\"a\\u00zz\": 1}", CatalogFault::not_json},
        {"[\"a\x01\"]", CatalogFault::not_json},
        {deep_bad, CatalogFault::not_json},
        {"42x", CatalogFault::not_json},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(check_catalog_file(written(c.text)), c.fault);
        const auto read = parse_catalog_text(c.text);
        // The file check and the in-memory reader must agree: no fault exactly when the text
        // parses to an object or array. So "42" parses but is not_catalog, and {"other": 1} passes
        // even without entries.
        EXPECT_EQ(c.fault == CatalogFault::none, read && (read->is_object() || read->is_array()));
    }
}

TEST(CatalogCheck, RefusesPastTheLimitAndWhatIsNoFile) {
    const fs::path p = written("[1, 2, 3]");
    // "[1, 2, 3]" is 9 bytes, so a limit of 9 passes and 8 is too_large; the limit includes its
    // own value.
    EXPECT_EQ(check_catalog_file(p, 9), CatalogFault::none);
    EXPECT_EQ(check_catalog_file(p, 8), CatalogFault::too_large);
    EXPECT_EQ(check_catalog_file(tvtest::test_home() / "none.json"), CatalogFault::missing);
    // The test home is a directory, not a missing path, so it fails as not_regular.
    EXPECT_EQ(check_catalog_file(tvtest::test_home()), CatalogFault::not_regular);
}
