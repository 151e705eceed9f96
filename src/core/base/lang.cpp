/*
 * Keeps the current language's texts and the German fallback as shared, read-only maps behind one
 * mutex, loaded on first use from the stored preference and the assets' lang directory. Each
 * lookup copies the state under the lock and searches outside it, so a language load swaps whole
 * maps without disturbing a lookup already running. Texts can be filled with named values,
 * switched to a "_one" form for a count of one, and kept as JSON parts, so stored records read in
 * whatever language is current later. retranslated recovers a text's values by matching it against
 * each language's pattern for a key.
 */
#include "core/base/lang.hpp"

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/base/record_fields.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

using TextMap = std::unordered_map<std::string, std::string>;

// When the language is German, current and fallback point to the same map; copying the state
// copies only the pointers.
struct LangState {
    std::string code = "de";
    std::shared_ptr<const TextMap> current;
    std::shared_ptr<const TextMap> fallback;
};

// Guards g_loaded, g_state and g_other; every reader takes it before touching them.
std::mutex g_mutex;
bool g_loaded = false;
LangState g_state;
// Languages read for t_in, dropped whenever a language is loaded so a
// changed file is read anew.
std::unordered_map<std::string, std::shared_ptr<const TextMap>> g_other;

// The texts of a language file, taken straight from the parser: the files
// are the largest the start reads before its first frame, and a tree of
// one built only to be copied into the map cost as much again. Keeps the
// top level's texts (a key given twice keeps its last one, as the tree
// did); "_meta" and values of other kinds are left out.
class TopLevelTexts final : public nlohmann::json_sax<Json> {
public:
    // Fills the caller's map in place, so that map must outlive the parse.
    explicit TopLevelTexts(TextMap& into) : into_(into) {}
    // Set only when the outermost value opens an object; a top-level array or string leaves it
    // false, and load_file rejects the file.
    bool is_object = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Only strings directly under the top-level object count: in {"a": {"b": "x"}, "c": "y"} the
    // "x" arrives at depth 2 and is skipped, while "c" keeps "y".
    bool string(string_t& value) override {
        if (depth_ == 1 && key_ != "_meta") into_[key_] = std::move(value);
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth_++ == 0) is_object = true;
        return true;
    }
    // Nested keys leave key_ alone, so after a nested object closes, the next top-level string
    // still pairs with its own key.
    bool key(string_t& key) override {
        if (depth_ == 1) key_ = std::move(key);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    // Arrays raise the depth too, so strings inside a top-level array value sit at depth 2 and are
    // left out.
    bool start_array(std::size_t) override {
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    // Returning false stops the parse and makes sax_parse return false, which load_file turns into
    // an error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    TextMap& into_;
    int depth_ = 0;
    std::string key_;
};

// Never returns null. A missing file yields an empty map with no message; a read or parse failure
// is logged and also yields an empty map.
std::shared_ptr<const TextMap> load_file(const std::string& code) {
    auto map = std::make_shared<TextMap>();
    const fs::path path = assets_dir() / "lang" / (code + ".json");
    std::error_code ec;
    if (!fs::exists(path, ec)) return map;
    try {
        const std::string text = read_json_text_strict(path, kMaxLanguageBytes);
        TopLevelTexts texts(*map);
        if (!Json::sax_parse(text, &texts)) throw std::runtime_error(not_json_message(path));
        if (!texts.is_object) throw std::runtime_error("not a JSON object");
    } catch (const std::exception& e) {
        console_line("[LANG] Fehler beim Laden von " + code + ".json: " + e.what());
        // A fresh map, so entries the parser had already stored before the failure are not used.
        return std::make_shared<TextMap>();
    }
    return map;
}

bool supported(const std::string& code) {
    for (const auto& [c, name] : LANGUAGES())
        if (c == code) return true;
    return false;
}

fs::path preference_path() { return userdata_path("language.json"); }

std::string stored_preference() {
    return rec::text(read_json_file(preference_path(), Json::object()), "language", "de");
}

// Caller holds g_mutex.
std::string load_locked(std::optional<std::string> code) {
    // An unknown code, whether passed in or stored, falls back to German.
    std::string c = code ? *code : stored_preference();
    if (!supported(c)) c = "de";
    LangState next;
    next.code = c;
    // German is loaded on every call, even when another language becomes current, because lookup
    // needs it as fallback.
    next.fallback = load_file("de");
    if (c == "de") {
        next.current = next.fallback;
    } else {
        auto other = load_file(c);
        // A missing or broken file gives an empty map; German then stands in as current, while the
        // code stays the one chosen.
        next.current = other->empty() ? next.fallback : other;
    }
    // The state is replaced as a whole; snapshots taken earlier keep their old maps alive through
    // their shared pointers.
    g_state = std::move(next);
    g_loaded = true;
    // Cached other languages are dropped so a changed file is read again on the next t_in.
    g_other.clear();
    return c;
}

// Returns a copy, so the lookup that follows runs without the lock.
LangState snapshot() {
    std::lock_guard lock(g_mutex);
    if (!g_loaded) load_locked(std::nullopt);
    return g_state;
}

// An empty text counts as missing: it falls through to German, then to the key itself; a key
// absent from both, such as "x", reads "x".
std::string lookup(const LangState& s, const std::string& key) {
    if (s.current) {
        auto it = s.current->find(key);
        if (it != s.current->end() && !it->second.empty()) return it->second;
    }
    if (s.fallback) {
        auto it = s.fallback->find(key);
        if (it != s.fallback->end() && !it->second.empty()) return it->second;
    }
    return key;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& LANGUAGES() {
    static const std::vector<std::pair<std::string, std::string>> langs = {
        {"de", "Deutsch"},
        {"en", "English"},
    };
    return langs;
}

const std::vector<std::string>& SAME_IN_EVERY_LANGUAGE() {
    static const std::vector<std::string> keys = {
        // Event formats with an English name; the German-named ones have an
        // English text of their own.
        "event_fmt_house_party", "event_fmt_rave", "event_fmt_open_air",
        // Achievements the game names in English.
        "ach_name_first_gig", "ach_name_first_track", "ach_name_first_release", "ach_name_streams_100k",
        "ach_name_streams_1m", "ach_name_gigs_10", "ach_name_gigs_50", "ach_name_rep_50", "ach_name_rep_90",
        "ach_name_main_stage", "ach_name_producer_5", "ach_name_library_50", "ach_name_survive_1y",
        "ach_name_survive_5y", "ach_streams_1m_desc",
        // A gig's grade reads as the rules keep it: GREAT, OK or BAD.
        "gig_grade_great", "gig_grade_ok", "gig_grade_bad",
        "loan_name_label", "loan_name_investor",
        "resident_no_probe_gig",
        // The studio session's first phase and its grades, the wave cut's start.
        "studio_beat_title", "studio_beat_perfect", "studio_beat_good", "studio_beat_miss", "studio_incident_flow",
        "wavecut_start_btn",
        "dash_virality", "dash_studio_level", "dash_crowd_caption", "plan_abbr_net",
        "gig_mini_tap_key", "gig_mini_tap_count", "gig_mini_tap_count_one",
        "label_cap_advance", "label_cap_recouped", "tx_label_advance",
        "shop_status_dj_quality",
        "negotiation_arg_fans",
        "ed_club_name_ph", "ed_club_fee_caption", "ed_play_btn",
    };
    return keys;
}

std::string load_language(std::optional<std::string> code) {
    std::lock_guard lock(g_mutex);
    return load_locked(std::move(code));
}

// The preference is written only when keep_unreadable_beside allows it; the language is loaded
// whatever happened, even after an exception.
bool save_language(const std::string& code) {
    bool written = false;
    try {
        // One line, as the shipped default has it. A hand-edited one that
        // cannot be read is kept beside.
        if (keep_unreadable_beside(preference_path(), is_json_object, "LANG")) {
            write_json_file(preference_path(), Json{{"language", code}}, -1);
            written = true;
        }
    } catch (const std::exception& e) {
        console_line(std::string("[LANG] Fehler beim Speichern der Sprache: ") + e.what());
    }
    load_language(code);
    return written;
}

std::string get_current_language() { return snapshot().code; }

std::string t(const std::string& key) { return lookup(snapshot(), key); }

// Asking for the current code uses the current maps; "de" or an unsupported code uses German; any
// other code gets a map cached in g_other.
std::string t_in(const std::string& code, const std::string& key) {
    LangState s;
    {
        std::lock_guard lock(g_mutex);
        if (!g_loaded) load_locked(std::nullopt);
        s = g_state;
        if (code != s.code) {
            if (code == "de" || !supported(code)) {
                s.current = s.fallback;
            } else {
                // operator[] inserts an empty slot that is filled at once; load_file never returns
                // null, so each language is read only once until the next load.
                auto& other = g_other[code];
                if (!other) other = load_file(code);
                s.current = other;
            }
        }
    }
    return lookup(s, key);
}

namespace {

// The values `text` fills into `pattern`'s placeholders, when it is that
// pattern filled; a pattern without placeholders matches only itself.
std::optional<TParams> filled_from(const std::string& pattern, const std::string& text) {
    // A placeholder is a name with an optional ":..." format part, such as {n} or {amount:2}.
    static const std::regex placeholder(R"(\{([A-Za-z_][A-Za-z0-9_]*)(:[^{}]*)?\})");
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    std::string expression;
    std::vector<std::string> names;
    auto at = pattern.cbegin();
    for (std::sregex_iterator it(pattern.begin(), pattern.end(), placeholder), end; it != end; ++it) {
        // The literal text between placeholders gets a backslash before each regex special
        // character, so a "." or "(" in a pattern matches only itself.
        expression += std::regex_replace(std::string(at, pattern.cbegin() + it->position()), special, R"(\$&)");
        // Lazy, so each placeholder takes the shortest text that still lets the whole text match:
        // pattern "{n} Spiele" with text "4 Spiele" gives "(.+?) Spiele" and n = "4".
        expression += "(.+?)";
        names.push_back((*it)[1]);
        at = pattern.cbegin() + it->position() + it->length();
    }
    if (names.empty()) return pattern == text ? std::optional<TParams>(TParams{}) : std::nullopt;
    expression += std::regex_replace(std::string(at, pattern.cend()), special, R"(\$&)");
    std::smatch match;
    if (!std::regex_match(text, match, std::regex(expression))) return std::nullopt;
    TParams params;
    // Every value comes back as a string, numbers included.
    for (std::size_t i = 0; i < names.size(); ++i) params.emplace_back(names[i], match[i + 1].str());
    return params;
}

}  // namespace

// Keys are tried in order, and each key in every language in LANGUAGES order; the first pattern
// that matches decides. A key without a text looks itself up as its pattern, so it matches only a
// stored text equal to the key.
std::string retranslated(const std::string& stored, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        for (const auto& [code, name] : LANGUAGES())
            if (const auto params = filled_from(t_in(code, key), stored)) return t(key, *params);
    return stored;
}

std::string system_error_text(const std::error_code& ec) {
    // No error at all reads the same as a missing file.
    if (!ec || ec == std::errc::no_such_file_or_directory) return t("err_no_such_file");
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) return t("err_access_denied");
    if (ec == std::errc::no_space_on_device) return t("err_disk_full");
    if (ec == std::errc::read_only_file_system) return t("err_read_only");
    return ec.message();
}

// German gets its own pair of marks; every other language gets the default NumberMarks.
NumberMarks number_marks() { return get_current_language() == "de" ? NumberMarks{'.', ','} : NumberMarks{}; }

namespace {

// Whether a text counts one of something: its "n", else its "weeks", is 1.
bool counts_one(const TParams& params) {
    // "n" is checked before "weeks", and the first value with that name decides; the string "1"
    // counts, but "01" or "1.0" do not.
    for (const char* name : {"n", "weeks"})
        for (const auto& [param, value] : params) {
            if (param != name) continue;
            const auto& v = value.get();
            if (const auto* i = std::get_if<long long>(&v)) return *i == 1;
            if (const auto* d = std::get_if<double>(&v)) return *d == 1.0;
            return std::get<std::string>(v) == "1";
        }
    return false;
}

}  // namespace

std::string t(const std::string& key, const TParams& params) {
    const LangState s = snapshot();
    // A count of one reads in the key's "_one" text where it has one
    // ("1 Spielstand", "4 Spielstände").
    std::string text;
    if (counts_one(params)) {
        const std::string one = key + "_one";
        // lookup returns the key itself when nothing is found, so a result differing from the
        // "_one" key means that text exists.
        if (const std::string found = lookup(s, one); found != one) text = found;
    }
    if (text.empty()) text = lookup(s, key);
    if (params.empty()) return text;
    // The marks come from the same snapshot the text was read from, not from a fresh number_marks
    // call.
    auto filled = format_named(text, params, s.code == "de" ? NumberMarks{'.', ','} : NumberMarks{});
    return filled ? *filled : text;
}

// Clearing g_loaded makes the next snapshot or t_in load the stored preference again.
void reset_language_for_testing() {
    std::lock_guard lock(g_mutex);
    g_loaded = false;
    g_state = LangState{};
    g_other.clear();
}

Json params_json(const TParams& params) {
    Json out = Json::object();
    // A name given twice keeps its last value, since it overwrites the same slot.
    for (const auto& [name, value] : params) {
        Json& slot = out[name];
        std::visit([&slot](const auto& v) { slot = v; }, value.get());
    }
    return out;
}

// Integers become long long, other numbers double, strings stay strings; anything else goes
// through stored_text, so a kept text used as a value is translated on reading.
TParams params_from_json(const Json& params) {
    TParams out;
    if (!params.is_object()) return out;
    for (const auto& [name, value] : params.items()) {
        if (value.is_number_integer()) out.emplace_back(name, value.get<long long>());
        else if (value.is_number()) out.emplace_back(name, value.get<double>());
        else if (value.is_string()) out.emplace_back(name, value.get<std::string>());
        else out.emplace_back(name, stored_text(value));
    }
    return out;
}

std::string stored_text(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_array()) {
        std::string out;
        for (const Json& part : value) out += stored_text(part);
        return out;
    }
    if (value.is_object()) {
        if (const auto key = value.find("key"); key != value.end() && key->is_string())
            return t(key->get<std::string>(), params_from_json(value.value("params", Json::object())));
        if (const auto money = value.find("money_whole"); money != value.end() && money->is_number())
            return fmt_money_whole(money->get<double>());
        // Tries the current language's wording, then the German one; when neither is a string, the
        // piece reads as empty.
        if (const auto texts = value.find("texts"); texts != value.end() && texts->is_object()) {
            for (const std::string& code : {get_current_language(), std::string("de")})
                if (const auto it = texts->find(code); it != texts->end() && it->is_string()) return *it;
            return "";
        }
    }
    // Anything else, such as a number, a boolean, null or an object without a known field, reads
    // as its JSON text.
    return value.dump();
}

