// The language of the on-screen texts played on the game harness: the shipped tables agree, every
// text of every shipped scene comes from them, the settings screen switches the language of a
// running level and of the menu at once, and the choice is kept across a restart.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/ui/font.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace {

using levels::LevelRun;
using eng::Strings;

// The table checks read the fixture's own Strings, loaded from this folder, while the scene tests
// run a level or menu whose texts follow the process-wide Strings::Global(). A language selected
// there outlives the test that chose it, so both fixtures put it back to index 0, Turkish. The
// scene tests drive the game through its buttons and dropdowns, run a frame, and compare the texts
// with expected words or with patterns made from the tables.
const std::string kLang = SANTIYE_SOURCE_DIR "/assets/lang";

// Press and release both go in before the one frame runs, so that frame sees a finished click. A
// failed ASSERT returns from this helper only; the calling test carries on.
void Click(LevelRun& run, const std::string& path) {
    ASSERT_TRUE(run.ui().PressButtonByPath(path, true)) << path;
    ASSERT_TRUE(run.ui().PressButtonByPath(path, false)) << path;
    run.harness().Frame();
}

/// The text shown by the first Text (hidden ones included) that carries `key`.
std::string Keyed(LevelRun& run, const std::string& key) {
    // Compares the raw text field, not Shown(). When nothing carries the key, the marker returned
    // names it, so the failed comparison tells which key was missing.
    for (eng::Text* t : run.rt().ComponentsOf<eng::Text>(true))
        if (t->key == key) return t->text;
    return "<no text with key " + key + ">";
}

// Steps over both characters of a match, so "{}{}" counts 2 and "{{}}" counts 1.
int Placeholders(const std::string& s) {
    int n = 0;
    for (size_t i = s.find("{}"); i != std::string::npos; i = s.find("{}", i + 2)) ++n;
    return n;
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetStderr(false);
        ASSERT_TRUE(strings.LoadFolder(kLang));
        // With a single table, the loops that start at index 1 would check nothing and still pass.
        ASSERT_GE(strings.Count(), 2);
    }
    // Runs even after an ASSERT has ended the test early, so neither the selected language nor the
    // muted stderr leaks into the next test.
    void TearDown() override {
        Strings::Global().Select(0);
        eng::Log::SetStderr(true);
    }
    Strings strings;
};

TEST_F(LanguageTest, EveryTableHasTheBaseTablesKeysWithTheSamePlaceholders) {
    const std::vector<std::string> base = strings.Keys(0);
    for (int i = 1; i < strings.Count(); ++i) {
        // Starts with all keys of table i. Each key also found in the base table is taken out, so
        // what remains at the end exists only in table i.
        std::set<std::string> keys;
        for (const std::string& k : strings.Keys(i)) keys.insert(k);
        for (const std::string& k : base) {
            const std::string* text = strings.Find(i, k);
            if (!text) {
                ADD_FAILURE() << "'" << k << "' is missing in the " << strings.Code(i) << " table";
                // The checks below dereference text, so a missing key has to leave the loop here.
                continue;
            }
            EXPECT_FALSE(text->empty()) << k;
            // Compares the number of placeholders only; a translation may put them in another
            // order.
            EXPECT_EQ(Placeholders(*text), Placeholders(*strings.Find(0, k))) << strings.Code(i) << ": " << k;
            keys.erase(k);
        }
        for (const std::string& k : keys) ADD_FAILURE() << "'" << k << "' of " << strings.Code(i) << " is not a base key";
    }
}

TEST_F(LanguageTest, TheFontsDrawEveryLetterOfEveryTable) {
    eng::FontCache fonts;
    ASSERT_TRUE(fonts.ok());
    // A set, so a letter used by many texts is checked once per face.
    std::set<uint32_t> used;
    for (int i = 0; i < strings.Count(); ++i)
        for (const std::string& k : strings.Keys(i))
            for (uint32_t c : eng::DecodeUtf8(*strings.Find(i, k))) used.insert(c);
    // Drawn by code and scenes beside the table: the close cross, the stars, the menu's arrows.
    for (uint32_t c : {0x2715u, 0x25B2u, 0x25B6u, 0x00ABu, 0x2026u}) used.insert(c);
    // Shows that the tables really contain the Turkish letters and that decoding yields them;
    // otherwise the glyph check below could pass without having seen them.
    for (uint32_t c : eng::DecodeUtf8("çğıöşüÇĞİÖŞÜ")) EXPECT_TRUE(used.count(c)) << "the tables use " << c;
    for (uint32_t c : used)
        for (bool bold : {false, true}) EXPECT_TRUE(fonts.HasGlyph(c, bold)) << "U+" << std::hex << c << (bold ? " bold" : "");
}

