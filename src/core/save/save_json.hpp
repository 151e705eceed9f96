#pragma once
// Reading a save's text fast. A late game's save runs to megabytes, and the
// general JSON reader alone would spend most of a load's time budget on it.

#include <optional>
#include <string>
#include <string_view>

#include "core/base/json_io.hpp"

namespace tv {

// The document the text holds, as parse_json would read it (the same
// values, keys in file order, the later of two equal keys, nothing nested
// deeper than kMaxJsonDepth); none when parse_json would refuse it.
std::optional<Json> parse_save_text(const std::string& text);

// The text dump_json(value) gives (indent 2, UTF-8 kept, broken UTF-8
// replaced), written without the general writer's character-by-character
// pass over plain text: most of a save is plain ASCII.
std::string dump_save_text(const Json& value);

}  // namespace tv
