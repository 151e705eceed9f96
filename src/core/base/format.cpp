/*
 * Formats numbers, money, fan counts, dates and the local time for display, and reads typed
 * decimals back, all following the current language. English uses commas between thousands and a
 * dot for decimals; any other language swaps the two marks and puts the euro sign after the
 * amount. group_thousands does the digit work for the money and number formatters, and english()
 * picks the marks on every call.
 */
#include "core/base/format.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"

namespace tv {

// Prints the value with the fixed number of decimals, takes off the sign, then adds group_sep
// wherever a multiple of three digits remains to its right: 1234567.891 with 2 decimals becomes
// "1234567.89" and then "1,234,567.89".
std::string group_thousands(double amount, int decimals, char group_sep, char dec_sep) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, amount);
    std::string s(buf);
    bool neg = false;
    if (!s.empty() && s[0] == '-') {
        s.erase(0, 1);
        // A value that rounds to nothing reads 0, not -0.
        neg = s.find_first_not_of("0.") != std::string::npos;
    }
    std::string int_part = s;
    std::string frac;
    if (const size_t dot = s.find('.'); dot != std::string::npos) {
        int_part = s.substr(0, dot);
        frac = s.substr(dot + 1);
    }
    std::string grouped;
    const size_t n = int_part.size();
    for (size_t k = 0; k < n; ++k) {
        grouped.push_back(int_part[k]);
        const size_t left = n - k - 1;
        if (left > 0 && left % 3 == 0) grouped.push_back(group_sep);
    }
    std::string out = neg ? "-" : "";
    out += grouped;
    if (!frac.empty()) {
        out.push_back(dec_sep);
        out += frac;
    }
    return out;
}

namespace {

// Any exception from the language lookup counts as not English, so the other language's marks are
// used.
bool english() {
    try {
        return get_current_language() == "en";
    } catch (...) {
        return false;
    }
}

// The sign leads in both languages: "-€8.50", "-8,50€".
std::string money_with(double amount, int decimals) {
    const bool en = english();
    std::string digits = en ? group_thousands(amount, decimals, ',', '.') : group_thousands(amount, decimals, '.', ',');
    if (!en) return digits + "€";
    // The sign is taken off the digits so that the euro sign can follow it.
    const bool neg = !digits.empty() && digits[0] == '-';
    return neg ? "-€" + digits.substr(1) : "€" + digits;
}

}  // namespace

std::string fmt_money(double amount) { return money_with(amount, 2); }

std::string fmt_money_whole(double amount) { return money_with(round_half_even(amount, 0), 0); }

std::string fmt_number(double value, int decimals) {
    return english() ? group_thousands(value, decimals, ',', '.') : group_thousands(value, decimals, '.', ',');
}

std::string decimal_in_language(std::string plain) {
    if (!english())
        for (char& c : plain)
            if (c == '.') c = ',';
    return plain;
}

std::optional<double> read_decimal(std::string_view text) {
    std::string typed(text);
    // Outside English the comma is the decimal mark ("3,5" reads 3.5), but a plain "3.5" is still
    // accepted.
    if (!english() && typed.find(',') != std::string::npos) {
        // One mark per number: "1.234,5" is no number a cell takes.
        if (typed.find('.') != std::string::npos) return std::nullopt;
        for (char& c : typed)
            if (c == ',') c = '.';
    }
    const auto v = utf8::parse_decimal(typed);
    // Infinities and NaN are rejected as well as unparsable text.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::string fmt_date(const std::string& kept) {
    static const std::regex iso(R"(^(\d{4})-(\d{2})-(\d{2})(?: (\d{2}):(\d{2}))?$)");
    static const std::regex german(R"(^(\d{2})\.(\d{2})\.(\d{4})(?: (\d{2}):(\d{2}))?$)");
    std::smatch m;
    std::string y, mo, d;
    if (std::regex_match(kept, m, iso)) {
        y = m[1], mo = m[2], d = m[3];
    } else if (std::regex_match(kept, m, german)) {
        d = m[1], mo = m[2], y = m[3];
    } else {
        return kept;
    }
    const int month = std::stoi(mo), day = std::stoi(d);
    // Only the month range and the 1 to 31 day range are checked; text that fails either check is
    // returned unchanged.
    if (month < 1 || month > 12 || day < 1 || day > 31) return kept;
    std::string out = english() ? y + "-" + mo + "-" + d : d + "." + mo + "." + y;
    // In both patterns, groups 4 and 5 hold the optional hours and minutes.
    if (m[4].matched) out += " " + m[4].str() + ":" + m[5].str();
    return out;
}

std::string fmt_fans(long long f) {
    // Millions keep one decimal in the language's marks, so 2500000 becomes "2.5M" or "2,5M";
    // thousands are cut down by integer division, so 1999 becomes "1K".
    if (f >= 1000000) return fmt_number(static_cast<double>(f) / 1000000.0, 1) + "M";
    if (f >= 1000) return std::to_string(f / 1000) + "K";
    return std::to_string(f);
}

std::string local_time_text(const char* pattern) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // When strftime returns 0 (the text is empty or does not fit in 64 bytes), an empty string is
    // returned.
    return std::strftime(buf, sizeof buf, pattern, &local) ? std::string(buf) : std::string();
}

}  // namespace tv
