/*
 * Reads custom_styles.json into editable records, serves and changes the cells of the editor's
 * style table, checks new styles and whole file values, and saves the list. read_custom_styles
 * fills the in-memory list; custom_style_cell and edit_custom_style work on it row by row;
 * add_custom_style appends only after check_add_custom_style passes. save_custom_styles writes the
 * list back before entering its ranges into STYLE_BPM. check_custom_styles leans on
 * custom_style_tempo, the same reader genres.cpp uses, so a value it passes is one that reader
 * takes.
 */
#include "core/content/custom_styles.hpp"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/base/paths.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/custom_content.hpp"
#include "core/base/utf8.hpp"
#include "core/content/genres.hpp"
#include "core/content/styles.hpp"

namespace tv {

namespace {

constexpr const char* kFile = "custom_styles.json";
// The index is the table column: 0 name, 1 and 2 the tempo bounds, 3 the alias text.
// custom_style_cell and edit_custom_style both reject columns outside 0..3 before indexing.
constexpr const char* kColumnKeys[] = {"name", "bpm_lo", "bpm_hi", "aliases"};

// Surrounding blanks are stripped and one leading '+' is dropped, since std::from_chars takes no
// plus sign. " +128 " gives 128. "128.5", "12x", "" or a value past the int range give nothing,
// because the parse must use every character without error.
std::optional<int> whole_text(const std::string& text) {
    std::string s = utf8::strip(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    int out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

// A tempo the table takes: a number whose whole part an int field holds.
std::optional<int> stored_tempo(const Json& style, const char* key) {
    auto it = style.find(key);
    if (it == style.end()) return std::nullopt;
    const auto whole = rec::whole_within(*it, rec::kIntFieldLimit);
    if (!whole) return std::nullopt;
    return static_cast<int>(*whole);
}

// A string shows as it is. Any other value, such as the number 128 or a tempo stored as a list,
// shows as the text dump_json makes of it.
std::string text_of(const Json& v) { return v.is_string() ? v.get<std::string>() : dump_json(v, -1); }

}  // namespace

CustomStylesRead read_custom_styles() {
    CustomStylesRead read;
    const auto path = userdata_path(kFile);
    std::error_code ec;
    // A missing file, or a failing existence check, is not an error: the empty list with
    // unreadable false lets a first save create the file.
    if (!std::filesystem::exists(path, ec)) return read;
    Json data;
    try {
        data = read_json_file_strict(path, kMaxCustomContentBytes);
    } catch (const std::exception& e) {
        read.unreadable = true;
        read.reason = e.what();
        return read;
    }
    if (!data.is_array()) {
        read.unreadable = true;
        read.reason = "not a list";
        return read;
    }
    // Each item is moved out of data, which is local and dropped on return. A bare string keeps
    // its text unstripped and gets no aliases key; numbers, nulls and lists are skipped silently.
    for (Json& item : data) {
        if (item.is_string()) {
            read.styles.push_back(
                Json{{"name", item.get<std::string>()}, {"bpm_lo", kCustomStyleLo}, {"bpm_hi", kCustomStyleHi}});
        } else if (item.is_object()) {
            read.styles.push_back(std::move(item));
        }
    }
    return read;
}

std::string custom_style_cell(const Json& style, int column) {
    if (column < 0 || column > 3) return {};
    auto it = style.find(kColumnKeys[column]);
    // A null counts as missing, so a style with "bpm_lo": null shows 125 like one without the key.
    if (it == style.end() || it->is_null()) {
        if (column == 1) return std::to_string(kCustomStyleLo);
        if (column == 2) return std::to_string(kCustomStyleHi);
        return {};
    }
    return text_of(*it);
}

bool edit_custom_style(std::vector<Json>& styles, std::size_t row, int column, const std::string& text) {
    if (row >= styles.size() || column < 0 || column > 3) return false;
    Json& style = styles[row];
    const char* key = kColumnKeys[column];
    // A tempo is stored as an int even if the file held a string, so committing "150" over a
    // stored "150" turns the text into a number. A bpm_lo above bpm_hi is kept as typed;
    // STYLE_BPM().set orders the pair when it is entered.
    if (column == 1 || column == 2) {
        const auto tempo = whole_text(text);
        if (!tempo) return false;
        style[key] = *tempo;
    } else {
        style[key] = utf8::strip(text);
    }
    return true;
}

Refusal check_add_custom_style(const std::vector<Json>& styles, const std::string& name) {
    // The name is stripped before the empty and duplicate checks, so "  Schranz " clashes with a
    // stored "Schranz". Stored names are compared as they are.
    const std::string n = utf8::strip(name);
    if (n.empty()) return Outcome::refused("");
    for (const Json& s : styles) {
        auto it = s.find("name");
        // Refused with an empty message; the caller supplies the wording.
        if (it != s.end() && it->is_string() && it->get<std::string>() == n) return Outcome::refused("");
    }
    for (const std::string& builtin : BUILTIN_GENRES())
        if (builtin == n) return Outcome::refused("");
    return std::nullopt;
}

Outcome add_custom_style(std::vector<Json>& styles, const std::string& name, int bpm_lo, int bpm_hi,
                         const std::string& aliases) {
    if (auto refusal = check_add_custom_style(styles, name)) return *refusal;
    // For example, 150 and 130 are stored as bpm_lo 130 and bpm_hi 150.
    if (bpm_lo > bpm_hi) std::swap(bpm_lo, bpm_hi);
    styles.push_back(
        Json{{"name", utf8::strip(name)}, {"bpm_lo", bpm_lo}, {"bpm_hi", bpm_hi}, {"aliases", utf8::strip(aliases)}});
    return Outcome::ok("");
}

Refusal check_custom_styles(const std::string& member, const Json& value) {
    // Entries are reported one-based (i + 1). Only objects are checked further; plain strings and
    // other items are left to check_custom_records' verdict.
    if (auto refusal = check_custom_records(member, value, true)) return refusal;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& style = value[i];
        if (!style.is_object()) continue;
        const auto name = style.find("name");
        if (name != style.end() && !name->is_string()) return entry_refusal("ed_backup_value", member, i + 1, "name");
        // Both readers skip a nameless or blank-named object, so its tempos cannot spoil the file.
        if (name == style.end() || utf8::strip(name->get<std::string>()).empty()) continue;
        // The style list of the game drops the whole file over a tempo it
        // cannot read; the editor takes a number only while an int holds it.
        for (const char* key : {"bpm_lo", "bpm_hi"}) {
            const auto tempo = style.find(key);
            if (tempo == style.end()) continue;
            try {
                (void)custom_style_tempo(*tempo);
            } catch (const std::exception&) {
                return entry_refusal("ed_backup_value", member, i + 1, key);
            }
            // Only a JSON number reaches this test. A text such as "99999999999" passes because
            // custom_style_tempo clamps it into the int range.
            if (tempo->is_number() && !rec::whole_within(*tempo, rec::kIntFieldLimit))
                return entry_refusal("ed_backup_number", member, i + 1, key);
        }
    }
    return std::nullopt;
}

void save_custom_styles(const std::vector<Json>& styles) {
    // The file is written first: if writing throws, the loop never runs and STYLE_BPM stays as it
    // was.
    write_json_file(userdata_path(kFile), Json(styles), 2, false);
    for (const Json& style : styles) {
        auto name = style.find("name");
        const auto lo = stored_tempo(style, "bpm_lo");
        const auto hi = stored_tempo(style, "bpm_hi");
        // The name is entered exactly as stored, without stripping. Aliases set after it overwrite
        // any row of the same text, so a later style's alias can take over an earlier style's
        // range.
        if (name == style.end() || !name->is_string() || name->get<std::string>().empty() || !lo || !hi) return;
        const BpmRange range{*lo, *hi};
        STYLE_BPM().set(name->get<std::string>(), range);
        auto aliases = style.find("aliases");
        if (aliases != style.end() && aliases->is_string())
            for (const std::string& alias : split_style_aliases(aliases->get<std::string>()))
                STYLE_BPM().set(alias, range);
    }
}

}  // namespace tv
