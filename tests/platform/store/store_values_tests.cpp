// Reading and writing values: types, keys, deletion, both in memory and after a reopen.

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/store/store.h"
#include "tests/platform/store/store_test_support.h"

namespace {

using eng::ProgressStore;
using store_test::StoreTest;
// ctest names read "store.<Behaviour>".
using store = StoreTest;

// Each row fills exactly one of i and f. The empty one stands for a zero read through the other
// type's getter.
struct RoundTrip {
    const char* key;
    std::optional<int> i;
    std::optional<float> f;
};

// The rows sit at the edges of each type. 1e-30f would turn into 0 if floats were written with a
// fixed six decimals, and -FLT_MAX needs its full exponent. The last two rows try a key with
// non-ASCII letters and an empty key.
const RoundTrip kRoundTrips[] = {
    {"TruckLevelID", 0, {}},
    {"TruckLevelNum", -10, {}},
    {"Coins", INT_MAX, {}},
    {"TotalFailed", INT_MIN, {}},
    {"TruckSeconds12", {}, 45.2f},
    {"TruckMinutes3", {}, -0.5f},
    {"tiny", {}, 1e-30f},
    {"huge", {}, -FLT_MAX},
    {"negzero", {}, -0.0f},
    {"Kargo Bırakıldı", 7, {}},
    {"", 1, {}},
};

// Each case runs once on the live store and once on a store reopened after Flush.
class StoreRoundTripTest : public StoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoreRoundTripTest, ValuesComeBackWithTheirType) {
    bool reopen = GetParam();
    // The optional lets one variable hold two stores in turn. emplace destroys the old store
    // before it builds the new one, so the two are not open on the same path together.
    std::optional<ProgressStore> store(std::in_place, Store());
    for (const auto& c : kRoundTrips) {
        if (c.i) store->SetInt(c.key, *c.i);
        if (c.f) store->SetFloat(c.key, *c.f);
    }
    if (reopen) {
        // Stops here if the flush fails, since the reads below would then blame the wrong step.
        ASSERT_TRUE(store->Flush());
        store.emplace(Store());
    }
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.key);
        // Both getters are asked for every row. For "Coins" GetInt gives INT_MAX while GetFloat
        // must give 0.0f, so a value is not converted to the other type.
        EXPECT_EQ(store->GetInt(c.key), c.i.value_or(0));
        float f = store->GetFloat(c.key);
        EXPECT_EQ(f, c.f.value_or(0.0f));
        // -0.0f == 0.0f is true, so the check above would pass even if "negzero" lost its sign.
        // Comparing the sign bits catches that.
        EXPECT_EQ(std::signbit(f), std::signbit(c.f.value_or(0.0f)));
    }
    // Asking for the wrong type must also stay quiet: it is a plain zero, not a logged problem.
    EXPECT_EQ(eng::Log::CapturedCount("[store]"), 0) << StoreLog();
}

INSTANTIATE_TEST_SUITE_P(store, StoreRoundTripTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reopened" : "InMemory"; });

TEST_F(store, AbsentKeysReadZero) {
    ProgressStore store(Store());
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 0);
    EXPECT_EQ(store.GetFloat("TruckMinutes0"), 0.0f);
    EXPECT_TRUE(store.All().empty());
}

