// The crane's rope in the shipped game scene: paying out right after a boom motion lowers the
// hook; it never climbs toward the boom head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/app/levels/level_run.h"

namespace {

// Level 4 with the crane powered and its hook released: the boom goes up for 3 s, and the
// rope pays out `delay` seconds after the boom stops.
std::string PayOutAfterBoom(double delay) {
    // The stick is pushed at 5.6 s and let go at 8.6 s, which gives the 3 s of boom motion. With a
    // delay of 0.5 the rope button goes down at 9.10 and up at 11.10.
    const double stop = 8.6, payOut = stop + delay;
    char text[1024];
    // The text has to fit the buffer, since snprintf cuts off what is too long without failing.
    // With no delay the stick's release and the button's press share the time 8.60, the release
    // written first.
    std::snprintf(text, sizeof text,
                  "0.5 button down Levels/Level4/LevelUI/Helper/Close\n"
                  "0.6 button up Levels/Level4/LevelUI/Helper/Close\n"
                  "1.0 button down Levels/Level4/CraneTruck/CraneCanvas/Power\n"
                  "1.1 button up Levels/Level4/CraneTruck/CraneCanvas/Power\n"
                  "3.5 button down Levels/Level4/CraneTruck/CraneCanvas/HookControls/Sistemac\n"
                  "3.6 button up Levels/Level4/CraneTruck/CraneCanvas/HookControls/Sistemac\n"
                  "5.6 joystick vincana 0 1\n"
                  "%.2f joystick vincana 0 0\n"
                  "%.2f button down Levels/Level4/CraneTruck/CraneCanvas/HookControls/IpUzat\n"
                  "%.2f button up Levels/Level4/CraneTruck/CraneCanvas/HookControls/IpUzat\n",
                  stop, payOut, payOut + 2.0);
    return text;
}

// The name becomes part of the test's name and of the temporary folder's, so keep it unique and to
// letters, digits and underscores.
struct PayOutCase {
    const char* name;
    double delay;
};

class RopePayOut : public ::testing::TestWithParam<PayOutCase> {};

TEST_P(RopePayOut, HookGoesDownAndStaysBelowTheBoomHead) {
    // Repeats the 8.6 s boom stop of PayOutAfterBoom(); change both together, or the samples no
    // longer line up with the button.
    const double payOut = 8.6 + GetParam().delay;
    // Declared before the harness so that it is destroyed after it: the store closes its file
    // before the folder is removed.
    levels::TempDir dir(std::string("rope_") + GetParam().name);
    app::HarnessSetup s;
    s.assets = SANTIYE_SOURCE_DIR "/assets";
    s.store = (dir.path / "p.db").string();
    std::string error;
    s.script = eng::ParseInputScript(PayOutAfterBoom(GetParam().delay), "rope.txt", error);
    ASSERT_TRUE(s.script) << error;
    eng::Log::SetStderr(false);
    app::GameHarness h(std::move(s));
    ASSERT_TRUE(h.Build() && h.LoadScene("dozer", 4)) << h.error();
    eng::GameObject* hook = h.Find("Levels/Level4/CraneTruck/Turntable/Hook");
    eng::GameObject* head = h.Find("Levels/Level4/CraneTruck/Turntable/Boom/Arrow1/Arrow2/Arrow3/Arrow4/Head");
    ASSERT_TRUE(hook && head);
    float startY = 0, worstGap = 1e9f;
    // Stepped frame by frame because a brief climb of the hook would not show in its final
    // position.
    while (h.rt().time().time < payOut + 2.0) {
        h.Frame();
        const double t = h.rt().time().time;
        const float y = hook->transform().position().y, headY = head->transform().position().y;
        if (t < payOut) {
            // Overwritten until the button goes down, so it ends as the hook's height on the last
            // frame before paying out.
            startY = y;
            continue;
        }
        // Keeps the smallest gap: with the head at 6.0 m, hook heights of 5.0 then 5.6 leave 0.4.
        // A hook above the head gives a negative gap, which fails too.
        worstGap = std::min(worstGap, headY - y);
    }
    eng::Log::SetStderr(true);
    EXPECT_GT(worstGap, 0.3f) << "the hook came up to " << worstGap << " m below the boom head";
    EXPECT_LT(hook->transform().position().y, startY - 1.0f) << "two seconds of paying out lower the hook";
}

INSTANTIATE_TEST_SUITE_P(Delays, RopePayOut,
                         ::testing::Values(PayOutCase{"at_once", 0.0}, PayOutCase{"after_a_fifth", 0.2},
                                           PayOutCase{"after_half_a_second", 0.5}, PayOutCase{"later", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
