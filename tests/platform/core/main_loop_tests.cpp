/*
 * Drives RunMainLoop with short callbacks that record each frame time. The frame callback returns
 * true to go on and false to stop, after which the end callback runs; it may also be null.
 */
#include "platform/core/main_loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace eng {
namespace {

TEST(MainLoop, CallsFramesUntilOneSaysStopThenTheEnd) {
    std::vector<double> dts;
    bool ended = false;
    RunMainLoop(
        [&](double dt) {
            EXPECT_FALSE(ended) << "no frame after the end";
            dts.push_back(dt);
            return dts.size() < 3;
        },
        [&] { ended = true; });
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_TRUE(ended);
    EXPECT_DOUBLE_EQ(dts[0], 1.0 / 60.0) << "the first frame has no previous one to measure from";
}

TEST(MainLoop, FrameTimeIsClampedToTheLoopsRange) {
    std::vector<double> dts;
    RunMainLoop(
        [&](double dt) {
            dts.push_back(dt);
            // The sleep falls inside the first frame, so it shows in the second time: at least
            // 0.15 s passes and 0.1 s is reported.
            if (dts.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(150));
            return dts.size() < 3;
        },
        nullptr);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_DOUBLE_EQ(dts[1], 0.1) << "a long pause counts as at most 0.1 s";
    EXPECT_GE(dts[2], 0.001) << "back-to-back frames count at least 1 ms";
    EXPECT_LE(dts[2], 0.1);
}

}  // namespace
}  // namespace eng
