/*
 * Converts between picture bytes and RGB888 QImages: decode_rgb reads any QImage format,
 * scale_lanczos hands resizing to the media module's port, and encode turns an image back into PNG
 * or JPEG bytes. thumb_from_picture chains them into a 50 x 50 PNG, and catalogue_cover_b64
 * decodes such a PNG again, enlarges it to 80 x 80 and base64-encodes it.
 */
#include "media/scan/cover_thumb.hpp"

#include <QBuffer>
#include <QByteArray>

#include <vector>

#include "media/player/player_port.hpp"
#include "media/scan/tag_reader.hpp"

namespace tv::media {

std::optional<QImage> decode_rgb(const std::string& bytes) {
    if (bytes.empty()) return std::nullopt;
    QImage img;
    // Either a failed load or a null image gives nothing.
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) ||
        img.isNull())
        return std::nullopt;
    // Straight (not premultiplied) alpha first, so dropping it keeps the colours.
    if (img.hasAlphaChannel()) img = img.convertToFormat(QImage::Format_ARGB32);
    img = img.convertToFormat(QImage::Format_RGB888);
    if (img.isNull()) return std::nullopt;
    return img;
}

std::optional<QImage> scale_lanczos(const QImage& image, int width, int height) {
    // swscale (and the video-acceleration stack under it) lives in the media
    // module: the game's start-up does not pay for loading it.
    MediaPort* port = media_port();
    // Without the media module every scale fails, and with it every thumbnail, catalogue cover and
    // downloaded cover.
    if (!port) return std::nullopt;
    return port->scale_lanczos(image, width, height);
}

namespace {
// A quality of -1 lets Qt choose its default; an empty byte result also counts as failure.
std::optional<std::string> encode(const QImage& image, const char* format, int quality) {
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality) || bytes.isEmpty())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
}  // namespace

std::optional<std::string> encode_png(const QImage& image) { return encode(image, "PNG", -1); }

std::optional<std::string> encode_jpeg(const QImage& image, int quality) { return encode(image, "JPEG", quality); }

std::optional<std::string> thumb_from_picture(const std::string& picture_bytes) {
    auto img = decode_rgb(picture_bytes);
    if (!img) return std::nullopt;
    auto small = scale_lanczos(*img, 50, 50);
    if (!small) return std::nullopt;
    return encode_png(*small);
}

std::optional<std::string> extract_cover_thumb(const std::filesystem::path& audio_file) {
    try {
        auto picture = read_cover_picture(audio_file);
        if (!picture) return std::nullopt;
        return thumb_from_picture(*picture);
    } catch (...) {
        return std::nullopt;
    }
}

std::string catalogue_cover_b64(const std::string& thumb_png) {
    try {
        auto img = decode_rgb(thumb_png);
        if (!img) return {};
        auto big = scale_lanczos(*img, 80, 80);
        if (!big) return {};
        auto png = encode_png(*big);
        if (!png) return {};
        // Standard base64 with padding, as QByteArray::toBase64 gives by default.
        const QByteArray b64 = QByteArray(png->data(), static_cast<qsizetype>(png->size())).toBase64();
        return std::string(b64.constData(), static_cast<size_t>(b64.size()));
    } catch (...) {
        return {};
    }
}

}  // namespace tv::media
