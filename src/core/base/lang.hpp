#pragma once
// Translation: keys to texts of the current language, German as fallback,
// the key itself as last resort.

#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/named_format.hpp"

namespace tv {

// The supported languages in display order: code, display name.
const std::vector<std::pair<std::string, std::string>>& LANGUAGES();

// The keys of the game's own English names and captions (achievements,
// event formats, loans, the tap round's words, ...): they read the same in
// every language, so each language's file gives them the English text.
const std::vector<std::string>& SAME_IN_EVERY_LANGUAGE();

// Loads a language and makes it current; without a code, the stored
// preference. Returns the code now current.
std::string load_language(std::optional<std::string> code = std::nullopt);

// Stores the preference and loads the language (even when the write fails).
// Returns whether the preference was written: when not, the choice lasts
// only until the program ends.
bool save_language(const std::string& code);

// "de" or "en".
std::string get_current_language();

// The text of a key; placeholders stay as they are.
std::string t(const std::string& key);

// The text of a key with its named placeholders filled; a text that cannot be
// filled is returned unfilled. An empty list of values behaves like t(key).
// When the value "n" (else "weeks") is 1, the key's "_one" text is taken
// where there is one: plural forms are words of their own.
std::string t(const std::string& key, const TParams& params);

// The text of a key in the language `code` ("de" or "en", German as its
// fallback), whatever language is current: for tables that keep a fixed
// text beside their key, and for matching texts stored in an earlier
// language.
std::string t_in(const std::string& code, const std::string& key);

// A text kept in a record in the language of its day, read now: when it is
// the German or English text of one of `keys` (its placeholders filled with
// anything), that key's text in the current language with the same values;
// anything else as it stands.
std::string retranslated(const std::string& stored, const std::vector<std::string>& keys);

// A failure of the file system as the player reads it: the common ones
// (a file that is not there, no access, a full disk) in the current
// language, any other in the system's own words. No error reads as a file
// that is not there.
std::string system_error_text(const std::error_code& ec);

// The marks numbers are written with in the current language.
NumberMarks number_marks();

// The values of a text as a JSON object, kept beside a stored text (news,
// messages) so it can be filled again after a language switch.
Json params_json(const TParams& params);
// Those values read back from their JSON object. A value may itself be a
// kept text (stored_text); any other kind reads as its JSON text.
TParams params_from_json(const Json& params);

// A text made of pieces, each plain or a key with its values, kept as JSON
// beside what it reads now, so a record can show it in a later language:
// a news line "name: event (suffix)" is one.
class TextParts {
public:
    TextParts& add(const std::string& plain);
    TextParts& add_key(const std::string& key, const TParams& params = {});
    // Whole euros, written in the form of the language they are read in.
    TextParts& add_money_whole(double amount);
    // A user's own text with one wording per language code ("de", "en"):
    // the current language's, else the German.
    TextParts& add_per_language(const std::vector<std::pair<std::string, std::string>>& texts);
    TextParts& add(const TextParts& more);
    // Pieces kept earlier (a list as json() gives it).
    TextParts& add_kept(const Json& parts);
    // In the current language.
    const std::string& text() const { return text_; }
    const Json& json() const { return parts_; }

private:
    std::string text_;
    Json parts_ = Json::array();
};

// A kept text in the current language: a string as it stands, an object
// {"key", "params"} translated now, {"money_whole": n} in the language's
// money form, {"texts": {code: text}} in the current language's wording
// (else the German), a list of those joined.
std::string stored_text(const Json& value);

// Drops the loaded maps so the next use loads afresh (tests).
void reset_language_for_testing();

}  // namespace tv
