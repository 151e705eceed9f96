#pragma once
// Music styles: the map from free-text genre tags to the game's styles, the
// tempo range of each style, and the tempo and energy guesses made from a
// style when a file tells us nothing better.
//
// The tempo table is shared by the whole process and changes at run time
// (user styles add rows) while the music scan reads it on its worker thread,
// so it is only reached through a locked interface.
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

// Lower-case tag -> style, in matching order: a tag that no key equals takes
// the first key found inside it, so the order decides.
extern const std::array<std::pair<std::string_view, std::string_view>, 92> GENRE_MAP;

struct BpmRange {
    int lo = 0;
    int hi = 0;
    bool operator==(const BpmRange&) const = default;
};

class StyleBpmTable {
public:
    // The range of a style, if it has one.
    std::optional<BpmRange> get(std::string_view style) const;
    // Adds a row or replaces one in place. The bounds are stored in order, so
    // a range entered upside down still gives a usable interval.
    void set(const std::string& style, BpmRange range);
    // A copy of every row in table order.
    std::vector<std::pair<std::string, BpmRange>> rows() const;
    size_t size() const;
    // Back to the built-in rows (tests).
    void reset();

private:
    friend StyleBpmTable& STYLE_BPM();
    StyleBpmTable();
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, BpmRange>> rows_;
};

// The one tempo table of the process, starting with the built-in rows.
StyleBpmTable& STYLE_BPM();

// The energy a style starts from before tempo and chance move it.
double style_base_energy(std::string_view style);

// A genre tag as a style name of the game; never fails. Reads the user's
// style aliases when the built-in map has no answer.
std::string normalize_genre(const std::string& raw);

// A random tempo inside the style's range (128..145 for an unknown style),
// one decimal. Draws once from the game's generator.
double estimate_bpm(const std::string& style);

// The style's base energy, raised by a tempo above 100 and moved by chance,
// at most 1.0, two decimals. Draws once from the game's generator.
double estimate_energy(const std::string& style, double bpm);

// The names of a comma-separated alias text, trimmed, empty ones left out.
std::vector<std::string> split_style_aliases(const std::string& aliases);

// The aliases of the user's styles (custom_styles.json): lower-case key ->
// style name, in first-written order. Built afresh on every call; a missing
// or broken file gives an empty map.
std::vector<std::pair<std::string, std::string>> _get_custom_genre_map();

}  // namespace tv
