#pragma once
// Translation: keys to texts of the current language, German as fallback,
// the key itself as last resort.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/named_format.hpp"

namespace tv {

// The supported languages in display order: code, display name.
const std::vector<std::pair<std::string, std::string>>& LANGUAGES();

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
std::string t(const std::string& key, const TParams& params);

// The text of a key in the language `code` ("de" or "en", German as its
// fallback), whatever language is current: for tables that keep a fixed
// text beside their key, and for matching texts stored in an earlier
// language.
std::string t_in(const std::string& code, const std::string& key);

// A text kept in a record in the language of its day, read now: when it is
// the German or English text of one of `keys`, that key's text in the
// current language; anything else as it stands.
std::string retranslated(const std::string& stored, const std::vector<std::string>& keys);

// The marks numbers are written with in the current language.
NumberMarks number_marks();

// The values of a text as a JSON object, kept beside a stored text (news,
// messages) so it can be filled again after a language switch.
Json params_json(const TParams& params);
// Those values read back from their JSON object; a value of another kind
// reads as its JSON text.
TParams params_from_json(const Json& params);

// Drops the loaded maps so the next use loads afresh (tests).
void reset_language_for_testing();

}  // namespace tv
