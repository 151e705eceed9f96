#pragma once
// Covers as the scanner writes them, for benchmarks that must decode what
// they show: noisy 50 x 50 thumbnails enlarged to 80 x 80 PNG by the
// scanner's own code, in base64 (about 19 KB each, as a real scan's).

#include <string>
#include <vector>

namespace tvbench {

// `count` distinct covers, the same ones on every run.
std::vector<std::string> scanner_covers(int count);

}  // namespace tvbench
