/*
 * Measures frame time on one long-lived object and, while shown, draws it beside the renderer's
 * own figures. Averaging goes on while the label is hidden, so the number has already settled when
 * the key brings it up.
 */
#include "app/frame_time_overlay.h"

#include <fmt/format.h>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace {

/// Shows frame time, draw time and draw calls in the top-left corner.
class FrameTimeOverlay : public eng::Component {
    ENG_COMPONENT(FrameTimeOverlay)
public:
    bool shown = false;
    eng::Key toggleKey = eng::Key::F3;

    void OnFrame() override {
        if (Get<eng::Input>().GetKeyDown(toggleKey)) shown = !shown;
        // Smoothed so the numbers can be read.
        float ms = time().deltaTime * 1000.0f;
        // Moves a tenth of the way to the new sample: 20 ms followed by a 30 ms frame gives 21.
        // Zero means no sample yet, and the first is taken whole so the figure does not climb from
        // nothing.
        smoothedMs_ = smoothedMs_ == 0 ? ms : smoothedMs_ + (ms - smoothedMs_) * 0.1f;
    }
    void OnDrawGui() override {
        if (!shown) return;
        // Both are looked up on each draw, and a run that lacks either simply shows no label.
        auto* renderer = runtime().TryGet<eng::Renderer>();
        auto* ui = runtime().TryGet<eng::UiSystem>();
        if (!renderer || !ui) return;
        const auto& s = renderer->stats();
        // Bottom-left, clear of the menus' corner buttons.
        ui->DrawLabel(12, ui->ScreenSize().y - 30, fmt::format("{:.1f} ms ({:.0f} fps)  draw {:.1f} ms  {} calls", smoothedMs_,
                                          smoothedMs_ > 0 ? 1000.0f / smoothedMs_ : 0.0f, s.drawMs, s.drawCalls),
                      18, eng::Color(1, 1, 0.4f, 1));
    }

private:
    float smoothedMs_ = 0;
};

}  // namespace

void AddFrameTimeOverlay(eng::Runtime& rt, bool shownAtStart) {
    auto& o = rt.CreateObject("FrameTimeOverlay");
    // GameApp adds the overlay before it loads the first scene, so without this the load could
    // remove it.
    rt.KeepAcrossLoads(o);
    o.AddComponent<FrameTimeOverlay>().shown = shownAtStart;
}
