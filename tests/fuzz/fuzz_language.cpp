// Language files and the language preference. The first line says which
// file the rest of the input becomes: "de" or "en" (the shipped texts) or
// "language.json" (the preference in the user-data folder); an unknown line
// picks one by its length. The other files hold a few texts of the shipped
// kind (the whole shipped files would make every run parse 50 KB of text
// that is not being tested). Then the language loads as at start, and every
// key of the fuzzed file is looked up and filled with values of every kind.

#include <array>
#include <string>
#include <utility>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "fuzz_support.hpp"

namespace {

namespace fs = std::filesystem;

fs::path g_program;
std::string g_de;
std::string g_en;

const tv::TParams& params() {
    static const tv::TParams values = {
        {"name", "Köln"},   {"label", "LABEL"}, {"artist", "X"},     {"cost", 1200},
        {"city", "Berlin"}, {"amount", 99.5},   {"weeks", 3},        {"n", -7},
        {"pct", 0.25},      {"fans", 123456789LL}, {"stage", 2},     {"rep", 55.5},
        {"big", 9223372036854775807LL},          {"small", -9223372036854775807LL - 1},
        {"huge", 1e308},    {"tiny", 5e-324},    {"text", std::string(300, 'a')},
    };
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path home = tvfuzz::isolate(tvfuzz::project_dir());
    g_program = home / "program";
    fs::create_directories(g_program / "assets" / "lang");
    fs::create_directories(g_program / "userdata");
    // The first texts of the shipped files, and one with every kind of placeholder.
    for (const auto& [code, out] : {std::pair<const char*, std::string*>{"de", &g_de}, {"en", &g_en}}) {
        const tv::Json shipped =
            tv::read_json_file(tvfuzz::project_dir() / "assets" / "lang" / (std::string(code) + ".json"));
        tv::Json few = tv::Json::object();
        for (auto it = shipped.begin(); it != shipped.end() && few.size() < 30; ++it) few[it.key()] = it.value();
        few["loan_success"] = "{name}: {amount:,.2f} € ({weeks:>3} Wochen, {pct:.0%}, {fans:,})";
        *out = tv::dump_json(few);
    }
    tvfuzz::isolate(g_program);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [name, body] = tvfuzz::first_line(tvfuzz::text_of(data, size));
    constexpr std::array<std::string_view, 3> kFiles = {"de", "en", "language.json"};
    std::string_view chosen = kFiles[name.size() % kFiles.size()];
    for (std::string_view f : kFiles)
        if (name == f) chosen = f;

    const fs::path lang = g_program / "assets" / "lang";
    tvfuzz::put_file(lang / "de.json", chosen == "de" ? body : std::string_view(g_de));
    tvfuzz::put_file(lang / "en.json", chosen == "en" ? body : std::string_view(g_en));
    const fs::path preference = tv::userdata_path("language.json");
    if (chosen == "language.json") {
        tvfuzz::put_file(preference, body);
    } else {
        std::error_code ec;
        fs::remove(preference, ec);
    }

    tv::reset_language_for_testing();
    (void)tv::get_current_language();
    for (const char* code : {"de", "en"}) {
        (void)tv::load_language(std::string(code));
        const tv::Json texts = tv::parse_json(std::string(body));
        if (texts.is_object())
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                (void)tv::t(it.key());
                (void)tv::t(it.key(), params());
            }
        (void)tv::t("loan_success", params());
    }
    return 0;
}
