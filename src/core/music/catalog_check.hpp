#pragma once
// Whether a file is a catalogue the game reads, asked before the file takes
// the catalogue's place (a restored backup): the answer of the catalogue
// index itself, by its size limit and its rules, read through its window
// and keeping no more than one track at a time.

#include <cstdint>
#include <filesystem>

#include "core/music/music_catalog.hpp"

namespace tv {

// Why the catalogue reader would not read a file.
enum class CatalogFault {
    none,         // it reads: a list or an object at the top
    missing,      // no file at the path
    not_regular,  // a folder, a FIFO, a device
    too_large,    // larger than the limit
    unreadable,   // the file could not be read
    not_json,     // no JSON the reader takes (broken, nested too deep, a bad escape or number)
    not_catalog,  // JSON, but a bare value at the top (a number, a text, ...): no catalogue
};

// Asks the catalogue reader's rules of the file at `path`: exactly the files
// load_catalog reads as a catalogue object or list pass. `max_bytes` is the
// reader's limit unless a caller (a test) asks for a smaller one.
CatalogFault check_catalog_file(const std::filesystem::path& path, std::uintmax_t max_bytes = kMaxCatalogBytes);

}  // namespace tv