// A stored 0 is a value; an absent key is none (both read 0).
TEST_F(store, HasKeyTellsAStoredZeroFromAnAbsentKey) {
    {
        // Nothing calls Flush in this block, so the reads after it depend on the store having
        // written its values by the time it is destroyed.
        ProgressStore store(Store());
        EXPECT_FALSE(store.HasKey("Quality"));
        store.SetInt("Quality", 0);
        store.SetFloat("TruckMinutes0", 0.0f);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        EXPECT_TRUE(store.HasKey("Quality"));
        EXPECT_TRUE(store.HasKey("TruckMinutes0"));
        EXPECT_FALSE(store.HasKey("gone"));
    }
    ProgressStore store(Store());
    EXPECT_TRUE(store.HasKey("Quality")) << "read back from the file";
    EXPECT_FALSE(store.HasKey("quality"));
    EXPECT_FALSE(store.HasKey("gone"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Quality"));
}

TEST_F(store, WritingOneTypeReplacesTheOther) {
    ProgressStore store(Store());
    store.SetFloat("Star1", 2.5f);
    store.SetInt("Star1", 3);
    EXPECT_EQ(store.GetInt("Star1"), 3);
    // Neither the old 2.5 nor a converted 3.0 may show: the key is an int now and reads 0 as a
    // float.
    EXPECT_EQ(store.GetFloat("Star1"), 0.0f);
    store.SetFloat("Star1", 1.5f);
    EXPECT_EQ(store.GetInt("Star1"), 0);
    EXPECT_EQ(store.GetFloat("Star1"), 1.5f);
    // One entry for the key, not one per type.
    ASSERT_EQ(store.All().size(), 1u);
}

TEST_F(store, KeysAreCaseSensitive) {
    {
        ProgressStore store(Store());
        store.SetInt("Star3", 1);
        store.SetInt("star3", 2);
        store.SetInt("STAR3", 3);
    }
    ProgressStore store(Store());
    EXPECT_EQ(store.GetInt("Star3"), 1);
    EXPECT_EQ(store.GetInt("star3"), 2);
    EXPECT_EQ(store.GetInt("STAR3"), 3);
    // A fourth spelling that was not written, so a lookup that ignores case would show here.
    EXPECT_EQ(store.GetInt("sTar3"), 0);
}

TEST_F(store, DeleteKeyRemovesOnlyThatKey) {
    ProgressStore store(Store());
    store.SetInt("sayi", 4);
    store.SetInt("Sayi", 5);
    // Flushing first puts both rows in the file, so the delete has to remove a saved row and not
    // just a pending write.
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("sayi");
    // Deleting an absent key has no effect, and the flush after it must still succeed.
    store.DeleteKey("neverWritten");
    EXPECT_EQ(store.GetInt("sayi"), 0);
    EXPECT_EQ(store.GetInt("Sayi"), 5);
    ASSERT_TRUE(store.Flush());
    // FileRows shows what was saved as "type:value" text, so the check does not lean on the
    // store's own getters.
    EXPECT_EQ(store_test::FileRows(Store()), (std::map<std::string, std::string>{{"Sayi", "int:5"}}));
}

TEST_F(store, DeleteAllThenFlushLeavesAnEmptyFile) {
    ProgressStore store(Store());
    for (int level = 0; level < 40; ++level) store.SetInt(eng::CompositeKey("Star", level), 3);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    EXPECT_EQ(store.GetInt("Star0"), 0);
    EXPECT_TRUE(store.All().empty());
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store_test::FileRows(Store()).empty());
    // A second store opened on the flushed file, while the first is still alive, finds nothing
    // either.
    EXPECT_TRUE(ProgressStore(Store()).All().empty());
}

TEST_F(store, WritesAfterDeleteAllSurviveIt) {
    ProgressStore store(Store());
    store.SetInt("Coins", 10);
    store.SetInt("ads", 1);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    // The clear and this write go out in the same Flush, so their order counts. A clear applied
    // last would lose TruckLevelNum, and a skipped clear would leave Coins and ads behind.
    store.SetInt("TruckLevelNum", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store_test::FileRows(Store()), (std::map<std::string, std::string>{{"TruckLevelNum", "int:1"}}));
}

TEST_F(store, AllIsSortedByKey) {
    ProgressStore store(Store());
    store.SetInt("b", 2);
    store.SetFloat("TruckSeconds1", 7.5f);
    store.SetInt("a", 1);
    store.SetInt("B", 3);
    auto all = store.All();
    ASSERT_EQ(all.size(), 4u);
    // The order is by character code: 'B' is 66, 'T' 84, 'a' 97 and 'b' 98. Capitals therefore
    // come before small letters, whatever order the keys were written in.
    EXPECT_EQ(all[0].key, "B");
    EXPECT_EQ(all[1].key, "TruckSeconds1");
    EXPECT_TRUE(all[1].isFloat);
    EXPECT_EQ(all[1].f, 7.5f);
    EXPECT_EQ(all[2].key, "a");
    EXPECT_FALSE(all[2].isFloat);
    EXPECT_EQ(all[2].i, 1);
    EXPECT_EQ(all[3].key, "b");
}

struct CompositeCase {
    const char* prefix;
    int id;
    const char* key;
};

// GoogleTest finds this by argument type and prints the key in a failure message instead of the
// struct's raw bytes.
void PrintTo(const CompositeCase& c, std::ostream* os) { *os << c.key; }

class CompositeKeyTest : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeKeyTest, PrefixThenDecimalId) {
    EXPECT_EQ(eng::CompositeKey(GetParam().prefix, GetParam().id), GetParam().key);
}

// INT_MIN has no positive counterpart in an int, so formatting that negates the id first would
// overflow on the last row. An empty prefix leaves just the digits.
INSTANTIATE_TEST_SUITE_P(store, CompositeKeyTest,
                         ::testing::Values(CompositeCase{"Star", 3, "Star3"}, CompositeCase{"TruckColor", 0, "TruckColor0"},
                                           CompositeCase{"TruckMinutes", 12, "TruckMinutes12"},
                                           CompositeCase{"Star", 100, "Star100"}, CompositeCase{"X", -10, "X-10"},
                                           CompositeCase{"", 7, "7"}, CompositeCase{"Star", INT_MIN, "Star-2147483648"}));

}  // namespace
