#pragma once
// Reading tags and embedded pictures with TagLib, inside the media module.
// TagLib has no picture interface common to all containers, so each
// container gets a small adapter.

#include "media/player/player_port.hpp"

namespace tv::media {

// `tags`: the fields, the year and whether there is audio; `picture`: the
// embedded picture. Nothing when TagLib does not recognise the file or
// cannot read it.
std::optional<TagFile> taglib_read(const std::filesystem::path& file, bool tags, bool picture);

}  // namespace tv::media
