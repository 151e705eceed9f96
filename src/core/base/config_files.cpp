/*
 * Reads and updates two JSON files, the home configuration and settings.json in the user-data
 * folder. Readers give an empty object when a file is missing or not an object; updaters catch any
 * exception, log it under a tag and return false.
 */
#include "core/base/config_files.hpp"

#include "core/base/console.hpp"
#include "core/base/paths.hpp"

namespace tv {

namespace fs = std::filesystem;

fs::path home_config_path() { return home_dir() / ".tonvelar_config.json"; }

Json read_home_config() {
    Json cfg = read_json_file(home_config_path(), Json::object());
    return cfg.is_object() ? cfg : Json::object();
}

bool update_home_config(const Json& keys) {
    try {
        // Indent 2 with UnreadableFile::keep, so a home file that is not a readable object stays
        // as it is.
        return update_json_object_file(home_config_path(), keys, 2, UnreadableFile::keep, "Config");
    } catch (const std::exception& e) {
        log_tagged("Config", e.what());
        return false;
    }
}

bool home_config_flag(const std::string& key) {
    const Json cfg = read_home_config();
    auto it = cfg.find(key);
    // Only a JSON true counts: a string "true" or the number 1 gives false.
    return it != cfg.end() && it->is_boolean() && it->get<bool>();
}

namespace {
fs::path settings_path() { return userdata_path("settings.json"); }

// For example 0, "", [] and {} are false, while 2, "no" and [0] are true.
bool truthy(const Json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) return !v.get<std::string>().empty();
    return !v.empty();  // list or object
}
}  // namespace

Json read_settings() {
    try {
        Json s = read_json_file(settings_path(), Json::object());
        return s.is_object() ? s : Json::object();
    } catch (const std::exception&) {
        return Json::object();
    }
}

bool update_settings(const Json& keys) {
    try {
        // Indent -1 writes the object on one line; an unreadable settings file is treated as {}.
        return update_json_object_file(settings_path(), keys, -1, UnreadableFile::keep_beside, "Settings");
    } catch (const std::exception& e) {
        log_tagged("Settings", e.what());
        return false;
    }
}

bool fullscreen_setting() {
    const Json s = read_settings();
    auto it = s.find("fullscreen");
    return it != s.end() && truthy(*it);
}

}  // namespace tv
