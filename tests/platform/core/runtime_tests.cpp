/*
 * Drives a Runtime frame by frame and checks when it calls components and when destruction, scene
 * loads, reference failures and transform changes take effect. Recorder turns the calls it
 * receives into strings in one global list, and the fixture hands that list out in pieces through
 * Calls(). Small probe components act from inside a frame step or expose fields and methods by
 * name. A test builds its objects, drops the calls made during set-up where they would disturb the
 * check, runs Frame with a chosen time and compares what was recorded.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "tests/support/quiet_log.h"

using namespace eng;

namespace {

// Shared by the Recorder instances of a test, so the order of entries shows how the calls of
// different objects interleave. It outlives the Runtime, which is why SetUp empties it.
std::vector<std::string> g_calls;

// Records every call point it receives as "name:point".
class Recorder : public Component {
    ENG_COMPONENT(Recorder)
public:
    // Stays "r" until Add assigns a name. On an active object OnCreate and OnEnabled run inside
    // AddComponent, so they are logged as "r:create" and "r:enable".
    std::string id = "r";
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDrawGui() override { Note("gui"); }
    void OnDisabled() override { Note("disable"); }
    void OnDestroyed() override { Note("destroyed"); }
    void Note(const char* what) { g_calls.push_back(id + ":" + what); }
};

class Fixture : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        g_calls.clear();
    }
    Recorder& Add(const char* id, GameObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.id = id;
        return r;
    }
    // Drains the log, so the result holds only the calls since the last drain. Tests also call it
    // and ignore the result to discard earlier calls.
    std::vector<std::string> Calls() {
        auto c = g_calls;
        g_calls.clear();
        return c;
    }
    Runtime rt;
};

// Destroys another object in the middle of a frame and looks it up again in the same step. The
// lookup uses the fixed name "A", so the victim must bear that name, and victim must be set before
// the first frame because OnFrame dereferences it.
struct Killer : Component {
    ENG_COMPONENT(Killer)
public:
    GameObject* victim = nullptr;
    void OnFrame() override {
        runtime().Destroy(*victim);
        seenAfterDestroy = runtime().Find("A") != nullptr;
    }
    bool seenAfterDestroy = false;
};

// Requests a scene load on its first frame step, then reports whether "Old" can still be found.
// The report is written after the request, so true means that the load had not yet replaced the
// scene.
struct Loader : Component {
    ENG_COMPONENT(Loader)
public:
    void OnFrame() override {
        if (!asked) runtime().LoadScene("one");
        asked = true;
        *oldVisible = runtime().Find("Old") != nullptr;
    }
    // Limits the request to one, however many frames the component lives.
    bool asked = false;
    bool* oldVisible = nullptr;  // outlives the component, which goes with its scene
};

using CallList = std::vector<std::string>;

// One call point passes over both objects before the next point begins, and within a point the
// objects are served in creation order.
TEST_F(Fixture, CallPointsRunInFrameOrder) {
    auto& a = rt.CreateObject("A");
    auto& b = rt.CreateObject("B");
    // Created before being named, so only the start-up calls are checked below.
    Add("a", a);
    Add("b", b);
    g_calls.clear();
    // 0.02 is one fixed step, so one physics call per object falls due in this frame.
    rt.Frame(0.02);
    EXPECT_EQ(Calls(), (CallList{"a:start", "b:start", "a:physics", "b:physics", "a:frame", "b:frame", "a:after",
                              "b:after", "a:gui", "b:gui"}));
    // The second frame repeats the first without the start calls, since OnStart runs once per
    // component.
    rt.Frame(0.02);
    EXPECT_EQ(Calls(), (CallList{"a:physics", "b:physics", "a:frame", "b:frame", "a:after", "b:after", "a:gui", "b:gui"}));
}

TEST_F(Fixture, FixedStepsFollowElapsedTime) {
    auto& a = rt.CreateObject("A");
    Add("a", a);
    rt.Frame(0.05);  // two steps, 0.01 left over
    rt.Frame(0.01);  // the left-over makes a third
    int physics = 0;
    // The comparison adds 1 for a physics call and 0 for another. The first frame uses 0.04 of its
    // 0.05, and the remaining 0.01 plus the second frame's 0.01 make up the third step.
    for (auto& c : Calls()) physics += c == "a:physics";
    EXPECT_EQ(physics, 3);
}

TEST_F(Fixture, DisabledComponentGetsNoStepsAndStartsOnFirstEnable) {
    auto& o = rt.CreateObject("A");
    auto& r = Add("a", o);
    // Disabled before a first frame has run, so OnStart is still owed when the component is
    // enabled again.
    r.SetEnabled(false);
    Calls();
    rt.Frame(0.02);
    EXPECT_TRUE(Calls().empty());
    r.SetEnabled(true);
    // Enabling calls OnEnabled at once, outside a frame, while OnStart waits for the next Frame.
    EXPECT_EQ(Calls(), (CallList{"a:enable"}));
    rt.Frame(0.02);
    auto c = Calls();
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), "a:start");
}

TEST_F(Fixture, InactiveObjectStopsStepsOfItsChildren) {
    auto& parent = rt.CreateObject("P");
    auto& child = parent.CreateChild("C");
    Add("c", child);
    rt.Frame(0.02);
    Calls();
    // Deactivating the parent reaches the child's component at once. The child keeps its own
    // active flag and is inactive only through its parent, which is why the two queries below
    // differ.
    parent.SetActive(false);
    EXPECT_EQ(Calls(), (CallList{"c:disable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    rt.Frame(0.02);
    EXPECT_TRUE(Calls().empty());
    parent.SetActive(true);
    rt.Frame(0.02);
    EXPECT_EQ(Calls().front(), "c:enable");
}

TEST_F(Fixture, CreationStepWaitsForFirstActivation) {
    auto& parent = rt.CreateObject("P");
    parent.SetActive(false);
    auto& child = parent.CreateChild("C");
    // The object is inactive here, so OnCreate is put off until after Add has set the id. That is
    // why the log shows "c:create" and not "r:create".
    Add("c", child);
    EXPECT_TRUE(Calls().empty());
    parent.SetActive(true);
    EXPECT_EQ(Calls(), (CallList{"c:create", "c:enable"}));
}

TEST_F(Fixture, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& o = rt.CreateObject("A");
    Add("a", o);
    auto& other = rt.CreateObject("B");
    auto& k = other.AddComponent<Killer>();
    k.victim = &o;
    // Watches the object without keeping it alive; it tests false once the object is gone, whereas
    // the plain reference o must not be used after the frame.
    Ref<GameObject> ref = o;
    rt.Frame(0.02);
    EXPECT_TRUE(k.seenAfterDestroy);
    auto c = Calls();
    // Looking at the last entry also shows that the destroyed object receives no call after
    // OnDestroyed.
    EXPECT_EQ(c.back(), "a:destroyed");
    EXPECT_EQ(rt.Find("A"), nullptr);
    EXPECT_FALSE(ref);
}

TEST_F(Fixture, ComponentDestroyKeepsTheObject) {
    auto& o = rt.CreateObject("A");
    auto& r = Add("a", o);
    Ref<Recorder> ref = r;
    rt.Frame(0.02);
    // Called between frames, so the component lasts through the next Frame and goes at its end.
    // From then on r dangles, and the test asks only ref.
    r.Destroy();
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    rt.Frame(0.02);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(rt.Find("A"), nullptr);
}

TEST_F(Fixture, SceneLoadHappensAfterTheFrameAndKeepsMarkedObjects) {
    // A scene loader fills the list with root objects that it hands over by unique_ptr, and
    // returns true to accept. Returning false refuses the scene, and the text it put in the string
    // reaches the caller of the load.
    rt.RegisterScene("one", [](Runtime&, std::vector<std::unique_ptr<GameObject>>& roots, std::string&) {
        roots.push_back(std::make_unique<GameObject>("FromOne"));
        return true;
    });
    rt.RegisterScene("bad", [](Runtime&, std::vector<std::unique_ptr<GameObject>>&, std::string& err) {
        err = "broken file";
        return false;
    });
    auto& keeper = rt.CreateObject("Keeper");
    // Without this mark the object would go the way of "Old" when scene "one" replaces the current
    // objects.
    rt.KeepAcrossLoads(keeper);
    auto& old = rt.CreateObject("Old");
    Add("old", old);
    bool oldVisible = false;
    // The Loader sits on "Old" and is destroyed by the very load it requests, so its finding has
    // to be written to a local of the test.
    old.AddComponent<Loader>().oldVisible = &oldVisible;
    rt.Frame(0.02);
    EXPECT_TRUE(oldVisible) << "the load waits for the end of the frame";
    EXPECT_EQ(rt.ActiveSceneName(), "one");
    EXPECT_EQ(rt.Find("Old"), nullptr);
    EXPECT_NE(rt.Find("FromOne"), nullptr);
    EXPECT_NE(rt.Find("Keeper"), nullptr);
    EXPECT_EQ(Calls().back(), "old:destroyed");

    std::string err;
    // Unlike LoadScene, this loads during the call and reports failure through its result and the
    // error text.
    EXPECT_FALSE(rt.LoadSceneNow("bad", &err));
    EXPECT_NE(err.find("broken file"), std::string::npos);
    EXPECT_NE(rt.Find("FromOne"), nullptr) << "a refused scene leaves the current one";
    EXPECT_FALSE(rt.LoadSceneNow("nowhere", &err));
    EXPECT_NE(err.find("unknown scene"), std::string::npos);
}

// Uses a reference in its frame step; counts how far each step got.
class Needy : public Component {
    ENG_COMPONENT(Needy)
public:
    Ref<Transform> target;
    int before = 0, after = 0;
    // Lists target under its own name; the log line expected below quotes that name together with
    // the type and the object.
    void Bind(FieldVisitor& f) override { ENG_FIELD(f, target); }
    void OnFrame() override {
        ++before;
        // Using an unset or destroyed target leaves OnFrame at this point, so before goes up and
        // after does not.
        target->SetPosition({1, 2, 3});
        ++after;
    }
};

TEST_F(Fixture, MissingReferenceEndsTheStepAndIsLoggedOnce) {
    auto& o = rt.CreateObject("Crane");
    auto& n = o.AddComponent<Needy>();
    // Created after "Crane", so its frame step comes after the one that is cut short and shows
    // that the frame carries on.
    auto& next = rt.CreateObject("Next");
    Add("next", next);
    for (int i = 0; i < 3; ++i) rt.Frame(0.02);
    EXPECT_EQ(n.before, 3);
    EXPECT_EQ(n.after, 0);
    // Three frames fail in the same way but leave a single log entry, so a lasting fault does not
    // flood the log.
    EXPECT_EQ(Log::CapturedCount("missing reference: Needy on 'Crane', field 'target'"), 1);
    int frames = 0;
    for (auto& c : Calls()) frames += c == "next:frame";
    EXPECT_EQ(frames, 3) << "other components still run";

    auto& t = rt.CreateObject("Target");
    n.target = t.transform();
    rt.Frame(0.02);
    EXPECT_EQ(n.after, 1);
    EXPECT_EQ(t.transform().position(), Vec3(1, 2, 3));
    // Destroyed between frames, so the next Frame can still use it and raises after from 1 to 2.
    // The two frames after that leave it at 2.
    rt.Destroy(t);
    rt.Frame(0.02);
    EXPECT_EQ(n.after, 2) << "the target lasts until the end of the frame";
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_EQ(n.after, 2) << "a destroyed target counts as missing";
}

TEST_F(Fixture, ReparentKeepsWorldPose) {
    auto& a = rt.CreateObject("A");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetRotation(Euler(0, 90, 0));
    auto& b = rt.CreateObject("B");
    b.transform().SetPosition({10, 0, 5});
    b.SetParent(&a);
    EXPECT_NEAR(glm::length(b.transform().position() - Vec3(10, 0, 5)), 0, 1e-4f);
    // B lies 5 along world z from A. A is turned 90 degrees about y, which carries its local -x
    // onto world +z, so the same place is (-5, 0, 0) in A's space.
    EXPECT_NEAR(glm::length(b.transform().localPosition() - Vec3(-5, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(rt.Find("A/B"), &b);
    EXPECT_EQ(b.Path(), "A/B");
    b.SetParent(nullptr);
    EXPECT_EQ(rt.Find("B"), &b);
    EXPECT_NEAR(glm::length(b.transform().position() - Vec3(10, 0, 5)), 0, 1e-4f);
}

TEST_F(Fixture, FindByPathNameTagAndType) {
    auto& truck = rt.CreateObject("Truck");
    auto& wheels = truck.CreateChild("Wheels");
    auto& fl = wheels.CreateChild("FL");
    fl.tag = "Player";
    Add("fl", fl);
    EXPECT_EQ(rt.Find("Truck/Wheels/FL"), &fl);
    EXPECT_EQ(truck.Find("Wheels/FL"), &fl);
    EXPECT_EQ(rt.Find("Truck/Nope"), nullptr);
    EXPECT_EQ(rt.FindByName("FL"), &fl);
    EXPECT_EQ(rt.FindWithTag("Player"), &fl);
    EXPECT_EQ(rt.FindObjectOfType<Recorder>(), fl.GetComponent<Recorder>());
    EXPECT_EQ(truck.GetComponentInChildren<Recorder>(), fl.GetComponent<Recorder>());
    // Deactivating the middle object hides FL from the tag search and from the plain component
    // search, although FL's own flag is untouched. Passing true includes inactive objects.
    wheels.SetActive(false);
    EXPECT_EQ(rt.FindWithTag("Player"), nullptr);
    EXPECT_EQ(truck.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(truck.GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(Fixture, TransformWorldAndLocal) {
    auto& p = rt.CreateObject("P");
    p.transform().SetPosition({0, 1, 0});
    p.transform().SetRotation(Euler(0, 90, 0));
    p.transform().SetLocalScale({2, 2, 2});
    auto& c = p.CreateChild("C");
    c.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
    // and moves to (2, 1, 0).
    Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 2, 1e-4f);
    EXPECT_NEAR(w.y, 1, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
    Vec3 f = c.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4f);
    Vec3 back = p.transform().InverseTransformPoint(w);
    EXPECT_NEAR(back.z, 1, 1e-4f);
    // The offset from the pivot is (2, 0, 0); 90 degrees about the up axis turns it to (0, 0, -2).
    c.transform().RotateAround({0, 1, 0}, Dir::Up, 90);
    EXPECT_NEAR(c.transform().position().z, -2, 1e-4f);
}

struct WatchCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. The object passed in
    // has a parent, which some cases move, and the test applies the change twice.
    void (*change)(GameObject& o);
    bool raises;
};

// Moving the parent changes the child's world pose but not its local one, so those cases expect no
// flag. A refused layer changes nothing and stays silent too.
const WatchCase kWatchCases[] = {
    {"local_position", [](GameObject& o) { o.transform().SetLocalPosition({1, 0, 0}); }, true},
    {"local_rotation", [](GameObject& o) { o.transform().SetLocalEulerAngles({0, 30, 0}); }, true},
    {"local_scale", [](GameObject& o) { o.transform().SetLocalScale({2, 2, 2}); }, true},
    {"world_position", [](GameObject& o) { o.transform().SetPosition({0, 0, 3}); }, true},
    {"world_rotation", [](GameObject& o) { o.transform().SetRotation(Euler(10, 0, 0)); }, true},
    {"translate", [](GameObject& o) { o.transform().Translate({0, 1, 0}); }, true},
    {"rotate", [](GameObject& o) { o.transform().Rotate({0, 5, 0}); }, true},
    {"rotate_around", [](GameObject& o) { o.transform().RotateAround({1, 0, 0}, Dir::Up, 90); }, true},
    {"look_at", [](GameObject& o) { o.transform().LookAt({5, 0, 5}); }, true},
    {"layer", [](GameObject& o) { o.SetLayer(4); }, true},
    {"layer_refused", [](GameObject& o) { o.SetLayer(40); }, false},
    {"parent_moved", [](GameObject& o) { o.parent()->transform().SetPosition({0, 9, 0}); }, false},
    {"parent_moved_after_world_values_were_read",
     [](GameObject& o) {
         (void)o.transform().LocalToWorld();
         (void)o.transform().lossyScale();
         // The world values were read just before, so a stale copy of them would show up in the
         // next check. O still has a zero local position and must land exactly on its parent.
         o.parent()->transform().SetPosition({0, 9, 0});
         EXPECT_EQ(o.transform().position(), Vec3(0, 9, 0)) << "the kept world pose follows the parent";
     },
     false},
    {"read_only", [](GameObject& o) { (void)o.transform().position(); }, false},
};

class WatchTest : public Fixture, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchTest, WatcherFlagIsRaisedByEveryChangeOfTheLocalPoseOrLayer) {
    auto& parent = rt.CreateObject("P");
    auto& o = parent.CreateChild("O");
    bool flag = false;
    o.transform().Watch(&flag);
    GetParam().change(o);
    EXPECT_EQ(flag, GetParam().raises);
    // Detaches the watcher. The flag is a local that ends before the fixture's Runtime does, so
    // the transform must not keep its address.
    o.transform().Watch(nullptr);
    flag = false;
    GetParam().change(o);
    EXPECT_FALSE(flag) << "no watcher, no flag";
}

INSTANTIATE_TEST_SUITE_P(Changes, WatchTest, ::testing::ValuesIn(kWatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixture, LayerOutsideRangeIsRefused) {
    auto& o = rt.CreateObject("O");
    o.SetLayer(12);
    o.SetLayer(40);
    // The refused value is not clamped to 31; the earlier 12 stays.
    EXPECT_EQ(o.layer(), 12);
    EXPECT_TRUE(Log::CapturedContains("outside 0..31"));
}

class Buttons : public Component {
    ENG_COMPONENT(Buttons)
public:
    bool flag = false;
    float value = 0;
    void butonkoluzat() { flag = true; }
    void butonkoluzatdur() { flag = false; }
    void slider(float v) { value = v; }
    // Offers the methods under their own names. slider takes a number and is bound as a float
    // operation, which keeps it out of the plain lookup.
    void Bind(FieldVisitor& f) override {
        ENG_OP(f, butonkoluzat);
        ENG_OP(f, butonkoluzatdur);
        ENG_OP_FLOAT(f, slider);
    }
};

TEST_F(Fixture, OperationsAreFoundByName) {
    auto& o = rt.CreateObject("O");
    auto& b = o.AddComponent<Buttons>();
    // The lookup returns something callable that is bound to this component. For an unknown name,
    // or one of the other kind, it tests false, so code that is unsure of the name has to check
    // before calling.
    FindOperation(b, "butonkoluzat")();
    EXPECT_TRUE(b.flag);
    FindOperation(b, "butonkoluzatdur")();
    EXPECT_FALSE(b.flag);
    FindFloatOperation(b, "slider")(0.25f);
    EXPECT_EQ(b.value, 0.25f);
    EXPECT_FALSE(FindOperation(b, "nothing"));
    EXPECT_FALSE(FindOperation(b, "slider")) << "a float operation is not a plain one";
}

}  // namespace
