// The HUD layout rules: the checker itself on small canvases, then every machine's HUD in every
// level of the game scene at the screen sizes the game is played on.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/flow/hud_panels.h"
#include "game/menu/ad_manager.h"
#include "platform/services/ads.h"
#include "game/control/menu_scene_sym.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui.h"
#include "platform/ui/strings.h"
#include "tests/app/hud/hud_layout.h"
#include "tests/app/levels/level_run.h"

namespace hud {
namespace {

const eng::Vec2 kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

// --- The checker on hand-made canvases ---

struct CheckerCase {
    const char* name;
    eng::Vec2 anchorA, posA, sizeA;
    eng::Vec2 anchorB, posB, sizeB;
    const char* textB;  // nullptr: B is a button
    const char* expected;  // part of the one problem, nullptr for none
};

class Checker : public ::testing::TestWithParam<CheckerCase> {};

TEST_P(Checker, FindsTheBrokenRule) {
    const CheckerCase& c = GetParam();
    eng::Log::SetStderr(false);
    eng::Runtime rt;
    eng::Input input;
    eng::RenderSettings settings;
    settings.screenSize = {1280, 720};
    rt.SetService<eng::RenderSettings>(&settings);
    eng::UiSystem ui(rt, &input);
    auto& canvas = rt.CreateObject("HUD");
    canvas.AddComponent<eng::Canvas>();
    auto place = [&](const char* name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size) -> eng::GameObject& {
        auto& o = canvas.CreateChild(name);
        auto& r = o.AddComponent<eng::UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return o;
    };
    place("A", c.anchorA, c.posA, c.sizeA).AddComponent<eng::Button>();
    auto& b = place("B", c.anchorB, c.posB, c.sizeB);
    if (c.textB) {
        auto& t = b.AddComponent<eng::Text>();
        t.text = c.textB;
        t.fontSize = 24;
    } else {
        b.AddComponent<eng::Button>();
    }
    ui.Layout();
    auto problems = LayoutProblems(ui, settings.screenSize);
    if (!c.expected) {
        EXPECT_TRUE(problems.empty()) << Join(problems);
    } else {
        ASSERT_EQ(problems.size(), 1u) << Join(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
    eng::Log::SetStderr(true);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Checker,
    ::testing::Values(
        CheckerCase{"SideBySide", {0, 0}, {100, 100}, {100, 60}, {0, 0}, {210, 100}, {100, 60}, nullptr, nullptr},
        CheckerCase{"Overlapping", {0, 0}, {100, 100}, {100, 60}, {0, 0}, {180, 100}, {100, 60}, nullptr, "overlaps"},
        CheckerCase{"OffTheRightEdge", {0, 0}, {100, 100}, {100, 60}, {1, 0}, {-20, 100}, {100, 60}, nullptr,
                    "off the screen"},
        CheckerCase{"InTheMiddle", {0, 0}, {100, 100}, {100, 60}, {0.5f, 0.5f}, {0, 0}, {100, 60}, nullptr,
                    "middle of the screen"},
        CheckerCase{"TextTooLongForItsBox", {0, 0}, {100, 100}, {100, 60}, {0, 1}, {200, -40}, {80, 30},
                    "ÇARPMA SAYISI", "needs"},
        CheckerCase{"TextThatFits", {0, 0}, {100, 100}, {100, 60}, {0, 1}, {200, -40}, {220, 40}, "ÇARPMA", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Every machine's HUD in the game scene ---

/// The machine canvases of the running level: every canvas under its root but the level's own
/// interface and the switchers' menus.
std::vector<eng::Canvas*> MachineCanvases(eng::GameObject& level) {
    std::vector<eng::Canvas*> menus, out;
    for (auto* s : level.GetComponentsInChildren<control::MenuSceneSym>(true))
        if (auto* m = s->menuCanvas.TryGet()) menus.push_back(m);
    for (auto* c : level.GetComponentsInChildren<eng::Canvas>(true)) {
        if (c->gameObject().name == "LevelUI" || std::find(menus.begin(), menus.end(), c) != menus.end()) continue;
        out.push_back(c);
    }
    return out;
}

/// Checks the machine canvases of one level at every screen size, then each HUD panel alone, with the
/// level's top banner (the layout keeps clear of it) or without (the ads removed), in one language.
/// The problems found, one line each.
std::vector<std::string> CheckLevel(int level, int& levelCount, bool withBanner, int language) {
    std::vector<std::string> out;
    levels::LevelRun run("hud" + std::to_string(level));
    if (!run.Start("dozer", level)) return {run.error};
    eng::Strings::Global().Select(language);
    levelCount = run.LevelCount();
    eng::RenderSettings settings;
    run.rt().SetService<eng::RenderSettings>(&settings);
    run.Simulate(0.1);
    eng::GameObject* root = run.rt().Find(fmt::format("Levels/Level{}", level));
    if (!root) return {"no level root"};
    // The HUD while playing: the hint closed, the timed-level readout and the parking countdown shown.
    if (auto* helper = root->Find("LevelUI/Helper")) helper->SetActive(false);
    for (const char* always : {"UI/Countdown", "UI/TimeDown"})
        if (auto* o = run.rt().Find(always)) o->SetActive(true);
    auto canvases = MachineCanvases(*root);
    if (canvases.empty()) return {"no machine canvas"};
    std::vector<flow::HudPanel*> panels;
    for (auto& r : run.rt().Roots())
        for (auto* p : r->GetComponentsInChildren<flow::HudPanel>(true))
            if (p->gameObject().parent() && p->gameObject().parent()->activeInHierarchy())
                panels.push_back(p);  // not another level's panel
    const bool panelShown = std::any_of(panels.begin(), panels.end(),
                                        [](flow::HudPanel* p) { return p->gameObject().activeSelf(); });

    const eng::GameObject* banner = nullptr;
    // One screen size: the ad service sizes its banner for it (a step of no time), then the layout is checked.
    auto checkAt = [&](eng::Vec2 screen, bool playing, const std::string& what) {
        settings.screenSize = screen;
        if (auto* ads = run.rt().TryGet<eng::AdService>()) ads->BeginFrame(0.0);
        run.ui().Layout();
        LayoutCheck check{.centreClear = playing};
        if (banner) check.keepOut.push_back(banner);
        for (auto& p : LayoutProblems(run.ui(), screen, check))
            out.push_back(fmt::format("{} at {}x{}{}: {}", what, screen.x, screen.y, banner ? " with the banner" : "", p));
    };
    auto checkAll = [&] {
        for (eng::Canvas* shown : canvases) {
            for (eng::Canvas* c : canvases) c->SetEnabled(c == shown);
            for (eng::Vec2 screen : kScreens) checkAt(screen, true, shown->gameObject().Path());
        }
        // Each panel alone, in front with the machines hidden: nothing on it overlaps or leaves the screen.
        for (eng::Canvas* c : canvases) c->SetEnabled(true);
        for (auto* p : panels) p->gameObject().SetActive(false);
        for (flow::HudPanel* p : panels) {
            p->gameObject().SetActive(true);
            run.Simulate(0.02);
            for (eng::Vec2 screen : kScreens) checkAt(screen, false, p->gameObject().Path() + " open");
            p->gameObject().SetActive(false);
        }
    };
    if (panelShown) return {"a panel is open before the checks"};
    if (!withBanner) {
        eng::GameObject* ads = run.rt().Find("Ads/Banner");
        auto* top = ads ? ads->GetComponent<menu::banner>() : nullptr;
        if (!top) return {"no banner component"};
        top->bannerkapat();  // hidden before it loaded: it never comes
    }
    // Past the banner's load time; the machines' HUDs are all up by then.
    run.Simulate(1.5);
    banner = run.rt().Find("AdBannerTop/Strip");
    if (withBanner != (banner != nullptr)) return {withBanner ? "no banner over the running level" : "a hidden banner came"};
    checkAll();
    run.rt().SetService<eng::RenderSettings>(nullptr);
    return out;
}

// Every level the game scene holds, so a new level or machine is checked as soon as it is added:
// without the ads, and with the top banner that a running level shows; in English too, whose words
// are longer.
struct HudCase {
    const char* name;
    bool withBanner;
    int language;
};
class MachineHud : public ::testing::TestWithParam<HudCase> {};

TEST_P(MachineHud, EveryLevelKeepsTheLayoutRulesOnEveryScreen) {
    int count = 1;
    for (int level = 0; level < count; ++level) {
        auto problems = CheckLevel(level, count, GetParam().withBanner, GetParam().language);
        EXPECT_TRUE(problems.empty()) << "level " << level << ":\n" << Join(problems);
    }
    EXPECT_GE(count, 8);
    eng::Strings::Global().Select(0);
}

INSTANTIATE_TEST_SUITE_P(Ads, MachineHud,
                         ::testing::Values(HudCase{"AdsRemoved", false, 0}, HudCase{"WithTheBanner", true, 0},
                                           HudCase{"EnglishWithTheBanner", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hud
