// Goal zones: which loads they count in the shared counter "sayi", when they complete the level,
// what a "Cargo" load closes, and the drop target's colours.

#include "game/menu/analytics_control.h"
#include "game/flow/cargo_zones.h"
#include "game/flow/target_change_color.h"
#include "platform/physics/colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

// Picks the component that Zone() adds, so one parameterised body can run against all three. A new
// value needs a case in that switch, or its pointer stays null.
enum class ZoneKind { kargosistem1, kargodozer, kargo };

// Tests build zones first, run one frame so the zones start, and then send loads with Enter().
// What a zone does is read from the store key "sayi", its finish object and the captured log.
class CargoZoneTest : public FlowTest {
protected:
    /// A goal zone: a trigger box with the counting component and its own finish object.
    flow::CargoZone& Zone(ZoneKind kind, int required, const std::string& name = "Zone") {
        // The object is active when the component is added, so the required count and the finish
        // object reach the zone after its creation but before the first frame.
        auto& o = Object(name);
        o.AddComponent<eng::BoxCollider>().isTrigger = true;
        flow::CargoZone* zone = nullptr;
        switch (kind) {
            case ZoneKind::kargosistem1: zone = &o.AddComponent<flow::kargosistem1>(); break;
            case ZoneKind::kargodozer: zone = &o.AddComponent<flow::kargodozer>(); break;
            case ZoneKind::kargo: zone = &o.AddComponent<flow::kargo>(); break;
        }
        zone->kargosayisi = required;
        // Placed inactive, so a shown finish object can only mean that the zone completed. The
        // name prefix keeps the finish objects of two zones apart.
        zone->finish = Object(name + "Finish", false);
        return *zone;
    }
    /// A load: an object with a tag and a collider.
    eng::Component& Load(const std::string& tag) {
        // The running number keeps object names distinct: two "Cargo" loads in one test become
        // "CargoLoad0" and "CargoLoad1".
        auto& o = Object(tag + "Load" + std::to_string(loads_++));
        o.tag = tag;
        return o.AddComponent<eng::BoxCollider>();
    }
    /// The load enters the zone's trigger volume during this frame's fixed step.
    void Enter(flow::CargoZone& zone, eng::Component& load) {
        // Phase 0 is the enter event. It is delivered directly; the frame after it lets deferred
        // work finish, such as removing a closed zone's collider or copying the count into other
        // zones.
        rt.SendTrigger(zone.gameObject(), load, 0);
        rt.Frame(0.02);
    }
    bool FinishShown(flow::CargoZone& zone) { return zone.finish->activeSelf(); }
    int loads_ = 0;
};

struct TagCase {
    ZoneKind kind;
    const char* tag;
    bool counts;
};

class CargoZoneTagTest : public CargoZoneTest, public ::testing::WithParamInterface<TagCase> {};

// The required count of 5 is out of reach for a single load, so the finish object has to stay
// hidden in the counting rows too.
TEST_P(CargoZoneTagTest, CountsOnlyItsLoadKinds) {
    const auto c = GetParam();
    auto& zone = Zone(c.kind, 5);
    rt.Frame(0.02);
    Enter(zone, Load(c.tag));
    // The stored counter and the zone's own copy must agree: 1 after a counted load, 0 after a
    // refused one.
    EXPECT_EQ(store.GetInt("sayi"), c.counts ? 1 : 0);
    EXPECT_EQ(zone.count(), c.counts ? 1 : 0);
    EXPECT_EQ(eng::Log::CapturedContains("Kargo Bırakıldı1"), c.counts);
    EXPECT_FALSE(FinishShown(zone));
}

