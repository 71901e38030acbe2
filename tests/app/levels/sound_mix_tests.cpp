// The sound mix of a played level has headroom: no sample of its --audio-out reaches full scale.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/levels/level_run.h"

namespace levels {
namespace {

class LevelMix : public ::testing::TestWithParam<int> {};

TEST_P(LevelMix, NoSampleAtFullScale) {
    const int level = GetParam();
    LevelRun run("mix" + std::to_string(level));
    run.audioOut = (run.dir() / "mix.wav").string();
    ASSERT_TRUE(run.Start("dozer", level, "assets/scripts/level" + std::to_string(level) + ".txt")) << run.error;
    run.Simulate(400);
    run.harness().Shutdown();  // finishes the file
    std::string error;
    auto clip = eng::LoadWav(run.audioOut, error);
    ASSERT_TRUE(clip) << error;
    ASSERT_GT(clip->samples().size(), size_t(48000 * 5)) << "the whole level was heard";
    int clipped = 0;
    float peak = 0;
    for (float x : clip->samples()) {
        peak = std::max(peak, std::fabs(x));
        clipped += std::fabs(x) >= 0.999f;
    }
    EXPECT_EQ(clipped, 0) << "peak " << peak;
    EXPECT_GT(peak, 0.05f) << "and it is not silent";
}

// Driving and braking (0), the alarm of a hit car and the time limit (1), the crane and the truck (5).
INSTANTIATE_TEST_SUITE_P(Levels, LevelMix, ::testing::Values(0, 1, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace levels
