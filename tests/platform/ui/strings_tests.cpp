// The language table: lookups with their fallbacks, formatting, damaged tables and folders, and the
// Text and Dropdown components following a change of language.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/core.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "tests/support/quiet_log.h"

namespace {

namespace fs = std::filesystem;
using eng::Strings;

class StringsTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        strings.Clear();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Removing it first clears what a process with the same id may have left behind.
        dir = fs::temp_directory_path() / ("strings_test_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        strings.Clear();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads the folder.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    void Add(const std::string& code, const std::string& json) {
        std::string error;
        // A failed ASSERT leaves this helper but not the test that called it, so the test runs on
        // and may report more failures.
        ASSERT_TRUE(strings.AddTable(code, json, error)) << error;
    }

    Strings strings;
    fs::path dir;
};

TEST_F(StringsTest, AMissingKeyFallsBackToTheBaseLanguageAndIsLoggedOnce) {
    // The first table added becomes the base language, number 0, and the others fall back to it.
    Add("tr", R"({"ok": "TAMAM", "menu": "MENÜ"})");
    Add("en", R"({"ok": "OK"})");
    ASSERT_TRUE(strings.Select(1));
    EXPECT_EQ(strings.Get("ok"), "OK");
    EXPECT_EQ(strings.Get("menu"), "MENÜ");
    // The second lookup is there for the count below: the text is found again, but the log line
    // must not be repeated.
    EXPECT_EQ(strings.Get("menu"), "MENÜ");
    EXPECT_EQ(eng::Log::CapturedCount("'menu' is missing in the en table"), 1);
    EXPECT_EQ(strings.Get("nowhere"), "nowhere") << "a key in no table shows as itself";
    EXPECT_EQ(eng::Log::CapturedCount("no text for the key 'nowhere'"), 1);
}

TEST_F(StringsTest, SelectingALanguageOutsideTheListKeepsTheCurrentOne) {
    Add("tr", R"({"ok": "TAMAM"})");
    Add("en", R"({"ok": "OK"})");
    // Version tells users of the table that their texts may be out of date. A refused Select must
    // not change it.
    const unsigned before = strings.Version();
    // With two tables the valid numbers are 0 and 1, so 2 is the first one past the end.
    for (int bad : {-1, 2, 99}) {
        EXPECT_FALSE(strings.Select(bad)) << bad;
        EXPECT_EQ(strings.Current(), 0);
    }
    EXPECT_EQ(strings.Version(), before) << "nothing re-labels";
    EXPECT_TRUE(eng::Log::CapturedContains("no language number 99; keeping tr"));
}

TEST_F(StringsTest, ATableThatIsNotAnObjectOfStringsIsRefusedAndChangesNothing) {
    Add("tr", R"({"ok": "TAMAM"})");
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    };
    for (const Case& c : {Case{"not JSON", "{\"ok\": ", "is not a JSON object"},
                          Case{"an array", "[\"OK\"]", "is not a JSON object"},
                          Case{"a number value", R"({"ok": 3})", "the value of 'ok' is not a string"},
                          Case{"a nested value", R"({"ok": {"a": "b"}})", "the value of 'ok' is not a string"}}) {
        std::string error;
        // The code "tr" is already taken, so a good table would replace the old one. A bad table
        // must be refused as a whole, and "ok" still reads TAMAM afterwards.
        EXPECT_FALSE(strings.AddTable("tr", c.json, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(strings.Get("ok"), "TAMAM") << c.name;
    }
}

TEST_F(StringsTest, FormatFillsThePlaceholdersInOrder) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* out;
    } cases[] = {
        {"Süre: {}", {"00:17"}, "Süre: 00:17"},
        {"{} / {}", {"2", "3"}, "2 / 3"},
        {"{} kez", {}, " kez"},               // a missing argument writes nothing
        {"{}", {"a", "b"}, "a"},              // a spare argument is left out
        {"{{}} {}", {"x"}, "{} x"},           // doubled braces write one
        {"yarım {", {"x"}, "yarım {"},
    };
    // Placeholders take the arguments from left to right. In "{{}} {}" the doubled braces become a
    // plain "{}" and use up no argument, so "x" goes to the last pair. A lone opening brace is
    // copied as it stands.
    for (auto& c : cases) EXPECT_EQ(eng::FormatText(c.pattern, c.args), c.out) << c.pattern;
}