// The components differ on "OnCargoTrailer": kargosistem1 and kargodozer count it, kargo does not.
// Each component also has a row with a tag unrelated to loads.
INSTANTIATE_TEST_SUITE_P(
    Tags, CargoZoneTagTest,
    ::testing::Values(TagCase{ZoneKind::kargosistem1, "Cargo", true},
                      TagCase{ZoneKind::kargosistem1, "OnCargoTrailer", true},
                      TagCase{ZoneKind::kargosistem1, "kargo2", true},
                      TagCase{ZoneKind::kargosistem1, "Player", false},
                      TagCase{ZoneKind::kargodozer, "Cargo", true},
                      TagCase{ZoneKind::kargodozer, "OnCargoTrailer", true},
                      TagCase{ZoneKind::kargodozer, "kargo2", true},
                      TagCase{ZoneKind::kargodozer, "Trailer", false},
                      TagCase{ZoneKind::kargo, "Cargo", true},
                      TagCase{ZoneKind::kargo, "OnCargoTrailer", false},
                      TagCase{ZoneKind::kargo, "kargo2", true},
                      TagCase{ZoneKind::kargo, "Untagged", false}));

// Both zones require 2 but receive one load each, so completion depends on the shared counter and
// not on deliveries per zone.
TEST_F(CargoZoneTest, TwoZonesShareTheCounterAndTheSecondCompletes) {
    auto& first = Zone(ZoneKind::kargosistem1, 2, "ZoneA");
    auto& second = Zone(ZoneKind::kargosistem1, 2, "ZoneB");
    rt.Frame(0.02);

    Enter(first, Load("OnCargoTrailer"));
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1) << "copied from the store in the frame of the delivery";
    Enter(second, Load("OnCargoTrailer"));

    EXPECT_EQ(store.GetInt("sayi"), 2);
    // Completion belongs to the zone that receives the load. The first zone saw the counter at 1
    // on its delivery, and reaching 2 through the other zone does not open its finish.
    EXPECT_FALSE(FinishShown(first));
    EXPECT_TRUE(FinishShown(second));
    EXPECT_EQ(eng::Log::CapturedCount("Level Tamamlandı"), 1);
}

TEST_F(CargoZoneTest, EveryDeliveryIsFlushedAtOnce) {
    auto& zone = Zone(ZoneKind::kargodozer, 3);
    rt.Frame(0.02);
    store.SetInt("unrelated", 1);  // a pending change that the count's flush takes along
    Enter(zone, Load("kargo2"));
    EXPECT_FALSE(store.HasPendingChanges());
    // A second store opened on the same path reads what was written to disk, which the in-memory
    // value of the first store could not prove.
    eng::ProgressStore reopened(store.Path());
    EXPECT_EQ(reopened.GetInt("sayi"), 1);
}

TEST_F(CargoZoneTest, StartingALevelClearsTheCountOfThePreviousOne) {
    // A leftover from an earlier level. The zone's start in the first frame must reset it, or the
    // delivery below would give 5 instead of 1 and meet the requirement too early.
    store.SetInt("sayi", 4);
    auto& zone = Zone(ZoneKind::kargo, 1);
    rt.Frame(0.02);
    EXPECT_EQ(zone.count(), 0);
    EXPECT_EQ(store.GetInt("sayi"), 0);
    Enter(zone, Load("kargo2"));
    EXPECT_EQ(store.GetInt("sayi"), 1);
}

TEST_F(CargoZoneTest, KargoZoneClosesAfterItsCargoLoad) {
    // Zone() returns the common base, while the pointer object is a field of kargo. The cast is
    // valid because the kind passed is ZoneKind::kargo.
    auto& zone = static_cast<flow::kargo&>(Zone(ZoneKind::kargo, 3));
    auto& oks = Object("Pointer");
    zone.oks = oks;
    rt.Frame(0.02);

    Enter(zone, Load("kargo2"));  // counts, keeps the pointer and the volume
    EXPECT_EQ(zone.count(), 1);
    EXPECT_TRUE(oks.activeSelf());
    EXPECT_NE(zone.gameObject().GetComponent<eng::BoxCollider>(), nullptr);

    auto& cargo = Load("Cargo");
    // No frame runs between these two events, so the collider still exists when the second load
    // arrives. The count goes from 1 to 2 and not to 3: the zone has to refuse loads from the
    // moment "Cargo" enters, without relying on the collider's removal.
    rt.SendTrigger(zone.gameObject(), cargo, 0);
    rt.SendTrigger(zone.gameObject(), Load("kargo2"), 0);  // same step, before the volume goes
    EXPECT_EQ(zone.count(), 2);
    // The pointer is hidden inside the trigger callback, whereas the collider goes only with the
    // next frame.
    EXPECT_FALSE(oks.activeSelf());
    rt.Frame(0.02);
    EXPECT_EQ(zone.gameObject().GetComponent<eng::BoxCollider>(), nullptr);
    EXPECT_TRUE(zone.closed());

    // Sent straight to the closed zone, so its own closed state has to refuse it. The required 3
    // is not reached, which shows that closing does not depend on completion.
    Enter(zone, Load("Cargo"));
    EXPECT_EQ(store.GetInt("sayi"), 2);
}

