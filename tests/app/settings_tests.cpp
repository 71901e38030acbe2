// The settings file: a bad or hostile one keeps the defaults with a log line, never ends the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "platform/core/log.h"
#include "platform/services/links.h"
#include "tests/support/quiet_log.h"

namespace {

namespace fs = std::filesystem;

struct SettingsCase {
    const char* name;
    const char* text;  // nullptr: the case makes a non-file itself
    const char* says;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class BadSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(BadSettings, KeepTheDefaultsWithALogLine) {
    const SettingsCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("settings_" + std::string(c.name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.json";
    if (c.text)
        std::ofstream(file, std::ios::binary) << c.text;
    else if (std::string(c.name) == "Fifo")
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    else
        fs::create_symlink("/dev/zero", file);
    test_support::QuietLog quiet;
    GameSettings s = LoadSettings(file.string());
    EXPECT_TRUE(s.pushApplicationId.empty());
    EXPECT_TRUE(eng::Log::CapturedContains("[settings]"));
    EXPECT_TRUE(eng::Log::CapturedContains(c.says)) << (eng::Log::Captured().empty() ? "" : eng::Log::Captured().back());
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Settings, BadSettings,
                         ::testing::Values(SettingsCase{"NotJson", "{\"pushApplicationId\": ", "refused"},
                                           SettingsCase{"WrongType", R"({"pushApplicationId": 5})", "refused"},
                                           SettingsCase{"NumberBeyondDouble", R"({"x": 1e400})", "refused"},
                                           SettingsCase{"Fifo", nullptr, "is not a regular file"},
                                           SettingsCase{"Device", nullptr, "is not a regular file"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The six links of the menu as shipped: every one set, an address the opener takes (https only), on the
// site its button names, under the game's one name (package com.santiye.game, handle santiye.game).
TEST(ShippedSettings, SixLinksEachOnTheSiteItsButtonNames) {
    GameSettings s = LoadSettings(SANTIYE_SOURCE_DIR "/assets/settings.json");
    const std::pair<const char*, const char*> expected[] = {
        {"rate", "https://play.google.com/store/apps/details?id=com.santiye.game"},
        {"more", "https://play.google.com/store/apps/developer?id="},
        {"tiktok", "https://www.tiktok.com/@santiye.game"},
        {"youtube", "https://www.youtube.com/@santiye.game"},
        {"insta", "https://www.instagram.com/santiye.game"},
        {"facebook", "https://www.facebook.com/santiye.game"}};
    EXPECT_EQ(s.links.size(), std::size(expected));
    for (const auto& [name, start] : expected) {
        auto it = s.links.find(name);
        ASSERT_NE(it, s.links.end()) << name;
        EXPECT_TRUE(eng::IsOpenableUrl(it->second)) << name << ": " << it->second;
        EXPECT_EQ(it->second.rfind(start, 0), 0u) << name << ": " << it->second;
    }
}

}  // namespace
