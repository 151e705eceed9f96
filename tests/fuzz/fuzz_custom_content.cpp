// The user's content files. The first line names the file the rest of the
// input becomes (an unknown name picks one by its length); every other user
// file is removed, so each input stands alone. Then every reader of user
// content runs, and the rules that take its rows: buying each item, the
// fans of a gig at each venue, the chances of each residency club; the
// editor's style list is read and saved again; and the check a restored
// backup's member passes: a style list it passes is one the game's style
// list takes whole.

#include <algorithm>
#include <array>
#include <string>

#include "core/career/mixtape.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/genres.hpp"
#include "core/content/random_events.hpp"
#include "core/content/styles.hpp"
#include "core/content/theme_file.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/base/paths.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/player/player.hpp"
#include "fuzz_support.hpp"

namespace {

constexpr std::array<const char*, 8> kFiles = {
    "custom_equipment.json", "custom_software.json", "custom_distributors.json", "custom_venues.json",
    "custom_events.json",    "custom_styles.json",   "custom_clubs.json",        "ui_theme.json",
};

// The check a backup's member of this name passes.
tv::Refusal backup_check(const std::string& file, const tv::Json& value) {
    if (file == "custom_styles.json") return tv::check_custom_styles(file, value);
    if (file == "custom_clubs.json") return tv::check_custom_clubs(file, value);
    if (file == "ui_theme.json") return tv::check_theme_file(file, value);
    return tv::check_custom_records(file, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tvfuzz::isolate(tvfuzz::project_dir());
    tvfuzz::skip_flushes();
    // The tables and texts are made on first use: once here, so the first
    // input's time is its own.
    LLVMFuzzerTestOneInput(nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [name, body] = tvfuzz::first_line(tvfuzz::text_of(data, size));
    const char* chosen = kFiles[name.size() % kFiles.size()];
    for (const char* f : kFiles)
        if (name == f) chosen = f;
    for (const char* f : kFiles) {
        std::error_code ec;
        std::filesystem::remove(tv::userdata_path(f), ec);
    }
    tvfuzz::put_file(tv::userdata_path(chosen), body);

    const tv::Json value = tv::parse_json(std::string(body), tv::Json(tv::Json::value_t::discarded));
    const bool passes = !value.is_discarded() && !backup_check(chosen, value);
    if (passes && std::string(chosen) == "custom_styles.json") {
        std::size_t named = 0;
        for (const tv::Json& style : value)
            if ((style.is_string() && !tv::utf8::strip(style.get<std::string>()).empty()) ||
                (style.is_object() && !tv::utf8::strip(style.value("name", std::string())).empty()))
                ++named;
        if (tv::_load_custom_genres().size() != named) tvfuzz::fail("a style list the check passes loses styles");
    }
    if (std::string(chosen) == "ui_theme.json" && value.is_object()) {
        try {
            (void)tv::theme_widget_values(value, tv::Json::object());
        } catch (const tv::ThemeFileError&) {
            if (passes) tvfuzz::fail("a theme the check passes is refused by the theme tab");
        }
    }
    if (std::string(chosen) == "custom_styles.json") {
        const tv::CustomStylesRead styles = tv::read_custom_styles();
        if (!styles.unreadable) tv::save_custom_styles(styles.styles);
    }

    tv::Player player("Fuzz", "#FFFFFF");
    player.money = 1e12;
    for (const tv::Json& item : tv::get_equipment_catalog()) player.buy_equipment(tv::rec::text(item, "id"));
    (void)player.dj_quality();
    (void)player.prod_quality();
    (void)tv::get_software_catalog();
    (void)tv::get_distributor_catalog();
    for (const tv::Json& venue : tv::get_venues()) {
        player.gain_fans_from_gig(venue, 0.9);
        player.gain_fans_from_gig(venue, 0.2);
    }
    (void)player.total_fans();
    (void)tv::get_random_events();
    (void)tv::get_all_genres();
    (void)tv::_get_custom_genre_map();
    (void)tv::normalize_genre("deep house, techno");
    const tv::Json clubs = tv::get_world_clubs();
    (void)tv::dump_json(clubs);
    tv::MixtapeQuality mixtape;
    mixtape.score = 80;
    for (const tv::Json& club : tv::_get_all_resident_clubs()) {
        (void)tv::calc_resident_chance(player, club, mixtape);
        (void)tv::calc_mixtape_quality({}, tv::rec::opt_text(club, "club_id"));
    }
    (void)tv::get_available_resident_clubs(player);
    return 0;
}