// The trailer load counts as 1 and leaves the zone open, "Cargo" counts as 2 and closes it, and
// the last load is refused. Five are required, so completion plays no part.
TEST_F(CargoZoneTest, KargodozerClosesOnCargoButNotOnTrailerLoads) {
    auto& zone = Zone(ZoneKind::kargodozer, 5);
    rt.Frame(0.02);
    Enter(zone, Load("OnCargoTrailer"));
    EXPECT_FALSE(zone.closed());
    Enter(zone, Load("Cargo"));
    EXPECT_TRUE(zone.closed());
    Enter(zone, Load("kargo2"));
    EXPECT_EQ(store.GetInt("sayi"), 2);
}

// kargosistem1 stays open after a "Cargo" load. With 1 required, the first delivery completes at 1
// and the second again at 2, so the check accepts counts above the requirement.
TEST_F(CargoZoneTest, Kargosistem1CompletingTwiceSendsTwoEvents) {
    rt.CreateObject("Analytics").AddComponent<menu::analyticsControl>();
    // Stored ids start at 0 while event names start at 1, hence "level 13" below.
    store.SetInt("TruckLevelID", 12);
    auto& zone = Zone(ZoneKind::kargosistem1, 1);
    rt.Frame(0.02);

    Enter(zone, Load("Cargo"));
    Enter(zone, Load("Cargo"));

    EXPECT_TRUE(FinishShown(zone));
    EXPECT_EQ(eng::Log::CapturedCount("Level Tamamlandı"), 2);
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_NE(e.find("\"status\":\"complete\""), std::string::npos) << e;
        EXPECT_NE(e.find("\"name\":\"level 13\""), std::string::npos) << e;
    }
}

// What completing with a "kargo2" load is expected to do for one kind of zone, besides showing its
// finish object.
struct Kargo2Case {
    ZoneKind kind;
    bool hidesControls;
    bool sendsEvent;
};

class CargoZoneKargo2Test : public CargoZoneTest, public ::testing::WithParamInterface<Kargo2Case> {};

TEST_P(CargoZoneKargo2Test, Kargo2CompletionHidesTheControlsOfControlZones) {
    const auto c = GetParam();
    // The reporter exists in all rows, so an absent event is the zone's choice and not the result
    // of having nobody to send it.
    rt.CreateObject("Analytics").AddComponent<menu::analyticsControl>();
    auto& zone = Zone(c.kind, 1);
    auto& car = Object("CarControls");
    auto& crane = Object("CraneControls");
    auto& canvas = Object("Canvas");
    // The cast gives null for a zone without control fields. The three objects are then not linked
    // to it and simply stay active, as a row with hidesControls false expects.
    if (auto* controls = dynamic_cast<flow::ControlsZone*>(&zone)) {
        controls->arackontrol = car;
        controls->vinckontrol = crane;
        controls->canvas = canvas;
    }
    rt.Frame(0.02);
    Enter(zone, Load("kargo2"));

    EXPECT_TRUE(FinishShown(zone));
    EXPECT_EQ(car.activeSelf(), !c.hidesControls);
    EXPECT_EQ(crane.activeSelf(), !c.hidesControls);
    EXPECT_EQ(canvas.activeSelf(), !c.hidesControls);
    EXPECT_EQ(Events().size(), c.sendsEvent ? 1u : 0u);
}

