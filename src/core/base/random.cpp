/*
 * Random derives whole numbers and ranges from random(), and SystemRandom overrides draws with a
 * Mersenne twister guarded by its own mutex. The game-wide generator sits in a shared slot behind
 * g_rng_mutex and is made system-seeded on first use. set_rng replaces it, and ScopedRng swaps it
 * for a scope and puts the earlier one back.
 */
#include "core/base/random.hpp"


namespace tv {

long long Random::randbelow(long long n) {
    if (n <= 0) throw std::invalid_argument("randbelow needs a positive bound");
    // Scaling a float can round up to n for large n, so r is held at n - 1.
    long long r = static_cast<long long>(random() * static_cast<double>(n));
    return r >= n ? n - 1 : r;
}

double Random::uniform(double a, double b) { return a + (b - a) * random(); }

long long Random::randint(long long a, long long b) {
    if (b < a) throw std::invalid_argument("randint with an empty range");
    return a + randbelow(b - a + 1);
}

SystemRandom::SystemRandom() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    engine_.seed(seq);
}

SystemRandom::SystemRandom(uint64_t s) : engine_(s) {}

void SystemRandom::seed(uint64_t s) {
    std::lock_guard lock(mutex_);
    engine_.seed(s);
}

// Takes the top k bits of one 64-bit output; k must be 1 to 64.
uint64_t SystemRandom::bits(int k) { return engine_() >> (64 - k); }

double SystemRandom::random() {
    std::lock_guard lock(mutex_);
    // 53 bits divided by 2^53 gives evenly spaced values in [0, 1).
    return static_cast<double>(bits(53)) * (1.0 / 9007199254740992.0);
}

long long SystemRandom::randbelow(long long n) {
    if (n <= 0) throw std::invalid_argument("randbelow needs a positive bound");
    std::lock_guard lock(mutex_);
    // Rejection on the smallest covering bit width keeps every value equally likely.
    const auto un = static_cast<uint64_t>(n);
    // k is the bit width of n: for n = 6 (binary 110), k is 3, draws cover 0 to 7, and 6 and 7 are
    // drawn again.
    int k = 64 - __builtin_clzll(un);
    if (k == 0) k = 1;
    uint64_t r = bits(k);
    while (r >= un) r = bits(k);
    return static_cast<long long>(r);
}

namespace {
std::mutex g_rng_mutex;
std::shared_ptr<Random> g_rng;

// Called with g_rng_mutex held; makes the system-seeded generator on first use.
std::shared_ptr<Random>& slot() {
    if (!g_rng) g_rng = std::make_shared<SystemRandom>();
    return g_rng;
}
}  // namespace

Random& rng() {
    std::lock_guard lock(g_rng_mutex);
    return *slot();
}

void set_rng(std::shared_ptr<Random> generator) {
    std::lock_guard lock(g_rng_mutex);
    g_rng = generator ? std::move(generator) : std::make_shared<SystemRandom>();
}

ScopedRng::ScopedRng(std::shared_ptr<Random> generator) {
    std::lock_guard lock(g_rng_mutex);
    // Going through slot means a scope opened before any draw still has a generator to put back.
    previous_ = slot();
    g_rng = std::move(generator);
}

ScopedRng::~ScopedRng() {
    std::lock_guard lock(g_rng_mutex);
    g_rng = std::move(previous_);
}

}  // namespace tv
