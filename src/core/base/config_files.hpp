#pragma once
// The two small settings files outside the saves: the home configuration
// file (agreement, hints, highscore consent) and settings.json in the
// user-data folder (full screen). Each writer changes only its own keys.

#include <filesystem>

#include "core/base/json_io.hpp"

namespace tv {

// `.tonvelar_config.json` in the home folder.
std::filesystem::path home_config_path();

// The home configuration object; {} when the file is missing, unreadable or
// not an object.
Json read_home_config();

// Sets keys in the home configuration file and writes the whole object back
// (indent 2, UTF-8 kept). An existing file that is not a readable JSON
// object is never overwritten: the user may want to mend it by hand. Returns
// whether the file was written; never throws.
bool update_home_config(const Json& keys);

// A flag of the home configuration file; false when missing or not true.
bool home_config_flag(const std::string& key);

// `settings.json` in the user-data folder, read whole; {} when unreadable.
Json read_settings();

// Sets keys in settings.json, on one line; an unreadable file counts as {}.
// Returns whether the file was written; never throws.
bool update_settings(const Json& keys);

// Whether the window opens full screen: `fullscreen` is set to anything
// but false, null, zero or an empty text, list or object.
bool fullscreen_setting();

}  // namespace tv
