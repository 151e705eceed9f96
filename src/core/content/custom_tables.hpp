#pragma once
// The editor's side of the user's gear, software and event files: which
// records a page holds, what a save writes, new ids, and how the tables
// show numbers and an event's effects. No window is needed for any of it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

// The records of a content file as read: the objects of a list, in file
// order. Anything else (no list, numbers or texts in the list) holds none.
std::vector<Json> custom_records(const Json& file_value);

// The gear records of one category ("dj" or "prod").
std::vector<Json> gear_of_category(const Json& file_value, const std::string& cat);

// The gear file after the page of `cat` saves `page`: everything the file
// holds now that is not a record of that category, as stored, then `page`.
// Saving one category never drops the other's saved entries.
Json gear_file_after_save(const Json& stored, const std::string& cat, const std::vector<Json>& page);

// Before a gear save: the German and English name and description take the
// plain ones where the record has none yet, and `cat` is the page's.
void fill_gear_texts(Json& entry, const std::string& cat);

// The number of a new entry: the count plus one, raised while prefix + n is
// an id already in `entries` (after a delete the count alone can repeat one).
int next_custom_number(const std::string& prefix, const std::vector<Json>& entries);

// A table cell's text as a number: a finite decimal in the current
// language's form ("0.5" always, "0,5" in German), else nothing ("abc",
// "inf", and "128,5" in English leave the stored value as it is).
std::optional<double> cell_number(std::string_view text);

// A stored value as an editable cell shows it: texts as they are, whole
// numbers without a fraction ("500"), others the shortest way ("0.5",
// "500.0"); `missing` when the key is absent or null.
std::string plain_text(const Json& value, const std::string& missing = "0");

// Two decimals, rounded on the exact binary value ("0.62" for 0.625).
std::string two_decimals(double x);
// The same with its sign always written ("+0.40", "-0.30", "+0.00").
std::string signed_two_decimals(double x);

// The non-zero effects of a user event, money, fans, reputation, joined by
// two blanks ("+500€  -3 Ruf"); "–" when it has none.
std::string effect_summary(const Json& event);

}  // namespace tv
