#pragma once
// What the fuzz programs share. Each program defines LLVMFuzzerTestOneInput
// (and may define LLVMFuzzerInitialize); libFuzzer drives it, or
// corpus_main.cpp runs it once over every file of its seed corpus.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace tvfuzz {

// Points HOME at a fresh folder (removed again at exit), so no input reads
// or writes the real home or user-data folder, and the program folder at
// `program_dir` (the project, for its shipped texts and defaults).
// Returns the new home folder.
std::filesystem::path isolate(const std::filesystem::path& program_dir);

// The project folder of the build.
std::filesystem::path project_dir();

inline std::string_view text_of(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The first line of the input (without its line break) and everything after it.
inline std::pair<std::string_view, std::string_view> first_line(std::string_view input) {
    const size_t nl = input.find('\n');
    if (nl == std::string_view::npos) return {input, {}};
    return {input.substr(0, nl), input.substr(nl + 1)};
}

// Puts in a writer that flushes nothing to the disk: the files a fuzz input
// makes are thrown away, and a flush per input would cost most of the run.
void skip_flushes();

// Writes bytes to a file as they stand, replacing it.
void put_file(const std::filesystem::path& path, std::string_view bytes);

// Stops the run as a crash would, naming what broke, so that a wrong answer
// counts like a fault and lands in the corpus as a reproducer.
[[noreturn]] void fail(const std::string& what);

}  // namespace tvfuzz
