// Links: only https:// addresses are handed to the opener; others are refused with one log line.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/links.h"
#include "tests/support/quiet_log.h"

namespace {

// One address and the verdict expected for it. name becomes the test's suffix, so it must be
// unique and made of letters and digits.
struct UrlCase {
    const char* name;
    const char* url;
    bool opens;
};

class UrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTest, OnlyPlainHttpsAddressesOpen) {
    EXPECT_EQ(eng::IsOpenableUrl(GetParam().url), GetParam().opens) << GetParam().url;
}

// The refused cases cover the scheme, which is matched by case, a missing host, and characters
// after a valid host such as a space, a quote, a backtick or a line break. Letters outside ASCII
// in the path are allowed.
INSTANTIATE_TEST_SUITE_P(
    Links, UrlTest,
    ::testing::Values(UrlCase{"StorePage", "https://play.google.com/store/apps/details?id=x", true},
                      UrlCase{"TurkishPath", "https://example.org/şantiye", true},
                      UrlCase{"PlainHttp", "http://example.org", false},
                      UrlCase{"UpperCaseScheme", "HTTPS://example.org", false},
                      UrlCase{"FileScheme", "file:///etc/passwd", false},
                      UrlCase{"JavaScript", "javascript:alert(1)", false},
                      UrlCase{"NoHost", "https://", false},
                      UrlCase{"SlashAfterScheme", "https:///etc", false},
                      UrlCase{"Space", "https://example.org/a b", false},
                      UrlCase{"ShellChars", "https://example.org/`id`", false},
                      UrlCase{"Quote", "https://example.org/\"x", false},
                      UrlCase{"Newline", "https://example.org/\n-x", false},
                      UrlCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

class LinkOpenerTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    eng::LinkOpener links;  // headless: logs instead of opening
};

TEST_F(LinkOpenerTest, RefusedAddressLogsOneLineAndOpensNothing) {
    // The key is known but its address may not be opened, so this takes the refusal path and not
    // the one for an unset link.
    links.SetLinks({{"rate", "http://example.org/rate"}});
    EXPECT_FALSE(links.OpenLink("rate"));
    EXPECT_TRUE(links.opened().empty());
    EXPECT_EQ(eng::Log::CapturedCount("refused to open 'http://example.org/rate'"), 1);
}

TEST_F(LinkOpenerTest, HttpsLinkIsHandedOnAndLoggedHeadless) {
    links.SetLinks({{"youtube", "https://www.youtube.com/@santiye"}});
    EXPECT_TRUE(links.OpenLink("youtube"));
    // The list must hold an entry before its first element is read, hence the ASSERT. opened()
    // records the address even though a headless opener starts no browser.
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], "https://www.youtube.com/@santiye");
    EXPECT_TRUE(eng::Log::CapturedContains("link: https://www.youtube.com/@santiye"));
}

TEST_F(LinkOpenerTest, UnsetLinkIsReportedNotOpened) {
    // No SetLinks call comes first, so the key has no address and the log names the key instead of
    // a URL.
    EXPECT_FALSE(links.OpenLink("tiktok"));
    EXPECT_TRUE(links.opened().empty());
    EXPECT_TRUE(eng::Log::CapturedContains("no address set for the link 'tiktok'"));
}

}  // namespace