TextParts& TextParts::add(const std::string& plain) {
    // An empty piece adds neither text nor a part.
    if (plain.empty()) return *this;
    text_ += plain;
    parts_.push_back(plain);
    return *this;
}

TextParts& TextParts::add_key(const std::string& key, const TParams& params) {
    text_ += t(key, params);
    Json part{{"key", key}};
    // Params are stored only when given; on reading, stored_text falls back to an empty object,
    // which reads the same as no values.
    if (!params.empty()) part["params"] = params_json(params);
    parts_.push_back(std::move(part));
    return *this;
}

TextParts& TextParts::add_money_whole(double amount) {
    text_ += fmt_money_whole(amount);
    parts_.push_back(Json{{"money_whole", amount}});
    return *this;
}

TextParts& TextParts::add_per_language(const std::vector<std::pair<std::string, std::string>>& texts) {
    Json part{{"texts", Json::object()}};
    for (const auto& [code, text] : texts) part["texts"][code] = text;
    // The text comes through stored_text, so it reads exactly as the part will when read back
    // later.
    text_ += stored_text(part);
    parts_.push_back(std::move(part));
    return *this;
}

TextParts& TextParts::add_kept(const Json& parts) {
    // Anything but a list is ignored; each part is kept as given, and its text is worked out in
    // the current language now.
    if (!parts.is_array()) return *this;
    for (const Json& part : parts) {
        text_ += stored_text(part);
        parts_.push_back(part);
    }
    return *this;
}

TextParts& TextParts::add(const TextParts& more) {
    text_ += more.text_;
    for (const Json& part : more.parts_) parts_.push_back(part);
    return *this;
}

}  // namespace tv