TEST_F(StringsTest, TranslateFindsABaseTextsKeyAndLeavesOtherTextsAlone) {
    Add("tr", R"({"crane": "MOBİL VİNÇ"})");
    Add("en", R"({"crane": "MOBILE CRANE"})");
    strings.Select(1);
    // The lookup runs backwards through the base table and forwards through the chosen one: "MOBİL
    // VİNÇ" leads to the key crane, and crane leads to "MOBILE CRANE".
    EXPECT_EQ(strings.Translate("MOBİL VİNÇ"), "MOBILE CRANE");
    // A text that no key holds comes back unchanged, and it is logged.
    EXPECT_EQ(strings.Translate("BAŞKA"), "BAŞKA");
    EXPECT_EQ(strings.Translate(""), "");
    EXPECT_TRUE(eng::Log::CapturedContains("the text 'BAŞKA' is not in the tr table"));
    strings.Select(0);
    EXPECT_EQ(strings.Translate("MOBİL VİNÇ"), "MOBİL VİNÇ") << "the chosen language follows";
    // A table given again: its new texts are found, its old ones no longer.
    Add("tr", R"({"crane": "VİNÇ", "hook": "KANCA", "hook2": "KANCA"})");
    Add("en", R"({"crane": "MOBILE CRANE", "hook": "HOOK", "hook2": "HOOK 2"})");
    strings.Select(1);
    EXPECT_EQ(strings.Translate("VİNÇ"), "MOBILE CRANE");
    // The old wording has left the base table, so it is now an unknown text and comes back as it
    // is.
    EXPECT_EQ(strings.Translate("MOBİL VİNÇ"), "MOBİL VİNÇ");
    // "KANCA" stands under hook and hook2, whose English texts differ, so the result shows which
    // key was taken.
    EXPECT_EQ(strings.Translate("KANCA"), "HOOK") << "a text under two keys takes the first";
}

TEST_F(StringsTest, ADamagedSecondTableIsLeftOutAndTheBaseLanguageStays) {
    Write("languages.json", R"({"languages": ["tr", "en", "de"]})");
    Write("tr.json", R"({"ok": "TAMAM"})");
    // The text breaks off after the colon, as in a file that was cut short.
    Write("en.json", R"({"ok": )");
    Write("de.json", R"({"ok": "OK"})");
    // Loading still succeeds, because the base table and the list are good.
    ASSERT_TRUE(strings.LoadFolder(dir.string()));
    EXPECT_TRUE(eng::Log::CapturedContains("en.json' is not a JSON object; tr is used instead"));
    EXPECT_EQ(strings.Count(), 3) << "the list keeps its order, so stored numbers keep their languages";
    EXPECT_EQ(strings.Code(2), "de");
    // The damaged language keeps its number but cannot be chosen, so tr stays current. Number 2
    // still means de.
    EXPECT_FALSE(strings.Select(1));
    EXPECT_TRUE(eng::Log::CapturedContains("the table of 'en' could not be read; keeping tr"));
    EXPECT_EQ(strings.Get("ok"), "TAMAM");
    EXPECT_TRUE(strings.Select(2));
    EXPECT_EQ(strings.Get("ok"), "OK");
}

TEST_F(StringsTest, ADamagedBaseTableOrListLeavesTheScenesTexts) {
    struct Case {
        const char* name;
        const char* list;
        const char* tr;
        const char* message;
    } cases[] = {
        {"list not JSON", "{", R"({"ok": "TAMAM"})", "languages.json' is not valid JSON"},
        {"list without languages", R"({"langs": ["tr"]})", R"({"ok": "TAMAM"})", "does not list the languages"},
        {"base table damaged", R"({"languages": ["tr"]})", R"({"ok": 1})", "the value of 'ok' is not a string"},
    };
    for (auto& c : cases) {
        eng::Log::BeginCapture();
        Write("languages.json", c.list);
        Write("tr.json", c.tr);
        EXPECT_FALSE(strings.LoadFolder(dir.string())) << c.name;
        EXPECT_TRUE(eng::Log::CapturedContains(c.message)) << c.name;
        // A failed load leaves no table behind, not even when the list itself could be read.
        EXPECT_EQ(strings.Count(), 0) << c.name;
    }
    // A folder that is a device or too big is refused by the bounded reader, not read.
    fs::remove(dir / "tr.json");
    // /dev/zero has no end, so a reader that took whatever the path offers would not return. The
    // old file had to be removed first, as a link cannot be made over an existing name.
    fs::create_symlink("/dev/zero", dir / "tr.json");
    Write("languages.json", R"({"languages": ["tr"]})");
    EXPECT_FALSE(strings.LoadFolder(dir.string()));
    EXPECT_TRUE(eng::Log::CapturedContains("is not a regular file"));
}

TEST_F(StringsTest, ReloadingKeepsTheChosenLanguage) {
    Write("languages.json", R"({"languages": ["tr", "en"]})");
    Write("tr.json", R"({"ok": "TAMAM"})");
    Write("en.json", R"({"ok": "OK"})");
    ASSERT_TRUE(strings.LoadFolder(dir.string()));
    strings.Select(1);
    // A reload must not fall back to number 0: the choice is still 1 and its text is found in the
    // tables just read.
    ASSERT_TRUE(strings.LoadFolder(dir.string()));
    EXPECT_EQ(strings.Current(), 1);
    EXPECT_EQ(strings.Get("ok"), "OK");
}

