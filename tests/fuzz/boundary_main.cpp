// The table of boundary values: every field of every seed in a corpus
// folder (or of the seed files named), one at a time, set to each value at the edge of what a field can
// hold (and of the wrong kind, and missing), each edit fed to the fuzz
// program's entry point. With --named every seed starts with a line naming
// what it is, kept as it stands; with --short only the values at the edges
// of the number kinds and of the JSON kinds are taken, for tables whose every
// edit is slow. Run under the sanitizer build, a value that overflows a rule
// stops the run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using tv::Json;

std::vector<Json> short_boundary_values() {
    return {
        Json(2147483647),  Json(2147483648LL), Json(9223372036854775807LL), Json(-9223372036854775807LL - 1),
        Json(1e300),       Json(-1e300),       Json(1e-300),                Json("x"),
        Json(nullptr),     Json::array(),
    };
}

std::vector<Json> boundary_values() {
    return {
        Json(2147483647),                       // INT_MAX
        Json(2147483648LL),                     // 2^31
        Json(-2147483649LL),                    // below INT_MIN
        Json(1000000001),                       // just past an int field's limit
        Json(9223372036854775807LL),            // LLONG_MAX
        Json(-9223372036854775807LL - 1),       // LLONG_MIN
        Json(9223372036854775808ULL),           // 2^63
        Json(18446744073709551615ULL),          // the largest unsigned
        Json(1e300),
        Json(-1e300),
        Json(1e-300),
        Json(-1),
        Json(0),
        Json(3.7),
        Json("x"),
        Json(""),
        Json(nullptr),
        Json(true),
        Json::array(),
        Json::object(),
        Json::array({1, "a", nullptr}),
    };
}

// Every value below the top, as JSON pointers, containers before their members.
void paths_of(const Json& j, const std::string& at, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string key = it.key();
            std::string escaped;
            for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            const std::string p = at + "/" + escaped;
            out.push_back(p);
            paths_of(it.value(), p, out);
        }
    } else if (j.is_array()) {
        // Two elements stand for the rest.
        for (size_t i = 0; i < j.size() && i < 2; ++i) {
            const std::string p = at + "/" + std::to_string(i);
            out.push_back(p);
            paths_of(j[i], p, out);
        }
    }
}

void feed(const std::string& head, const Json& body, long& count) {
    const std::string input = head + tv::dump_json(body, -1);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ++count;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    bool named = false;
    bool short_table = false;
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--named") == 0) {
            named = true;
            continue;
        }
        if (std::strcmp(argv[i], "--short") == 0) {
            short_table = true;
            continue;
        }
        if (!fs::is_directory(argv[i])) {
            seeds.emplace_back(argv[i]);
            continue;
        }
        for (const auto& entry : fs::directory_iterator(argv[i]))
            if (entry.is_regular_file()) seeds.push_back(entry.path());
    }
    std::sort(seeds.begin(), seeds.end());
    const std::vector<Json> values = short_table ? short_boundary_values() : boundary_values();
    long count = 0;
    for (const fs::path& seed : seeds) {
        std::string text = tv::read_file(seed);
        std::string head;
        if (named) {
            const size_t nl = text.find('\n');
            if (nl == std::string::npos) continue;
            head = text.substr(0, nl + 1);
            text.erase(0, nl + 1);
        }
        const Json body = tv::parse_json(text, Json::value_t::discarded);
        if (body.is_discarded() || !body.is_structured()) continue;  // broken seeds test other things
        for (const Json& v : values) feed(head, v, count);
        std::vector<std::string> paths;
        paths_of(body, "", paths);
        for (const std::string& p : paths) {
            const Json::json_pointer ptr(p);
            for (const Json& v : values) {
                Json edited = body;
                edited[ptr] = v;
                feed(head, edited, count);
            }
            Json without = body;
            const Json::json_pointer parent = ptr.parent_pointer();
            Json& holder = without[parent];
            if (holder.is_object()) holder.erase(ptr.back());
            else holder.erase(static_cast<size_t>(std::stoul(ptr.back())));
            feed(head, without, count);
        }
    }
    std::printf("%ld edits of %zu seeds run\n", count, seeds.size());
    return count > 0 ? 0 : 1;
}
