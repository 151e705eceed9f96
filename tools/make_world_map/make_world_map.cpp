// make_world_map: turns a shapefile of country outlines (polygons, longitude
// and latitude in degrees) into the world map's outline asset.
//
//   make_world_map <countries.shp> <assets/world_map.json>
//
// Every point is projected onto the map frame of 1000 × 500 units the cities
// are placed in, x = (lon + 180) × 1000 / 360, y = (85 − lat) × 500 / 170, and
// written in tenths of a unit as whole numbers; a point that lands on the one
// before it is dropped, and so is a ring left with fewer than three points.
// The asset is committed; this is run by hand when the outline changes.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::int32_t big_endian_i32(const unsigned char* p) {
    return static_cast<std::int32_t>((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                                     (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]));
}
std::int32_t little_endian_i32(const unsigned char* p) {
    return static_cast<std::int32_t>((std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) |
                                     (std::uint32_t(p[1]) << 8) | std::uint32_t(p[0]));
}
double little_endian_f64(const unsigned char* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Tenths of a map unit, rounded to the nearest (ties away from zero: the
// outline is a picture, not a sum).
long tenths(double units) { return std::lround(units * 10.0); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_world_map <countries.shp> <world_map.json>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 100 || big_endian_i32(data.data()) != 9994) {
        std::fprintf(stderr, "make_world_map: %s is no shapefile\n", argv[1]);
        return 1;
    }
    Json rings = Json::array();
    std::size_t points_in = 0, points_out = 0;
    std::size_t pos = 100;
    while (pos + 8 <= data.size()) {
        const std::size_t length = std::size_t(big_endian_i32(&data[pos + 4])) * 2;
        const std::size_t start = pos + 8;
        pos = start + length;
        if (pos > data.size() || length < 4) break;
        const unsigned char* rec = &data[start];
        const int type = little_endian_i32(rec);
        if (type != 5 || length < 44) continue;  // polygons only; null shapes carry nothing
        const int parts = little_endian_i32(rec + 36);
        const int points = little_endian_i32(rec + 40);
        if (parts <= 0 || points <= 0 || 44 + std::size_t(parts) * 4 + std::size_t(points) * 16 > length) continue;
        const unsigned char* part_index = rec + 44;
        const unsigned char* xy = part_index + std::size_t(parts) * 4;
        for (int k = 0; k < parts; ++k) {
            const int first = little_endian_i32(part_index + 4 * k);
            const int end = k + 1 < parts ? little_endian_i32(part_index + 4 * (k + 1)) : points;
            if (first < 0 || end > points || first >= end) continue;
            Json ring = Json::array();
            long last_x = 0, last_y = 0;
            bool any = false;
            for (int i = first; i < end; ++i) {
                const double lon = little_endian_f64(xy + 16 * std::size_t(i));
                const double lat = little_endian_f64(xy + 16 * std::size_t(i) + 8);
                ++points_in;
                const long x = tenths((lon + 180.0) * 1000.0 / 360.0);
                const long y = tenths((85.0 - lat) * 500.0 / 170.0);
                if (any && x == last_x && y == last_y) continue;
                ring.push_back(x);
                ring.push_back(y);
                last_x = x;
                last_y = y;
                any = true;
            }
            if (ring.size() >= 6) {
                points_out += ring.size() / 2;
                rings.push_back(std::move(ring));
            }
        }
    }
    Json out;
    out["source"] = "Natural Earth 1:110m countries (public domain)";
    out["frame"] = {1000, 500};
    out["unit"] = 0.1;
    out["rings"] = std::move(rings);
    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    // One ring per line keeps the committed file readable in a diff.
    o << "{\n";
    o << "  \"source\": " << out["source"].dump() << ",\n";
    o << "  \"frame\": " << out["frame"].dump() << ",\n";
    o << "  \"unit\": " << out["unit"].dump() << ",\n";
    o << "  \"rings\": [\n";
    const auto& r = out["rings"];
    for (std::size_t i = 0; i < r.size(); ++i) o << "    " << r[i].dump() << (i + 1 < r.size() ? ",\n" : "\n");
    o << "  ]\n}\n";
    if (!o.flush()) {
        std::fprintf(stderr, "make_world_map: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("make_world_map: %zu rings, %zu of %zu points\n", r.size(), points_out, points_in);
    return 0;
}
