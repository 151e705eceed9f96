/*
 * Scales a picture with swscale's Lanczos filter. The picture is unpacked into three byte planes,
 * those planes are scaled, and the result is packed back into a 24-bit RGB QImage. Empty input, a
 * bad target size, a missing context, short output or a failed allocation all give an empty
 * optional instead of a picture.
 */
#include "media/player/lanczos.hpp"

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <vector>

namespace tv::media {

std::optional<QImage> lanczos_scale(const QImage& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0) return std::nullopt;
    // Any other format, alpha included, is first converted to packed 24-bit RGB, so each pixel is
    // exactly three bytes.
    const QImage src = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    const int sw = src.width();
    const int sh = src.height();
    // Planar RGB in and out, so every colour plane is filtered on its own and
    // no trip through a chroma-subsampled format blurs the colours.
    SwsContext* ctx = sws_getContext(sw, sh, AV_PIX_FMT_GBRP, width, height, AV_PIX_FMT_GBRP,
                                     SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP,
                                     nullptr, nullptr, nullptr);
    if (ctx == nullptr) return std::nullopt;
    // Three planes back to back, sw*sh bytes each; a 4x2 source needs 24 bytes.
    std::vector<uint8_t> in(static_cast<size_t>(sw) * sh * 3);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
    const size_t in_plane = static_cast<size_t>(sw) * sh;
    const size_t out_plane = static_cast<size_t>(width) * height;
    for (int y = 0; y < sh; ++y) {
        const uchar* line = src.constScanLine(y);
        for (int x = 0; x < sw; ++x) {
            // This index is a position within a plane. The same plane offsets are used for packing
            // on the way back, so each channel returns to its own byte.
            const size_t i = static_cast<size_t>(y) * sw + x;
            in[i + in_plane] = line[3 * x];      // R
            in[i] = line[3 * x + 1];             // G
            in[i + 2 * in_plane] = line[3 * x + 2];  // B
        }
    }
    const uint8_t* src_planes[4] = {in.data(), in.data() + in_plane, in.data() + 2 * in_plane, nullptr};
    const int src_strides[4] = {sw, sw, sw, 0};
    uint8_t* dst_planes[4] = {out.data(), out.data() + out_plane, out.data() + 2 * out_plane, nullptr};
    const int dst_strides[4] = {width, width, width, 0};
    const int rows = sws_scale(ctx, src_planes, src_strides, 0, sh, dst_planes, dst_strides);
    // Freed before the row check, so a failed scale does not leak the context.
    sws_freeContext(ctx);
    // sws_scale returns the rows it wrote; fewer than the target height means the scale failed.
    if (rows != height) return std::nullopt;
    QImage result(width, height, QImage::Format_RGB888);
    // A null result means the image could not be allocated.
    if (result.isNull()) return std::nullopt;
    for (int y = 0; y < height; ++y) {
        uchar* line = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            line[3 * x] = out[i + out_plane];
            line[3 * x + 1] = out[i];
            line[3 * x + 2] = out[i + 2 * out_plane];
        }
    }
    return result;
}

}  // namespace tv::media