// kargodozer separates the two effects: it hides the controls but sends no event, so neither may
// be derived from the other.
INSTANTIATE_TEST_SUITE_P(Zones, CargoZoneKargo2Test,
                         ::testing::Values(Kargo2Case{ZoneKind::kargosistem1, true, true},
                                           Kargo2Case{ZoneKind::kargodozer, true, false},
                                           Kargo2Case{ZoneKind::kargo, false, false}));

TEST_F(CargoZoneTest, AZoneWithoutFinishStillCountsAndCompletesOnFirstDeliveryWhenRequiredIsZero) {
    auto& zone = Zone(ZoneKind::kargosistem1, 0);
    // An unset reference replaces the object that Zone() linked, so completing has to cope with
    // having nothing to show.
    zone.finish = eng::Ref<eng::GameObject>();
    rt.Frame(0.02);
    // The first delivery raises the counter to 1, which already meets a requirement of 0.
    Enter(zone, Load("Cargo"));
    EXPECT_EQ(store.GetInt("sayi"), 1);
    EXPECT_TRUE(eng::Log::CapturedContains("Level Tamamlandı"));
}

// --- targetChangeColor ---

TEST_F(FlowTest, TargetTurnsGreenWhileCargoIsInsideOnItsOwnMaterial) {
    // Three renderers share this material: the target's two and an unrelated one. Painting it
    // directly would recolour the other user as well.
    auto shared = eng::MakeMaterial(eng::Colors::White);
    auto& target = Object("Target").AddComponent<flow::targetChangeColor>();
    auto& other = Object("OtherUser").AddComponent<eng::MeshRenderer>();
    other.SetSharedMaterial(0, shared);
    for (const char* name : {"Ring", "Pad"}) {
        auto& r = Object(name).AddComponent<eng::MeshRenderer>();
        r.SetSharedMaterial(0, shared);
        target._rend.emplace_back(r);
    }
    auto& cargo = Object("Crate");
    cargo.tag = "Cargo";
    auto& truck = Object("Truck");
    truck.tag = "Player";
    // The instance is available as soon as the component is added, before any frame has run.
    EXPECT_EQ(flow::targetChangeColor::Instance(), &target);
    rt.Frame(0.02);

    // Reads the renderers anew on each call, so the same lambda can be compared before and after
    // each event.
    auto colours = [&] {
        std::vector<eng::Color> c;
        for (auto& r : target._rend) c.push_back(r->material()->color);
        return c;
    };
    const std::vector<eng::Color> green(2, eng::Colors::Green), blue(2, eng::Colors::Blue);
    const std::vector<eng::Color> untouched(2, eng::Colors::White);

    EXPECT_EQ(colours(), untouched) << "nothing paints at start";
    // Colours are checked without a frame in between, so they have to change within the trigger
    // callback itself.
    rt.SendTrigger(target.gameObject(), truck.transform().gameObject().AddComponent<eng::BoxCollider>(), 0);
    EXPECT_EQ(colours(), untouched) << "a vehicle changes nothing";
    auto& crateCollider = cargo.AddComponent<eng::BoxCollider>();
    rt.SendTrigger(target.gameObject(), crateCollider, 0);
    EXPECT_EQ(colours(), green);
    EXPECT_EQ(shared->color, eng::Colors::White) << "the shared material stays";
    EXPECT_EQ(other.DrawnMaterial(0)->color, eng::Colors::White);
    // Phase 2 is the exit event. Leaving paints blue; it does not restore the white from before
    // the first load.
    rt.SendTrigger(target.gameObject(), crateCollider, 2);
    EXPECT_EQ(colours(), blue);
    // Entering again turns the target green first, so the blue after ChangeColor() must come from
    // that call and not from the earlier exit.
    rt.SendTrigger(target.gameObject(), crateCollider, 0);
    target.ChangeColor();
    EXPECT_EQ(colours(), blue);
}

}  // namespace