/// The patterns a shown text may match in language `index`: each table value, "{}" standing for anything.
std::vector<std::regex> Patterns(const Strings& s, int index) {
    // Turns each value into a regular expression, so "Level {} (x)" becomes "Level [-0-9:., ]*
    // \(x\)". A placeholder accepts digits, the signs - : . , and spaces, or nothing at all; a
    // word filled into it does not match. Bytes of multi-byte letters are copied as they are,
    // since the escaped characters are all ASCII.
    std::vector<std::regex> out;
    for (const std::string& k : s.Keys(index)) {
        std::string re;
        const std::string& v = *s.Find(index, k);
        for (size_t i = 0; i < v.size(); ++i) {
            // Must come before the escaping branch, which also lists '{' and would turn the
            // placeholder into literal braces.
            if (v.compare(i, 2, "{}") == 0) {
                re += "[-0-9:., ]*";
                // Skips the closing brace; the loop's own step skips the opening one.
                ++i;
            } else if (std::string("\\^$.|?*+()[]{}").find(v[i]) != std::string::npos) {
                re += std::string("\\") + v[i];
            } else {
                re += v[i];
            }
        }
        out.emplace_back(re);
    }
    return out;
}

// Tells whether a string holds a letter and so must come from a table. "05:07" and "%100" do not,
// nor does "▶", which lies above U+2000; "Ş" (U+015E) does.
bool Worded(const std::string& s) {
    for (uint32_t c : eng::DecodeUtf8(s))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) {
            if (c >= 0x2000) continue;  // arrows, triangles, marks
            return true;
        }
    return false;
}

struct SceneCase {
    const char* name;
    const char* scene;
    int level;
    int language;
};

// Works on Strings::Global() alone, so it needs no table of its own, only the reset of the
// selection.
class ShownTexts : public ::testing::TestWithParam<SceneCase> {
protected:
    void TearDown() override { Strings::Global().Select(0); }
};

// Every text of the scene, hidden panels included, after it loaded and ran a moment: a text of the
// chosen language's table (or one of its patterns filled with numbers), or words-free (numbers, times, marks).
TEST_P(ShownTexts, ComeFromTheChosenLanguagesTable) {
    const SceneCase& c = GetParam();
    LevelRun run(std::string("texts_") + c.name);
    ASSERT_TRUE(run.Start(c.scene, c.level)) << run.error;
    // Selected after the scene has loaded, so texts already on screen have to follow the change
    // too.
    ASSERT_TRUE(Strings::Global().Select(c.language));
    run.Simulate(1.0);
    const auto patterns = Patterns(Strings::Global(), c.language);
    int worded = 0;
    for (eng::Text* t : run.rt().ComponentsOf<eng::Text>(true)) {
        // Takes Shown() and not text, because the two can differ: the crane's text stays "CENTER"
        // while it shows "ORTADA".
        const std::string shown = t->Shown();
        if (!Worded(shown)) continue;
        ++worded;
        bool found = false;
        // regex_match needs the whole string to fit, so a table text inside a longer untranslated
        // one does not count.
        for (const std::regex& re : patterns)
            if (std::regex_match(shown, re)) found = true;
        EXPECT_TRUE(found) << "'" << shown << "' on " << t->gameObject().name << " is not from the "
                           << Strings::Global().Code(c.language) << " table";
    }
    EXPECT_GT(worded, 10) << "the walk saw the scene's texts";
    // Only lists with one key per option are held to the table; where the two counts differ, the
    // options are skipped.
    for (eng::Dropdown* d : run.rt().ComponentsOf<eng::Dropdown>(true))
        for (const std::string& o : d->options)
            if (Worded(o) && d->optionKeys.size() == d->options.size()) {
                bool found = false;
                for (const std::regex& re : patterns)
                    if (std::regex_match(o, re)) found = true;
                EXPECT_TRUE(found) << "option '" << o << "' of " << d->gameObject().name;
            }
}

