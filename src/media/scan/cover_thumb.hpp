#pragma once
// Small cover pictures: the embedded artwork of a file as a 50 x 50 PNG, and
// the 80 x 80 PNG the catalogue keeps. Scaling is Lanczos (swscale), decoding
// and encoding is QImage.

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

namespace tv::media {

// Any picture format QImage reads, as RGB888 (transparency dropped, colours
// kept as they are, not blended); nothing when it is no picture.
std::optional<QImage> decode_rgb(const std::string& bytes);

// Scales an image to exactly width x height (the aspect ratio is not kept)
// with a Lanczos filter; the result is RGB888. Nothing on failure.
std::optional<QImage> scale_lanczos(const QImage& image, int width, int height);

// PNG or JPEG bytes of an image; nothing when encoding fails.
std::optional<std::string> encode_png(const QImage& image);
std::optional<std::string> encode_jpeg(const QImage& image, int quality);

// Embedded picture bytes -> 50 x 50 PNG bytes.
std::optional<std::string> thumb_from_picture(const std::string& picture_bytes);

// The embedded cover of an audio file (front cover, else any picture) as a
// 50 x 50 PNG; nothing when there is none or it cannot be decoded.
std::optional<std::string> extract_cover_thumb(const std::filesystem::path& audio_file);

// The catalogue's cover text: the 50 x 50 thumbnail enlarged to 80 x 80,
// PNG, standard base64; the empty text on any failure.
std::string catalogue_cover_b64(const std::string& thumb_png);

}  // namespace tv::media
