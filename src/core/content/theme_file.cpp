/*
 * Checks, normalises, gathers, writes and reads the editor's colour theme. Typed text passes
 * through theme_colour into collect_theme, which builds the theme object. A theme read back passes
 * through theme_widget_values, which fills the widgets and takes missing colours from the
 * defaults. Export puts a `_meta` block in front of the theme's members, and import removes that
 * block again, so the members survive a round trip. check_theme_file and holds_theme_key judge an
 * object from outside before it is taken. The two validators at the top serve both the typed path
 * and the file check.
 */
#include "core/content/theme_file.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace fs = std::filesystem;

bool is_theme_colour(std::string_view text) {
    // The size test runs first, so text[0] is only read on a seven-byte text; an empty text gives
    // false. Each byte is cast to unsigned char because isxdigit on a negative char is undefined.
    return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

bool is_theme_font_family(std::string_view text) {
    // The limit of 100 counts bytes, not characters. Bytes at 0x80 and above pass, so UTF-8
    // letters are allowed; only control bytes below 0x20 and the listed punctuation are refused.
    if (text.empty() || text.size() > 100) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == '"' || c == '\'' || c == '{' || c == '}' || c == ';' || c == '\\' || c == '%')
            return false;
    return true;
}

Refusal check_theme_file(const std::string& member, const Json& value) {
    // A missing key is never refused; only a key that is present and holds the wrong kind of value
    // is.
    if (!value.is_object()) return Outcome::refused("ed_backup_not_object", {{"member", member}});
    const auto refused = [&](const std::string& field) {
        return Outcome::refused("ed_backup_theme_value", {{"member", member}, {"field", field}});
    };
    // Keys are checked in THEME_COLOUR_KEYS order and the first bad one is returned, so a file
    // with several bad colours names only the earliest one.
    for (const char* key : THEME_COLOUR_KEYS) {
        const auto it = value.find(key);
        if (it != value.end() && !(it->is_string() && is_theme_colour(it->get_ref<const std::string&>())))
            return refused(key);
    }
    if (const auto it = value.find("font_family");
        it != value.end() && !(it->is_string() && is_theme_font_family(it->get_ref<const std::string&>())))
        return refused("font_family");
    if (const auto it = value.find("font_size"); it != value.end()) {
        const double limit = static_cast<double>(rec::kIntFieldLimit);
        // The negated range test also refuses NaN, because every comparison with NaN is false.
        // Exactly ±limit passes, and fractions pass too; theme_widget_values truncates them later.
        if (!it->is_number() || !(it->get<double>() >= -limit && it->get<double>() <= limit))
            return refused("font_size");
    }
    return std::nullopt;
}

std::optional<std::string> theme_colour(std::string_view typed) {
    // Example: "  fa4c29 " strips to "fa4c29", gains the "#", passes the seven-character test and
    // comes back as "#FA4C29". A lone "#" fails the length test.
    std::string s = utf8::strip(typed);
    if (s.empty() || s.front() != '#') s.insert(s.begin(), '#');
    if (!is_theme_colour(s)) return std::nullopt;
    // Upper-casing leaves the leading '#' as it is.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Json collect_theme(const std::vector<std::pair<std::string, std::string>>& typed, const std::string& family,
                   int size) {
    Json theme = Json::object();
    // The outer loop over the keys fixes the key order of the result. If `typed` names a key
    // twice, the later accepted value overwrites the earlier one. Pairs whose key is not a colour
    // key are dropped. A rejected colour leaves its key absent rather than empty.
    for (const char* key : THEME_COLOUR_KEYS)
        for (const auto& [k, text] : typed)
            if (k == key)
                if (auto colour = theme_colour(text)) theme[key] = *colour;
    // The family and the size are stored as given, with no check here.
    theme["font_family"] = family;
    theme["font_size"] = size;
    return theme;
}

ThemeWidgetValues theme_widget_values(const Json& theme, const Json& defaults) {
    ThemeWidgetValues out;
    // The lambda returns a pointer into `j`, so it is only valid while the caller's theme or
    // defaults live. A non-object, null included, reads as having no members.
    auto member = [](const Json& j, const char* key) -> const Json* {
        if (!j.is_object()) return nullptr;
        const auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };
    for (const char* key : THEME_COLOUR_KEYS) {
        const Json* v = member(theme, key);
        if (!v) v = member(defaults, key);
        // A value is looked up in the theme first, then in the defaults, then white is used. A
        // non-string value in the theme throws even when the defaults hold a good value. The text
        // is upper-cased but not checked as a colour here.
        std::string colour = "#FFFFFF";
        if (v) {
            if (!v->is_string()) throw ThemeFileError(std::string(key) + ": no colour text");
            colour = utf8::to_upper(v->get<std::string>());
        }
        out.colours.emplace_back(key, colour);
    }
    // The family and the size come from the theme only; the defaults are not consulted for either.
    out.font_family = kThemeFontFamilyDefault;
    if (const Json* f = member(theme, "font_family")) {
        if (!f->is_string()) throw ThemeFileError("font_family: no text");
        out.font_family = f->get<std::string>();
    }
    if (const Json* s = member(theme, "font_size")) {
        if (!s->is_number()) throw ThemeFileError("font_size: no number");
        const double d = s->get<double>();
        // Examples: 22.7 is clamped to 18, 9 is raised to 10, and 12.9 stays and truncates to 12;
        // a non-finite value gives 13. Clamping before the cast keeps the int conversion in range.
        const double kept = std::isfinite(d) ? std::clamp(d, double(kThemeFontMin), double(kThemeFontMax))
                                             : double(kThemeFontDefault);
        out.font_size = static_cast<int>(trunc_toward_zero(kept));
    }
    return out;
}

fs::path theme_export_path(const fs::path& typed) {
    // The suffix test is byte-wise and case-sensitive: "theme.JSON" becomes "theme.JSON.json".
    const std::string s = typed.string();
    if (s.size() >= 5 && s.compare(s.size() - 5, 5, ".json") == 0) return typed;
    return fs::path(s + ".json");
}

void write_theme_export(const fs::path& path, const Json& theme, const std::string& created) {
    Json file = Json::object();
    // The name is the path's stem, so "my.theme.json" gives "my.theme". The members are copied
    // after `_meta`, so a theme member named `_meta` would replace this block.
    file["_meta"] = Json{{"name", path.stem().string()},
                         {"version", "3.3.0"},
                         {"created", created},
                         {"game", "TONVELARWERKHOF DJ Simulator"}};
    for (const auto& [key, value] : theme.items()) file[key] = value;
    write_json_file(path, file, 2, false);
}

Json read_theme_import(const fs::path& path) {
    Json data;
    // Every std::exception from the strict reader is rethrown as ThemeFileError with the same
    // message, so callers need to catch only one type.
    try {
        data = read_json_file_strict(path);
    } catch (const std::exception& e) {
        throw ThemeFileError(e.what());
    }
    if (!data.is_object()) throw ThemeFileError(path.filename().string() + ": no JSON object");
    // Erasing an absent key does nothing, so a file without `_meta` imports unchanged.
    data.erase("_meta");
    return data;
}

bool holds_theme_key(const Json& data) {
    if (!data.is_object()) return false;
    // Returns on the first theme key it finds. An empty object, or one holding only unknown keys,
    // gives false.
    for (const auto& [key, value] : data.items()) {
        if (key == "font_family" || key == "font_size") return true;
        for (const char* k : THEME_COLOUR_KEYS)
            if (key == k) return true;
    }
    return false;
}

}  // namespace tv
