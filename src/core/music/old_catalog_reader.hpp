#pragma once
// The catalogue reader before the index, kept only while a test compares
// the two.

#include "core/music/music_catalog.hpp"

namespace tv::old_reader {

std::optional<Json> load_catalog();
std::shared_ptr<const Json> shared_catalog();
std::optional<Json> parse_catalog_text(std::string_view text);
std::vector<std::string> get_catalog_genres();
std::vector<CatalogTrack> get_catalog_tracks(std::size_t count = 50, const std::string& query = "",
                                             const std::string& style = "", Covers covers = Covers::with,
                                             Random* sampler = nullptr);
std::string catalog_cover(const CatalogTrack& track);
CatalogInfo catalog_info();

}  // namespace tv::old_reader
