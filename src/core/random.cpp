/*
 * Supplies the game's random draws. Random builds bounded integers, uniform and normal values from
 * random(), and SystemRandom draws them from a seeded engine behind its own mutex. A process-wide
 * generator is reached through rng(), which creates a system-seeded one on first use. set_rng
 * replaces that generator; ScopedRng replaces it for one scope and puts the previous one back when
 * destroyed.
 */
#include "core/random.hpp"

#include <atomic>
#include <cmath>

namespace tv {

// Scales random() by n and truncates; the guard pulls a product that rounds up to n back to n-1,
// so n = 6 gives 0 to 5.
long long Random::randbelow(long long n) {
    if (n <= 0) throw std::invalid_argument("randbelow needs a positive bound");
    long long r = static_cast<long long>(random() * static_cast<double>(n));
    return r >= n ? n - 1 : r;
}

double Random::uniform(double a, double b) { return a + (b - a) * random(); }

// Inclusive of both ends: randint(200, 2000) asks randbelow for 0..1800 and adds 200.
long long Random::randint(long long a, long long b) {
    if (b < a) throw std::invalid_argument("randint with an empty range");
    return a + randbelow(b - a + 1);
}

double Random::gauss(double mu, double sigma) {
    // Box-Muller; 1 - random() keeps the logarithm away from zero.
    const double u1 = 1.0 - random();
    const double u2 = random();
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
    return mu + sigma * z;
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
    has_spare_gauss_ = false;
}

// Keeps the top k of the engine's 64 bits; it takes no lock, so its callers hold mutex_.
uint64_t SystemRandom::bits(int k) { return engine_() >> (64 - k); }

double SystemRandom::random() {
    std::lock_guard lock(mutex_);
    return static_cast<double>(bits(53)) * (1.0 / 9007199254740992.0);
}

long long SystemRandom::randbelow(long long n) {
    if (n <= 0) throw std::invalid_argument("randbelow needs a positive bound");
    std::lock_guard lock(mutex_);
    // Rejection on the smallest covering bit width keeps every value equally likely.
    const auto un = static_cast<uint64_t>(n);
    // For n = 6 (binary 110), k is 3, so draws run 0..7 and any 6 or 7 is drawn again.
    int k = 64 - __builtin_clzll(un);
    if (k == 0) k = 1;
    uint64_t r = bits(k);
    while (r >= un) r = bits(k);
    return static_cast<long long>(r);
}

double SystemRandom::gauss(double mu, double sigma) {
    double z;
    {
        std::lock_guard lock(mutex_);
        // Each Box-Muller pair yields two values; the sine half is cached for the next call.
        if (has_spare_gauss_) {
            has_spare_gauss_ = false;
            z = spare_gauss_;
        } else {
            double u1 = 1.0 - static_cast<double>(bits(53)) * (1.0 / 9007199254740992.0);
            double u2 = static_cast<double>(bits(53)) * (1.0 / 9007199254740992.0);
            double rad = std::sqrt(-2.0 * std::log(u1));
            z = rad * std::cos(2.0 * M_PI * u2);
            spare_gauss_ = rad * std::sin(2.0 * M_PI * u2);
            has_spare_gauss_ = true;
        }
    }
    return mu + sigma * z;
}

namespace {
std::mutex g_rng_mutex;
std::shared_ptr<Random> g_rng;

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
    // A null generator falls back to a fresh system-seeded SystemRandom.
    g_rng = generator ? std::move(generator) : std::make_shared<SystemRandom>();
}

ScopedRng::ScopedRng(std::shared_ptr<Random> generator) {
    std::lock_guard lock(g_rng_mutex);
    previous_ = slot();
    g_rng = std::move(generator);
}

ScopedRng::~ScopedRng() {
    std::lock_guard lock(g_rng_mutex);
    // Restores the generator that was current at construction, replacing any set_rng made in
    // between.
    g_rng = std::move(previous_);
}

}  // namespace tv