// Level -1 goes with the scenes that are opened without a level. The name becomes the end of the
// test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Scenes, ShownTexts,
                         ::testing::Values(SceneCase{"MenuTurkish", "giris", -1, 0}, SceneCase{"MenuEnglish", "giris", -1, 1},
                                           SceneCase{"SiteTurkish", "dozer", 0, 0}, SceneCase{"SiteEnglish", "dozer", 0, 1},
                                           SceneCase{"CraneEnglish", "dozer", 4, 1},
                                           SceneCase{"ExcavatorEnglish", "dozer", 10, 1},
                                           SceneCase{"BackhoeEnglish", "dozer", 15, 1},
                                           SceneCase{"GarageEnglish", "Garage", -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageTest, TheSettingsScreenSwitchesARunningLevelAtOnceAndTheChoiceIsStored) {
    LevelRun run("switch_level");
    ASSERT_TRUE(run.Start("dozer", 0)) << run.error;
    run.harness().Frame();
    EXPECT_EQ(Keyed(run, "el_freni"), "EL FRENİ");
    Click(run, "Levels/Level0/LevelUI/Helper/Close");
    Click(run, "UI/PauseButton");
    Click(run, "UI/Pause/Settings");
    auto* list = run.rt().Find("GameScreens/Settings/Panel/Language/List");
    ASSERT_NE(list, nullptr);
    auto* drop = list->GetComponent<eng::Dropdown>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->options, (std::vector<std::string>{"Türkçe", "English"})) << "each language by its own name";
    // The option's position is the language's index in the tables, so 1 picks English.
    drop->SetValue(1);
    run.harness().Frame();
    EXPECT_EQ(run.store().GetInt("Language"), 1);
    EXPECT_EQ(Keyed(run, "el_freni"), "HAND BRAKE") << "the truck's HUD";
    EXPECT_EQ(Keyed(run, "duraklatildi"), "PAUSED") << "the open pause menu";
    EXPECT_EQ(Keyed(run, "ayarlar"), "SETTINGS");
    drop->SetValue(0);
    run.harness().Frame();
    EXPECT_EQ(Keyed(run, "el_freni"), "EL FRENİ");
}

