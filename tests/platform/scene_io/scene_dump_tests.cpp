// The scene inspector's record: what it says about objects, their pose and their fields now.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/core.h"
#include "platform/scene_io/scene_dump.h"

using namespace eng;
using nlohmann::json;

namespace {

// Not a component: it is there to be a nested field, which the dump writes as an object inside
// "fields".
struct Gauge {
    float needle = 0;
    void Bind(FieldVisitor& f) { ENG_FIELD(f, needle); }
};

// Has one field of each kind the tests look at: number, text, colour, key, reference, list and
// nested struct. A new kind of field needs a member and a line in Bind to appear in the dump.
class Dial : public Component {
    ENG_COMPONENT(Dial)
public:
    float speed = 1;
    std::string label = "0";
    Color lamp{1, 1, 1, 1};
    Key modifier = Key::LeftShift;
    Ref<GameObject> target;
    std::vector<int> steps{1, 2};
    Gauge gauge;
    void Bind(FieldVisitor& f) override {
        ENG_FIELD(f, speed);
        ENG_FIELD(f, label);
        ENG_FIELD(f, lamp);
        ENG_FIELD(f, modifier);
        ENG_FIELD(f, target);
        ENG_FIELD(f, steps);
        ENG_FIELD(f, gauge);
    }
};

/// The first object named `name` anywhere in a dump.
const json* FindObject(const json& objects, const std::string& name) {
    // Looks at an object before its children, and at those before the next sibling. The pointer
    // leads into the json passed in, so that json has to outlive it; the tests keep theirs in a
    // local.
    for (const auto& o : objects) {
        if (o["name"] == name) return &o;
        if (const json* c = FindObject(o["children"], name)) return c;
    }
    return nullptr;
}

// The initialisers run in order of declaration, so rt has to stand before crane, crane before cab
// and cab before panel.
class SceneDumpTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject& crane = rt.CreateObject("Crane");
    GameObject& cab = rt.CreateObject("Cab", &crane);
    GameObject& panel = rt.CreateObject("Panel", &cab);
    Dial& dial = panel.AddComponent<Dial>();
};

TEST_F(SceneDumpTest, ObjectsCarryTheirPathActivationAndWorldPose) {
    // Crane at x 10 and Cab at y 2 put the unmoved Panel at (10, 2, 0) in the world, while its
    // local position stays zero.
    crane.transform().SetLocalPosition({10, 0, 0});
    cab.transform().SetLocalPosition({0, 2, 0});
    cab.SetActive(false);
    json d = json::parse(DumpScene(rt));
    const json* p = FindObject(d["objects"], "Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["path"], "Crane/Cab/Panel");
    EXPECT_EQ((*p)["activeSelf"], true);
    EXPECT_EQ((*p)["activeInHierarchy"], false) << "its parent is inactive";
    EXPECT_FLOAT_EQ((*p)["position"][0].get<float>(), 10.0f) << "world, not local, position";
    EXPECT_FLOAT_EQ((*p)["position"][1].get<float>(), 2.0f);
}

TEST_F(SceneDumpTest, FieldsAreWrittenAsTheyAreNow) {
    dial.speed = 4.5f;
    dial.label = "12 km/h";
    dial.lamp = Color(0, 1, 0, 1);
    dial.gauge.needle = 30;
    dial.steps.push_back(7);
    // Setting the path by hand leaves the reference unresolved, so the dump must give the path and
    // report "alive" as false.
    dial.target.path = "Crane/Hook";  // named in the scene, never found
    dial.SetEnabled(false);
    json d = json::parse(DumpScene(rt));
    const json& c = (*FindObject(d["objects"], "Panel"))["components"][0];
    EXPECT_EQ(c["type"], "Dial");
    EXPECT_EQ(c["enabled"], false);
    const json& f = c["fields"];
    EXPECT_FLOAT_EQ(f["speed"].get<float>(), 4.5f);
    EXPECT_EQ(f["label"], "12 km/h");
    // Alpha is written too, as a fourth number.
    EXPECT_EQ(f["lamp"], json::array({0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(f["modifier"], "LeftShift");
    EXPECT_EQ(f["target"]["path"], "Crane/Hook");
    EXPECT_EQ(f["target"]["alive"], false);
    EXPECT_EQ(f["steps"], json::array({1, 2, 7}));
    EXPECT_FLOAT_EQ(f["gauge"]["needle"].get<float>(), 30.0f);
}

TEST_F(SceneDumpTest, BadNumbersAndBrokenTextStillGiveValidJson) {
    // JSON has no way to write NaN as a number, so the dump puts the text "nan" in its place.
    dial.speed = std::nanf("");
    // The bytes ff and fe never occur in valid UTF-8.
    dial.label = std::string("hook \xff\xfe up");
    std::string text = DumpScene(rt);
    json d = json::parse(text);  // throws if the dump were not valid JSON
    const json& f = (*FindObject(d["objects"], "Panel"))["components"][0]["fields"];
    EXPECT_EQ(f["speed"], "nan");
    // Checks just that the readable part survives; what replaces the two bytes is left open.
    EXPECT_NE(f["label"].get<std::string>().find("hook"), std::string::npos);
}

TEST_F(SceneDumpTest, WritingToAnUnwritablePlaceSaysSo) {
    std::string error;
    // The folder does not exist, so the file cannot be created. The path must be in the message
    // for the user to know what failed.
    EXPECT_FALSE(WriteSceneDump(rt, "/nonexistent-folder/scene.json", error));
    EXPECT_NE(error.find("/nonexistent-folder/scene.json"), std::string::npos) << error;
    auto file = std::filesystem::temp_directory_path() / "scene_dump_tests.json";
    ASSERT_TRUE(WriteSceneDump(rt, file.string(), error)) << error;
    // Reads the file back from disk, so the test covers what was written and not just the returned
    // flag.
    std::ifstream in(file);
    json d = json::parse(in);
    EXPECT_NE(FindObject(d["objects"], "Cab"), nullptr);
    std::filesystem::remove(file);
}

}  // namespace
