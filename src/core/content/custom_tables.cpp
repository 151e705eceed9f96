/*
 * Turns the user's gear, software and event files into table rows and back. custom_records and
 * gear_of_category pick the records a page shows; fill_gear_texts and gear_file_after_save prepare
 * what a gear save writes; next_custom_number picks a free id. The rest formats cells: plain_text
 * and two_decimals for stored numbers, cell_number for typed ones, and effect_summary for an
 * event's money, fans and reputation.
 */
#include "core/content/custom_tables.hpp"

#include <charconv>
#include <cmath>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"

namespace tv {

std::vector<Json> custom_records(const Json& file_value) {
    std::vector<Json> out;
    if (!file_value.is_array()) return out;
    for (const auto& item : file_value)
        if (item.is_object()) out.push_back(item);
    return out;
}

namespace {

bool of_category(const Json& item, const std::string& cat) {
    if (!item.is_object()) return false;
    auto it = item.find("cat");
    // The match is exact and case-sensitive: "DJ" is not the category "dj".
    return it != item.end() && it->is_string() && it->get_ref<const std::string&>() == cat;
}

// An effect as a whole number; what is no number counts as none.
long long whole(const Json& event, const char* key) {
    auto it = event.find(key);
    if (it == event.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // The value is clamped to ±1e15 before truncating, so the result stays within long long range.
    // NaN and infinity count as 0. For example, 2.9 gives 2 and -2.9 gives -2.
    return std::isfinite(v) ? trunc_toward_zero(clamp(v, -1e15, 1e15)) : 0;
}

std::string signed_whole(long long v) { return (v > 0 ? "+" : "") + fmt_number(static_cast<double>(v), 0); }

}  // namespace

std::vector<Json> gear_of_category(const Json& file_value, const std::string& cat) {
    std::vector<Json> out;
    if (!file_value.is_array()) return out;
    for (const auto& item : file_value)
        if (of_category(item, cat)) out.push_back(item);
    return out;
}

Json gear_file_after_save(const Json& stored, const std::string& cat, const std::vector<Json>& page) {
    Json out = Json::array();
    if (stored.is_array())
        for (const auto& item : stored)
            if (!of_category(item, cat)) out.push_back(item);
    for (const auto& entry : page) out.push_back(entry);
    return out;
}

void fill_gear_texts(Json& entry, const std::string& cat) {
    for (const char* key : {"name", "desc"}) {
        // With "" as the missing text, an absent name gives empty texts. Existing _de or _en keys
        // are never overwritten, but cat always is.
        const std::string plain = plain_text(entry.contains(key) ? entry[key] : Json(), "");
        for (const char* lang : {"_de", "_en"}) {
            const std::string own = std::string(key) + lang;
            if (!entry.contains(own)) entry[own] = plain;
        }
    }
    entry["cat"] = cat;
}

int next_custom_number(const std::string& prefix, const std::vector<Json>& entries) {
    auto taken = [&](int n) {
        const std::string id = prefix + std::to_string(n);
        for (const auto& e : entries) {
            auto it = e.find("id");
            if (it != e.end() && it->is_string() && it->get_ref<const std::string&>() == id) return true;
        }
        return false;
    };
    // Ids ev_1 and ev_3 (two entries, prefix "ev_") start the search at 3, which is taken, so 4 is
    // returned.
    int n = static_cast<int>(entries.size()) + 1;
    while (taken(n)) ++n;
    return n;
}

std::optional<double> cell_number(std::string_view text) { return read_decimal(text); }

std::string plain_text(const Json& value, const std::string& missing) {
    if (value.is_null()) return missing;
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) return float_repr(value.get<double>());
    return dump_json(value, -1);
}

std::string two_decimals(double x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    // A 64-byte buffer cannot hold the fixed notation of a value such as 1e100; to_chars then
    // fails and the shortest form is used instead.
    if (ec != std::errc()) return float_repr(x);
    std::string s(buf, end);
    // -0.004 rounds to "-0.00", which is shown as "0.00", so signed_two_decimals writes "+0.00".
    return s == "-0.00" ? "0.00" : s;
}

std::string signed_two_decimals(double x) {
    std::string s = two_decimals(x);
    return s.front() == '-' ? s : "+" + s;
}

std::string effect_summary(const Json& event) {
    if (!event.is_object()) return "–";
    std::string out;
    auto add = [&](long long v, const std::string& unit) {
        if (v == 0) return;
        if (!out.empty()) out += "  ";
        out += signed_whole(v) + unit;
    };
    // Money comes first and needs no separator, since out is still empty here. It uses the money
    // format rather than signed_whole.
    if (const long long money = whole(event, "money"); money != 0) {
        out += (money > 0 ? "+" : "") + fmt_money_whole(static_cast<double>(money));
    }
    add(whole(event, "fans"), t("ed_effect_fans"));
    add(whole(event, "reputation"), t("ed_effect_rep"));
    return out.empty() ? "–" : out;
}

}  // namespace tv
