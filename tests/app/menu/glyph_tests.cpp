// Every text the shipped scenes show, in every language, hidden panels and the ad screens built in
// code included, has each of its letters and marks in the face it is drawn with (regular or bold):
// a missing glyph would show as a gap on the screen.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/menu/ad_manager.h"
#include "platform/services/ads.h"
#include "platform/ui/font.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace {

using levels::LevelRun;

struct GlyphCase {
    const char* name;
    const char* scene;
    int level;
    int language;
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {
protected:
    void TearDown() override { eng::Strings::Global().Select(0); }
};

TEST_P(Glyphs, EveryTextHasItsGlyphsInItsFace) {
    const GlyphCase& c = GetParam();
    LevelRun run(std::string("glyphs_") + c.name);
    ASSERT_TRUE(run.Start(c.scene, c.level)) << run.error;
    ASSERT_TRUE(eng::Strings::Global().Select(c.language));
    run.Simulate(1.5);  // the banner and the interstitial have loaded
    if (menu::AdManager* ads = menu::AdManager::instance()) {
        ads->ShowInterstitialAd();
        run.Simulate(0.1);
        EXPECT_NE(run.rt().Find("AdScreen/Close/X"), nullptr) << "the interstitial's close cross is walked too";
    }
    eng::FontCache fonts;
    ASSERT_TRUE(fonts.ok());
    int texts = 0;
    for (eng::Text* t : run.rt().ComponentsOf<eng::Text>(true)) {
        ++texts;
        for (uint32_t ch : eng::DecodeUtf8(t->Shown()))
            EXPECT_TRUE(fonts.HasGlyph(ch, t->bold))
                << fmt::format("U+{:04X} of \"{}\" on {} ({})", ch, t->text, t->gameObject().Path(),
                               t->bold ? "bold" : "regular");
    }
    for (eng::Dropdown* d : run.rt().ComponentsOf<eng::Dropdown>(true))
        for (const std::string& o : d->options)
            for (uint32_t ch : eng::DecodeUtf8(o))
                EXPECT_TRUE(fonts.HasGlyph(ch, false) && fonts.HasGlyph(ch, true))
                    << fmt::format("U+{:04X} of option \"{}\" on {}", ch, o, d->gameObject().Path());
    EXPECT_GT(texts, 20) << "the walk saw the scene's texts";
}

// The game scene holds every level (inactive ones included), so one load walks all of their HUDs.
INSTANTIATE_TEST_SUITE_P(Scenes, Glyphs,
                         ::testing::Values(GlyphCase{"MenuTurkish", "giris", -1, 0},
                                           GlyphCase{"MenuEnglish", "giris", -1, 1},
                                           GlyphCase{"GameTurkish", "dozer", 0, 0},
                                           GlyphCase{"GameEnglish", "dozer", 0, 1},
                                           GlyphCase{"GarageTurkish", "Garage", -1, 0},
                                           GlyphCase{"GarageEnglish", "Garage", -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
