// Where the progress file lives: the XDG data folder, else ~/.local/share, created when missing.

#include <cstdlib>
#include <optional>

#include "platform/store/store.h"
#include "tests/platform/store/store_test_support.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope and puts the earlier state back on exit,
// which lets the cases below steer the folder lookup without affecting later tests. An empty
// saved_ means the variable was unset, which differs from being set to an empty string.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the change, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

struct DataDirCase {
    const char* name;
    std::optional<std::string> xdg;  // relative to the temp folder when it starts with '/'
    const char* expected;            // below the temp folder
};

// GoogleTest finds this by argument type and prints the case name instead of raw bytes.
void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }

const DataDirCase kDataDirs[] = {
    {"XdgDataHome", "/xdg/data", "/xdg/data/santiye"},
    {"NoXdgDataHome", std::nullopt, "/home/.local/share/santiye"},
    {"EmptyXdgDataHome", "", "/home/.local/share/santiye"},
    {"RelativeXdgDataHomeIsIgnored", "relative/data", "/home/.local/share/santiye"},
};

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {
protected:
    store_test::TempDir root_;
};

TEST_P(DataDirTest, ChosenAndCreated) {
    const DataDirCase& c = GetParam();
    std::optional<std::string> xdg = c.xdg;
    // "/xdg/data" is moved below the temporary folder, while "relative/data" passes unchanged. The
    // empty check must precede front().
    if (xdg && !xdg->empty() && xdg->front() == '/') xdg = root_.Path() + *xdg;
    ScopedEnv home("HOME", root_.File("home"));
    ScopedEnv data("XDG_DATA_HOME", xdg);

    const std::string expected = root_.Path() + c.expected;
    EXPECT_EQ(eng::DefaultDataDir(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(eng::DefaultStorePath(), expected + "/progress.db");
}

INSTANTIATE_TEST_SUITE_P(store, DataDirTest, ::testing::ValuesIn(kDataDirs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
