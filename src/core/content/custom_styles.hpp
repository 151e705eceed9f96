#pragma once
// The player's own music styles (custom_styles.json): each a name, a tempo
// range and a comma-separated alias text. The content editor keeps the list
// in memory while it is edited; only saving writes the file and enters the
// ranges into the running program's tempo table.

#include <cstddef>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

// The range a style gets when the file names it without one.
inline constexpr int kCustomStyleLo = 125;
inline constexpr int kCustomStyleHi = 145;

// The styles as read: records in file order (a bare name becomes a record
// with the default range, anything else is left out). `unreadable` tells a
// file that exists but could not be read from a missing one; the list is
// empty then and a save must be confirmed before it replaces the file.
struct CustomStylesRead {
    std::vector<Json> styles;
    bool unreadable = false;
    std::string reason;
};
CustomStylesRead read_custom_styles();

// What a table cell shows: the name, the two tempos (default range when
// missing) and the alias text. Columns 0..3.
std::string custom_style_cell(const Json& style, int column);

// A committed cell: the name and the aliases take the trimmed text, a tempo
// the whole number of the text; a tempo that is no whole number leaves the
// style as it was. No range check here: the table takes what is typed.
// False when nothing changed.
bool edit_custom_style(std::vector<Json>& styles, std::size_t row, int column, const std::string& text);

// Adding a style from the form: refused for an empty name or one that a
// custom or built-in style already has (compared exactly). The range is put
// in order.
Refusal check_add_custom_style(const std::vector<Json>& styles, const std::string& name);
Outcome add_custom_style(std::vector<Json>& styles, const std::string& name, int bpm_lo, int bpm_hi,
                         const std::string& aliases);

// Whether a style file's value is one the style readers take whole: a list
// of styles (records or plain names), each name a text, each tempo one the
// game's style list reads and, as a number, one an int field holds, and no
// number beyond what the game reads. The refusal names `member`.
Refusal check_custom_styles(const std::string& member, const Json& value);

// Writes the whole list (atomically; throws with the reason, the old file
// stays), then enters each style's range under its name and every alias
// into the tempo table, in list order; a style without a name or a whole
// tempo ends the entering there.
void save_custom_styles(const std::vector<Json>& styles);

}  // namespace tv
