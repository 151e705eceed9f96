#pragma once
// Lanczos scaling of an RGB picture through swscale, inside the media module.

#include <QImage>

#include <optional>

namespace tv::media {

std::optional<QImage> lanczos_scale(const QImage& image, int width, int height);

}  // namespace tv::media
