#pragma once
#include <string>
#include <vector>

namespace tvtest {

// Runs a program (looked up on PATH) with its output thrown away and no
// input; true when it ends with status 0. Tests make their fixtures with it
// (ffmpeg, openssl).
bool run_quiet(const std::vector<std::string>& argv);

}  // namespace tvtest
