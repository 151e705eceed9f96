// Every test starts with its own empty home folder, so no test can touch the
// real one or see what another test left behind.
#include <gtest/gtest.h>

#include "core/base/random.hpp"
#include "support/temp_dir.hpp"

namespace {
class IsolateHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        tvtest::isolate_home();
        tv::set_rng(std::make_shared<tv::SystemRandom>(12345));
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolateHome);
    return RUN_ALL_TESTS();
}
