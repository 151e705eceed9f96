#pragma once
#include <string>
#include <vector>

namespace tv {

inline constexpr const char* VERSION = "6.7.42";
inline constexpr const char* VERSION_DATE = "2026-06-26";

std::string version_label();  // "v6.7.42"
std::string get_version_full();  // "v6.7.42 (2026-06-26)"

// The change log's first lines up to the (n + 1)-th version heading, at most 40.
std::vector<std::string> get_latest_changes(int n = 5);

}  // namespace tv