// The components use the game's table.
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetStderr(false);
        // This table is shared by the whole process, unlike the one in StringsTest. It is emptied
        // before and after each test so that no language or text carries over to the next.
        auto& s = Strings::Global();
        s.Clear();
        std::string error;
        ASSERT_TRUE(s.AddTable("tr", R"({"ok": "TAMAM", "low": "Düşük", "high": "Yüksek"})", error));
        ASSERT_TRUE(s.AddTable("en", R"({"ok": "OK", "low": "Low", "high": "High"})", error));
    }
    void TearDown() override {
        Strings::Global().Clear();
        // The switch is also global, so it is turned on again for the tests that follow.
        eng::Log::SetStderr(true);
    }
    eng::Runtime rt;
    // Declared after rt, which it refers to, so it is built later and destroyed earlier.
    eng::UiSystem ui{rt, nullptr};
};

TEST_F(TextLabelTest, KeyedTextsAndListsFollowTheLanguageAndCodeWrittenTextsStay) {
    auto& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    auto& button = rt.CreateObject("Ok", &canvas);
    button.AddComponent<eng::UiRect>();
    auto& keyed = button.AddComponent<eng::Text>();
    keyed.text = "TAMAM";
    keyed.key = "ok";
    auto& hidden = rt.CreateObject("Hidden", &canvas);
    hidden.AddComponent<eng::UiRect>();
    auto& hiddenText = hidden.AddComponent<eng::Text>();
    // Has a key but no text of its own, so the words it shows later can come from the table alone.
    hiddenText.key = "ok";
    hidden.SetActive(false);
    auto& clock = rt.CreateObject("Clock", &canvas);
    clock.AddComponent<eng::UiRect>();
    auto& written = clock.AddComponent<eng::Text>();
    // No key is set, so a change of language must leave this text alone.
    written.text = "00:17";
    auto& list = rt.CreateObject("List", &canvas);
    list.AddComponent<eng::UiRect>();
    auto& drop = list.AddComponent<eng::Dropdown>();
    drop.options = {"Düşük", "Yüksek"};
    // The keys run parallel to the options: optionKeys[1], "high", belongs to options[1],
    // "Yüksek".
    drop.optionKeys = {"low", "high"};
    drop.value = 1;

    rt.Frame(0.02);
    EXPECT_EQ(keyed.text, "TAMAM");
    Strings::Global().Select(1);
    // Select does not touch the components itself. The frame after it fills in the new texts.
    rt.Frame(0.02);
    EXPECT_EQ(keyed.text, "OK");
    EXPECT_EQ(hiddenText.text, "OK") << "a hidden panel is ready when it opens";
    EXPECT_EQ(written.text, "00:17");
    EXPECT_EQ(drop.options, (std::vector<std::string>{"Low", "High"}));
    // The choice is stored as an index, so it still points to the same option after the words have
    // changed.
    EXPECT_EQ(drop.value, 1);
    // A component writing over a keyed text keeps its words until the language changes again.
    keyed.text = "BAŞKA";
    // A new object changes the scene while the language stays the same. Filling in texts for it
    // must not overwrite what was written to the keyed text.
    rt.CreateObject("New", &canvas);
    rt.Frame(0.02);
    EXPECT_EQ(keyed.text, "BAŞKA");
    Strings::Global().Select(0);
    rt.Frame(0.02);
    // The key is still set, so the next change of language replaces the written words.
    EXPECT_EQ(keyed.text, "TAMAM");
}

TEST_F(TextLabelTest, ATextThatIsAKeyStaysAsWrittenAndShowsInTheChosenLanguage) {
    std::string error;
    // Adding a code that is already there replaces the whole table from SetUp, so "ok" has to be
    // given again.
    ASSERT_TRUE(Strings::Global().AddTable("tr", R"({"ok": "TAMAM", "CENTER": "ORTADA"})", error));
    ASSERT_TRUE(Strings::Global().AddTable("en", R"({"ok": "OK", "CENTER": "CENTER"})", error));
    eng::Text t;
    // With textIsKey the text itself is looked up each time Shown() is called and is not
    // rewritten. That is why this Text needs no runtime and no frame.
    t.textIsKey = true;
    t.text = "CENTER";
    EXPECT_EQ(t.Shown(), "ORTADA");
    Strings::Global().Select(1);
    EXPECT_EQ(t.Shown(), "CENTER");
    EXPECT_EQ(t.text, "CENTER") << "what the game reads stays";
    // An empty text shows as empty and is not treated as a missing key.
    t.text = "";
    EXPECT_EQ(t.Shown(), "");
    t.textIsKey = false;
    // "ok" is a key in both tables, but with textIsKey off it is ordinary text and shows as
    // written.
    t.text = "ok";
    EXPECT_EQ(t.Shown(), "ok");
}

TEST_F(TextLabelTest, WithoutATableTheScenesTextStays) {
    // Takes away the tables that SetUp added, so the key below has nothing to be looked up in.
    Strings::Global().Clear();
    auto& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    auto& o = rt.CreateObject("Ok", &canvas);
    o.AddComponent<eng::UiRect>();
    auto& t = o.AddComponent<eng::Text>();
    t.text = "TAMAM";
    t.key = "ok";
    rt.Frame(0.02);
    // Strings::Get gives back the key itself when no table has it. Here that would replace the
    // label with "ok", so the text must be left alone while there is no table.
    EXPECT_EQ(t.text, "TAMAM");
}

}  // namespace
