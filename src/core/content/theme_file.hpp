#pragma once
// The colour theme as the editor's theme tab edits it, and the shareable
// theme file it exports and imports.

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

// The sixteen colour keys of a theme, in the order the tab and the files
// list them.
inline constexpr std::array<const char*, 16> THEME_COLOUR_KEYS = {
    "BG",     "BG2",  "PANEL", "PANEL2", "BORDER", "ORANGE", "CYAN",  "YELLOW",
    "GREEN",  "RED",  "PURPLE", "PINK",  "WHITE",  "GRAY",   "GRAY2", "GRAY3"};

inline constexpr int kThemeFontMin = 10;
inline constexpr int kThemeFontMax = 18;
inline constexpr int kThemeFontDefault = 13;
inline constexpr const char* kThemeFontFamilyDefault = "Courier New";
inline constexpr const char* kThemeExportName = "tonvelarwerkhof_theme.json";

// Whether a text is exactly "#" and six hexadecimal digits, either case.
bool is_theme_colour(std::string_view text);

// Whether a text may stand as the font family: a family goes into style
// sheets inside quotes, and anything that could end the quote or the rule
// would make the toolkit drop the whole sheet.
bool is_theme_font_family(std::string_view text);

// Whether a theme file's value is what the theme reader takes whole: an
// object whose colour keys hold colours, whose `font_family` is a plain
// family and whose `font_size` is a number the game reads. The refusal
// names `member` and the field.
Refusal check_theme_file(const std::string& member, const Json& value);

// A typed colour: trimmed, "#" put in front when missing. Nothing unless that
// is "#" and six hexadecimal digits; then in upper case ("fa4c29" gives
// "#FA4C29").
std::optional<std::string> theme_colour(std::string_view typed);

// The theme the tab's widgets hold: each colour that theme_colour accepts,
// in key order, then `font_family` and `font_size`.
Json collect_theme(const std::vector<std::pair<std::string, std::string>>& typed, const std::string& family,
                   int size);

// What a theme read from a file is wrong about.
struct ThemeFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The values the tab's widgets take from a theme: per colour key the theme's
// value, else the default's, else "#FFFFFF" (upper case); the family, else
// "Courier New"; the size, else 13, kept within 10..18. Throws ThemeFileError
// when a colour or the family is no text or the size no number.
struct ThemeWidgetValues {
    std::vector<std::pair<std::string, std::string>> colours;
    std::string font_family;
    int font_size = kThemeFontDefault;
};
ThemeWidgetValues theme_widget_values(const Json& theme, const Json& defaults);

// The export path the player typed, with ".json" appended when missing.
std::filesystem::path theme_export_path(const std::filesystem::path& typed);

// Writes the shareable file: `_meta` (name from the path, version, `created`
// as today's "YYYY-MM-DD", game) and then the theme's members; indent 2,
// non-ASCII kept, atomic. Throws std::runtime_error with the reason.
void write_theme_export(const std::filesystem::path& path, const Json& theme, const std::string& created);

// Reads a theme file as the import takes it: a JSON object without its
// `_meta`. Throws ThemeFileError when it cannot be read, is no JSON or no
// object.
Json read_theme_import(const std::filesystem::path& path);

// Whether any member names a theme key (a colour, `font_family`, `font_size`).
bool holds_theme_key(const Json& data);

}  // namespace tv
