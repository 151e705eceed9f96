#include "bench_covers.hpp"

#include <QImage>

#include "media/scan/cover_thumb.hpp"

namespace tvbench {

std::vector<std::string> scanner_covers(int count) {
    std::vector<std::string> covers;
    for (int k = 0; k < count; ++k) {
        // Noise in every pixel, so PNG cannot shrink the picture much.
        QImage img(50, 50, QImage::Format_RGB888);
        uint32_t s = 12345u + static_cast<uint32_t>(k) * 7919u;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                s = s * 1664525u + 1013904223u;
                img.setPixel(x, y, qRgb((x * 5 + k + (s >> 29)) & 255, (y * 5 + ((s >> 20) & 15)) & 255, (s >> 24) & 255));
            }
        const auto thumb = tv::media::encode_png(img);
        std::string b64 = thumb ? tv::media::catalogue_cover_b64(*thumb) : std::string();
        if (b64.empty()) std::abort();  // no cover: the benchmark would flatter
        covers.push_back(std::move(b64));
    }
    return covers;
}

}  // namespace tvbench
