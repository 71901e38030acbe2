// First-run values of the progress store.

#include "game/flow/main_utility.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

// No frame is run: the values are written as soon as the component is added to an active object.
TEST_F(FlowTest, FirstRunWritesTheStartingValuesOnce) {
    auto& first = Object("Utility").AddComponent<flow::MainUtility>();
    (void)first;
    // A sample of the keys. Those with a leading truck number run from 0 to 9, so "10Ring0" below
    // has no value and reads 0.
    const std::pair<const char*, int> expected[] = {
        {"FirstRun", 3}, {"CarLevelNum", 1}, {"BusLevelNum", 1}, {"TruckLevelNum", 1}, {"TruckColor0", 0},
        {"TruckColor1", 1}, {"AmbientSound", 3}, {"Sea", 3}, {"Car0", 3}, {"Bus0", 3}, {"Truck0", 3},
        {"Coins", 0}, {"LevelXP", 1}, {"0Ring0", 3}, {"0Roof0", 3}, {"4Guard0", 3}, {"9Horn0", 3},
        {"9Exhaust0", 3}, {"9Roof0", 3}};
    for (auto [key, value] : expected) EXPECT_EQ(store.GetInt(key), value) << key;
    EXPECT_EQ(store.GetInt("10Ring0"), 0) << "ten trucks";
    EXPECT_TRUE(store.HasPendingChanges()) << "not flushed";

    // Values unlike the starting ones, so a second round of writing would show.
    store.SetInt("Coins", 450);
    store.SetInt("TruckLevelNum", 6);
    auto& holder = Object("Utility2");
    auto& again = holder.AddComponent<flow::MainUtility>();
    again.startingScore = 1000;
    EXPECT_EQ(store.GetInt("Coins"), 450) << "a later start changes nothing";
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 6);
}

TEST_F(FlowTest, FirstRunCoinsComeFromTheScene) {
    // Kept inactive so the starting score can be set before activation writes it to the store.
    auto& holder = Object("Utility", false);
    holder.AddComponent<flow::MainUtility>().startingScore = 250;
    holder.SetActive(true);  // created when it first becomes active
    EXPECT_EQ(store.GetInt("Coins"), 250);
}

}  // namespace
