// Runs a fuzz program's entry point once over every file named on the
// command line or lying in a folder named there: the seed corpus and the
// reproducers of faults found so far, as a regression test that needs no
// libFuzzer. An input slower than the fuzzing limit fails the run too.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else {
            inputs.push_back(arg);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }
    // Sanitizer builds run several times slower than the fuzzing build.
    constexpr double kLimitSeconds = 10.0;
    int slow = 0;
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (took > kLimitSeconds) {
            std::fprintf(stderr, "%s took %.1f s\n", p.filename().c_str(), took);
            ++slow;
        }
    }
    std::printf("%zu inputs run\n", inputs.size());
    return slow == 0 ? 0 : 1;
}
