// Lookups the game makes every frame: components by type, active objects, the live frame order.
#include <gtest/gtest.h>

#include "platform/core/core.h"

namespace eng {
namespace {

struct Lamp : Component {
    ENG_COMPONENT(Lamp)
};
struct BlinkingLamp : Lamp {
    ENG_COMPONENT(BlinkingLamp)
};
struct Counter : Component {
    ENG_COMPONENT(Counter)
    int frames = 0;
    Ref<GameObject> toggle;  // activated on this component's first frame
    void OnFrame() override {
        if (frames++ == 0 && toggle) toggle->SetActive(true);
    }
};

class Lookups : public ::testing::Test {
protected:
    Runtime rt;
    GameObject& site = rt.CreateObject("Site");
    GameObject& a = rt.CreateObject("A", &site);
    GameObject& b = rt.CreateObject("B", &site);
};

TEST_F(Lookups, ComponentsOfFollowAdditionsRemovalsActivationAndParents) {
    Lamp& l1 = a.AddComponent<Lamp>();
    BlinkingLamp& l2 = b.AddComponent<BlinkingLamp>();
    EXPECT_EQ(rt.ComponentsOf<Lamp>(), (std::vector<Lamp*>{&l1, &l2})) << "derived types count, in scene order";
    EXPECT_EQ(rt.ComponentsOf<BlinkingLamp>(), (std::vector<BlinkingLamp*>{&l2}));

    b.SetActive(false);
    EXPECT_EQ(rt.ComponentsOf<Lamp>(), (std::vector<Lamp*>{&l1})) << "an object switched off";
    EXPECT_EQ(rt.ComponentsOf<Lamp>(true).size(), 2u) << "unless inactive ones are asked for";
    b.SetActive(true);

    GameObject& off = rt.CreateObject("Off");
    off.SetActive(false);
    a.SetParent(&off);
    EXPECT_EQ(rt.ComponentsOf<Lamp>(), (std::vector<Lamp*>{&l2})) << "moved under an inactive parent";

    l2.Destroy();
    EXPECT_TRUE(rt.ComponentsOf<Lamp>().empty()) << "a component being removed is gone at once";
    Lamp& l3 = site.AddComponent<Lamp>();
    EXPECT_EQ(rt.ComponentsOf<Lamp>(), (std::vector<Lamp*>{&l3}));
}

TEST_F(Lookups, ActiveInHierarchyFollowsEveryChange) {
    GameObject& c = rt.CreateObject("C", &a);
    EXPECT_TRUE(c.activeInHierarchy());
    site.SetActive(false);
    EXPECT_FALSE(c.activeInHierarchy()) << "a grandparent switched off";
    site.SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    b.SetActive(false);
    c.SetParent(&b);
    EXPECT_FALSE(c.activeInHierarchy()) << "re-parented under an inactive object";
    c.SetParent(nullptr);
    EXPECT_TRUE(c.activeInHierarchy()) << "back at the root";
}

TEST_F(Lookups, AnObjectSwitchedOnDuringAFrameStepRunsLaterInThatStep) {
    // As when every component is visited in scene order: one that a step earlier in the order
    // switches on still gets this frame's step, once started.
    Counter& first = a.AddComponent<Counter>();
    Counter& later = b.AddComponent<Counter>();
    first.toggle = Ref<GameObject>(&b);
    rt.Frame(0.02);  // starts both, then frame steps: `later` is still on
    b.SetActive(false);
    first.frames = 0;
    later.frames = 0;
    rt.Frame(0.02);  // `first` switches `b` on again in its first step
    EXPECT_EQ(first.frames, 1);
    EXPECT_EQ(later.frames, 1) << "switched on earlier in the same pass";
    rt.Frame(0.02);
    EXPECT_EQ(later.frames, 2);
}

}  // namespace
}  // namespace eng
