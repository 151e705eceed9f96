/*
 * Checks the random source. A seeded SystemRandom must repeat its sequence and keep its bounds,
 * and its sample, choice and randint must throw on input they cannot serve. Several threads draw
 * from one generator at once. A ScriptedRandom, installed with ScopedRng, must answer rng() calls
 * from its script in order and give the old generator back when the scope ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "core/base/random.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

TEST(RandomGenerator, SeededRunsRepeatAndStayInRange) {
    // Two generators with the same seed give the same draws. randint includes both ends, while
    // uniform may reach its lower bound but never its upper one.
    SystemRandom a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const long long x = a.randint(-3, 5);
        EXPECT_EQ(x, b.randint(-3, 5));
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 5);
        const double u = a.uniform(2.0, 4.0);
        EXPECT_EQ(u, b.uniform(2.0, 4.0));
        EXPECT_GE(u, 2.0);
        EXPECT_LT(u, 4.0);
    }
    std::set<long long> seen;
    for (int i = 0; i < 500; ++i) seen.insert(a.randint(1, 6));
    // 500 rolls are enough to hit all six faces of 1..6.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(RandomGenerator, ChoiceShuffleAndSample) {
    SystemRandom r(3);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    auto s = r.sample(v, 5);
    EXPECT_EQ(std::set<int>(s.begin(), s.end()).size(), 5u);
    auto w = v;
    r.shuffle(w);
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), w.begin()));
    // Sampling more than the size, choosing from an empty vector and reversed bounds each throw
    // instead of returning something.
    EXPECT_THROW(r.sample(v, 9), std::out_of_range);
    EXPECT_THROW(r.choice(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(r.randint(3, 2), std::invalid_argument);
}

TEST(RandomGenerator, SafeUnderConcurrentDraws) {
    SystemRandom r(11);
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                double x = r.random();
                if (x < 0.0 || x >= 1.0) ++bad;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(RandomGenerator, ScriptedGeneratorAnswersInOrderAndSwapsBack) {
    auto scripted = std::make_shared<ScriptedRandom>(Script{R(0.25), I(4), B(1), U(1.5)});
    {
        ScopedRng scope(scripted);
        EXPECT_EQ(rng().random(), 0.25);
        EXPECT_EQ(rng().randint(1, 6), 4);
        std::vector<std::string> v{"a", "b", "c"};
        EXPECT_EQ(rng().choice(v), "b");
        EXPECT_EQ(rng().uniform(1.0, 2.0), 1.5);
        EXPECT_TRUE(scripted->finished());
    }
    // Once the scope closes, rng() no longer refers to the scripted generator.
    EXPECT_NE(&rng(), scripted.get());
}
