#include "media/scan/cover_thumb.hpp"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "media/scan/tag_reader.hpp"

namespace tv::media {

std::optional<QImage> decode_rgb(const std::string& bytes) {
    if (bytes.empty()) return std::nullopt;
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) ||
        img.isNull())
        return std::nullopt;
    // Straight (not premultiplied) alpha first, so dropping it keeps the colours.
    if (img.hasAlphaChannel()) img = img.convertToFormat(QImage::Format_ARGB32);
    img = img.convertToFormat(QImage::Format_RGB888);
    if (img.isNull()) return std::nullopt;
    return img;
}

namespace {

double sinc(double x) {
    if (x == 0.0) return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

// The three-lobed Lanczos window.
double lanczos3(double x) { return x > -3.0 && x < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0; }

// The input pixels and their weights for one output pixel along one axis.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// When shrinking, the window widens by the scale, so every input pixel
// counts; the weights of each output pixel add up to one, so a flat colour
// stays exactly that colour, also at the edges.
std::vector<Taps> taps_for(int in_size, int out_size) {
    const double scale = static_cast<double>(in_size) / out_size;
    const double widen = std::max(scale, 1.0);
    const double support = 3.0 * widen;
    std::vector<Taps> all(static_cast<size_t>(out_size));
    for (int o = 0; o < out_size; ++o) {
        const double centre = (o + 0.5) * scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(in_size, static_cast<int>(std::ceil(centre + support)));
        Taps& t = all[static_cast<size_t>(o)];
        t.first = first;
        double sum = 0.0;
        for (int i = first; i < last; ++i) {
            t.weights.push_back(lanczos3((i + 0.5 - centre) / widen));
            sum += t.weights.back();
        }
        if (sum != 0.0)
            for (double& w : t.weights) w /= sum;
    }
    return all;
}

uchar to_byte(double v) { return static_cast<uchar>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

std::optional<QImage> scale_lanczos(const QImage& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0) return std::nullopt;
    const QImage src = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (src.isNull()) return std::nullopt;
    const int sw = src.width();
    const int sh = src.height();
    // Rows first, then columns; each colour plane is filtered on its own.
    const std::vector<Taps> across = taps_for(sw, width);
    const std::vector<Taps> down = taps_for(sh, height);
    std::vector<double> rows(static_cast<size_t>(sh) * width * 3);
    for (int y = 0; y < sh; ++y) {
        const uchar* line = src.constScanLine(y);
        double* out = rows.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const Taps& t = across[static_cast<size_t>(x)];
            double r = 0.0, g = 0.0, b = 0.0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const uchar* px = line + 3 * (t.first + static_cast<int>(k));
                r += t.weights[k] * px[0];
                g += t.weights[k] * px[1];
                b += t.weights[k] * px[2];
            }
            out[3 * x] = r;
            out[3 * x + 1] = g;
            out[3 * x + 2] = b;
        }
    }
    QImage result(width, height, QImage::Format_RGB888);
    if (result.isNull()) return std::nullopt;
    for (int y = 0; y < height; ++y) {
        const Taps& t = down[static_cast<size_t>(y)];
        uchar* line = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            double r = 0.0, g = 0.0, b = 0.0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const double* px = rows.data() + (static_cast<size_t>(t.first) + k) * width * 3 + 3 * x;
                r += t.weights[k] * px[0];
                g += t.weights[k] * px[1];
                b += t.weights[k] * px[2];
            }
            line[3 * x] = to_byte(r);
            line[3 * x + 1] = to_byte(g);
            line[3 * x + 2] = to_byte(b);
        }
    }
    return result;
}

namespace {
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
        const QByteArray b64 = QByteArray(png->data(), static_cast<qsizetype>(png->size())).toBase64();
        return std::string(b64.constData(), static_cast<size_t>(b64.size()));
    } catch (...) {
        return {};
    }
}

}  // namespace tv::media
