#pragma once
// The game's randomness. Every rule draws through `rng()`, so a test can put
// a seeded or scripted generator in its place. The primitives are virtual so
// a scripted generator can answer each kind of draw directly.

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace tv {

class Random {
public:
    virtual ~Random() = default;

    // A float in [0, 1).
    virtual double random() = 0;
    // A whole number in [0, n); n must be positive.
    virtual long long randbelow(long long n);
    // A float between a and b (a + (b - a) * random()).
    virtual double uniform(double a, double b);
    // A whole number in [a, b], both ends included.
    virtual long long randint(long long a, long long b);

    // One element, chosen uniformly. Throws on an empty list.
    template <class T>
    const T& choice(const std::vector<T>& v) {
        if (v.empty()) throw std::out_of_range("choice from an empty list");
        return v[static_cast<size_t>(randbelow(static_cast<long long>(v.size())))];
    }

    // Shuffles in place (Fisher-Yates from the back).
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i-- > 1;) {
            size_t j = static_cast<size_t>(randbelow(static_cast<long long>(i + 1)));
            std::swap(v[i], v[j]);
        }
    }

    // k distinct elements in selection order. Throws when k exceeds the size.
    template <class T>
    std::vector<T> sample(const std::vector<T>& population, size_t k) {
        const size_t n = population.size();
        if (k > n) throw std::out_of_range("sample larger than population");
        std::vector<T> result;
        result.reserve(k);
        std::vector<T> pool(population);
        for (size_t i = 0; i < k; ++i) {
            size_t j = static_cast<size_t>(randbelow(static_cast<long long>(n - i)));
            result.push_back(pool[j]);
            pool[j] = pool[n - i - 1];
        }
        return result;
    }
};

// The default generator: a Mersenne twister behind a lock, so the scan worker
// and the interface thread may draw at the same time.
class SystemRandom final : public Random {
public:
    SystemRandom();                        // seeded from the system
    explicit SystemRandom(uint64_t seed);  // reproducible

    void seed(uint64_t s);
    double random() override;
    long long randbelow(long long n) override;

private:
    uint64_t bits(int k);  // k random bits, lock held by caller
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

// The game-wide generator.
Random& rng();

// Puts another generator in place of the game-wide one (tests). Passing
// nullptr restores a fresh system-seeded generator. Not meant to be called
// while other threads draw.
void set_rng(std::shared_ptr<Random> generator);

// Restores the previous generator when it goes out of scope.
class ScopedRng {
public:
    explicit ScopedRng(std::shared_ptr<Random> generator);
    ~ScopedRng();
    ScopedRng(const ScopedRng&) = delete;
    ScopedRng& operator=(const ScopedRng&) = delete;

private:
    std::shared_ptr<Random> previous_;
};

}  // namespace tv