// The crane's documented state and warnings stay as the game reads them; the screen shows them in the
// chosen language.
TEST_F(LanguageTest, TheCranesStateAndWarningsShowInTheChosenLanguage) {
    LevelRun run("crane_words");
    // Taps Escape and then P, and from 1.0 s holds LeftControl and LeftArrow without releasing
    // them, so both are still down when the simulation stops at 1.6 s.
    run.scriptText = "0.1 key down Escape\n0.15 key up Escape\n0.5 key down P\n0.55 key up P\n"
                     "1.0 key down LeftControl\n1.0 key down LeftArrow\n";
    ASSERT_TRUE(run.Start("dozer", 4)) << run.error;
    run.Simulate(1.6);
    eng::Text* rot = nullptr;
    eng::Text* info = nullptr;
    // The nested conditional picks the variable to assign: rot or info when the name matches,
    // otherwise t itself, which changes nothing.
    for (eng::Text* t : run.rt().ComponentsOf<eng::Text>())
        (t->gameObject().name == "DisplayRot" ? rot : t->gameObject().name == "PanelInfoText" ? info : t) = t;
    ASSERT_NE(rot, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(rot->text, "CENTER");
    EXPECT_EQ(rot->Shown(), "ORTADA");
    EXPECT_EQ(info->text, "LIFT THE CABIN BEFORE TURNING THE CRANE");
    EXPECT_EQ(info->Shown(), "VİNCİ ÇEVİRMEDEN ÖNCE KABİNİ KALDIR");
    // No frame runs between the selection and the next check, so Shown() has to look the text up
    // at the time of the call.
    Strings::Global().Select(1);
    EXPECT_EQ(info->Shown(), "LIFT THE CABIN BEFORE TURNING THE CRANE");
}

TEST_F(LanguageTest, TheMenuSwitchesAtOnce) {
    LevelRun run("switch_menu");
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.harness().Frame();
    EXPECT_EQ(Keyed(run, "oyna"), "▶  OYNA");
    Click(run, "MenuCanvas/SettingsButton");
    auto* drop = run.rt().Find("MenuScreens/Settings/Panel/Language/List")->GetComponent<eng::Dropdown>();
    drop->SetValue(1);
    run.harness().Frame();
    EXPECT_EQ(Keyed(run, "oyna"), "▶  PLAY");
    EXPECT_EQ(Keyed(run, "zamana_karsi"), "Against the clock") << "a level card";
    auto* quality = run.rt().Find("MenuScreens/Settings/Panel/Quality/List")->GetComponent<eng::Dropdown>();
    EXPECT_EQ(quality->options, (std::vector<std::string>{"Low", "Medium", "High"}));
    auto* resolution = run.rt().Find("MenuScreens/Settings/Panel/Resolution/List")->GetComponent<eng::Dropdown>();
    EXPECT_EQ(resolution->options, (std::vector<std::string>{"100%", "85%", "70%", "50%"})) << "the sign after the number";
    // The same dropdown pointers are read again after switching back, so the options must be
    // rewritten in place, with the sign before the number in Turkish.
    drop->SetValue(0);
    run.harness().Frame();
    EXPECT_EQ(resolution->options, (std::vector<std::string>{"%100", "%85", "%70", "%50"}));
}

/// Runs the menu on the store at `db` and returns the shown text of the PLAY button.
std::string PlayButtonOn(const std::string& db, const std::function<void(eng::ProgressStore&)>& before = {}) {
    app::HarnessSetup s;
    s.assets = SANTIYE_SOURCE_DIR "/assets";
    s.store = db;
    if (before) {
        // The scope closes this store before the harness opens the same file.
        eng::ProgressStore store(db);
        before(store);
    }
    // The harness lives only for this call, so the next call on the same db reads the file as a
    // restarted game would.
    app::GameHarness h(std::move(s));
    if (!h.Build() || !h.LoadScene("giris", -1)) return "<no start: " + h.error() + ">";
    h.Frame();
    for (eng::Text* t : h.rt().ComponentsOf<eng::Text>(true))
        if (t->key == "oyna") return t->text;
    return "<none>";
}

TEST_F(LanguageTest, TheStoredLanguageSurvivesARestart) {
    levels::TempDir dir("lang_restart");
    const std::string db = (dir.path / "p.db").string();
    EXPECT_EQ(PlayButtonOn(db), "▶  OYNA") << "Turkish on a fresh store";
    EXPECT_EQ(PlayButtonOn(db, [](eng::ProgressStore& s) { s.SetInt("Language", 1); }), "▶  PLAY");
    // Strings::Global() keeps English from the call above; without this reset the last check could
    // pass without the stored value being read.
    Strings::Global().Select(0);  // a new process starts in Turkish
    EXPECT_EQ(PlayButtonOn(db), "▶  PLAY") << "read back from the file";
}

TEST_F(LanguageTest, ABadStoredLanguageKeepsTurkishWithAMessage) {
    levels::TempDir dir("lang_bad");
    const std::string db = (dir.path / "p.db").string();
    // With two languages the valid numbers are 0 and 1, so 2 is the first one past the end. Each
    // round overwrites the value in the same store.
    for (int bad : {2, -1, 1000}) {
        eng::Log::BeginCapture();
        Strings::Global().Select(0);
        EXPECT_EQ(PlayButtonOn(db, [bad](eng::ProgressStore& s) { s.SetInt("Language", bad); }), "▶  OYNA") << bad;
        EXPECT_TRUE(eng::Log::CapturedContains("no language number " + std::to_string(bad) + "; keeping tr")) << bad;
        eng::Log::EndCapture();
    }
    eng::Log::BeginCapture();
    EXPECT_EQ(PlayButtonOn(db, [](eng::ProgressStore& s) { s.SetFloat("Language", 1.0f); }), "▶  OYNA")
        << "a float reads as 0";
    eng::Log::EndCapture();
}

}  // namespace
