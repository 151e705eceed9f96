#pragma once
// The console line of a guarded step: "[TAG] message". Play goes on after it.
#include <string_view>

namespace tv {

// Prints one line as it stands.
void console_line(std::string_view text);

// Prints "[" + tag + "] " + message.
void log_tagged(std::string_view tag, std::string_view message);

}  // namespace tv
