#pragma once
// Writing JSON text the way dump_json does at indent 2 (UTF-8 kept, broken
// UTF-8 replaced, a float in its shortest exact digits), without the general
// writer's character-by-character pass over plain text: most of what the
// game writes is plain ASCII, and a late game's save runs to megabytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/json_io.hpp"

namespace tv {

// Appends `v` as dump_json(v) writes it when it stands `indent` spaces in
// (a nested value's lines are indented from there).
void append_json_text(std::string& out, const Json& v, int indent);

// The single values, as append_json_text writes them.
void append_json_string(std::string& out, std::string_view s);
void append_json_number(std::string& out, std::int64_t v);
void append_json_number(std::string& out, std::uint64_t v);
void append_json_number(std::string& out, double v);  // not finite: null
void append_json_indent(std::string& out, int indent);

}  // namespace tv
