#pragma once
// Money and fan counts as the player reads them.
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Two decimals with grouping: German "1.234,56€", English "€1,234.56".
std::string fmt_money(double amount);

// Whole euros with grouping, as prices and fees read: German "1.234€",
// English "€1,234".
std::string fmt_money_whole(double amount);

// A number with `decimals` places and grouping in the current language:
// German "1.234,5", English "1,234.5".
std::string fmt_number(double value, int decimals);

// A plain decimal as the tables keep it ("0.5", "-12.25", "500") with the
// current language's decimal mark: German "0,5". No grouping, so a cell
// that shows it reads it back unchanged.
std::string decimal_in_language(std::string plain);

// A typed decimal: "0.5" in either language, and "0,5" in German, where
// the comma is the decimal mark. Nothing for anything else, nor for an
// infinity or "nan".
std::optional<double> read_decimal(std::string_view text);

// A date kept as "2026-06-26" or "26.06.2026", with or without a time
// ("14:05"), as the current language writes dates: German "26.06.2026
// 14:05", English "2026-06-26 14:05". Anything else stays as it is.
std::string fmt_date(const std::string& kept);

// 1.2M, 12K, 999.
std::string fmt_fans(long long fans);

// Two decimals with "," grouping and "." decimals ("1,234.56").
std::string group_thousands(double amount, int decimals, char group_sep = ',', char dec_sep = '.');

// The local time now in a strftime pattern ("%d.%m.%Y"); texts up to 63 bytes.
std::string local_time_text(const char* pattern);

}  // namespace tv
