#pragma once
// One run of the game: the runtime with every system in the frame's order, the services, the
// registered components and the shipped scenes. The executable plays on it, and so does every
// test that runs a scene: build it, load a scene, play an input script, step frames, then read
// the store, the log and the objects.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/links.h"
#include "platform/services/push.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

namespace app {

/// What a run is built with. The defaults are a headless, silent run that draws nothing.
struct HarnessSetup {
    std::string assets;                      ///< assets folder: scenes, prefabs, clips, settings.json
    std::string store;                       ///< progress store file
    std::optional<eng::InputScript> script;  ///< played first in every frame
    bool draw = false;                       ///< opens the renderer (offscreen when headless)
    eng::RendererOptions renderer;           ///< window or picture size, headless, full screen
    std::string record;                      ///< records the session as an input script here
    bool soundDevice = false;                ///< plays to the sound device; silent otherwise
    /// false: nobody listens (headless play): sounds play on, but no samples are mixed unless
    /// `audioOut` captures them.
    bool heard = true;
    std::string audioOut;                    ///< writes the mix to this WAV file
    std::string analyticsLog;                ///< analytics events, one JSON line each
    double dt = 0.02;                        ///< frame time of Frame() and Simulate(), seconds
};

class GameHarness {
public:
    /// What stopped Build().
    enum class Failure { None, Window, Recording, AudioOut };

    explicit GameHarness(HarnessSetup setup);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    /// Registers the components and the scene files and builds the systems in frame order.
    /// False when one cannot start: failure() says which, error() why.
    bool Build();
    /// Writes `level` (when >= 0) to the level key, then loads the scene now; false with error().
    bool LoadScene(const std::string& scene, int level = -1);

    /// One frame of `dt` seconds (the setup's frame time when left out), then the store's flush clock.
    void Frame(double dt);
    void Frame() { Frame(setup_.dt); }
    /// Frames of the setup's frame time until `seconds` have passed or the game quits.
    void Simulate(double seconds);

    /// Unloads the scene while the systems still run and flushes the store; the destructor does it too.
    void Shutdown();

    eng::Runtime& rt() { return rt_; }
    eng::Input& input() { return input_; }
    eng::ProgressStore& store() { return store_; }
    eng::UiSystem& ui() { return *ui_; }
    eng::AudioSystem& audio() { return *audio_; }
    eng::PhysicsWorld& physics() { return physics_; }
    eng::LocalAnalytics& analytics() { return analytics_; }
    eng::AdService& ads() { return *ads_; }
    eng::LinkOpener& links() { return links_; }
    eng::Renderer* renderer() { return renderer_.get(); }
    eng::ScriptPlayer* player() { return player_.get(); }
    /// The object at a scene path, or nullptr.
    eng::GameObject* Find(const std::string& path) { return rt_.Find(path); }
    const HarnessSetup& setup() const { return setup_; }
    Failure failure() const { return failure_; }
    const std::string& error() const { return error_; }
    /// Output files (recording, sound capture, analytics, screenshots) that lost writes, as found by Shutdown.
    const std::vector<std::string>& LostOutputs() const { return lostOutputs_; }

private:
    // The systems, in the order they join the frame.
    void AddScriptPlayer();
    bool AddRenderer();
    bool AddRecorder();
    void AddInput();
    void AddInterface();
    void AddPhysics();
    bool AddSound();
    void AddServices();
    void AddScenes();

    bool Fail(Failure f, std::string message);
    void RoutePointerThroughRecorder();

    HarnessSetup setup_;
    eng::ProgressStore store_;
    eng::Runtime rt_;  // first in, last out: the systems below leave it before it goes
    eng::Input input_;
    std::unique_ptr<eng::ScriptPlayer> player_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::InputRecorder> recorder_;
    std::unique_ptr<eng::UiSystem> ui_;
    eng::PhysicsWorld physics_;
    std::unique_ptr<eng::AudioSystem> audio_;
    eng::LocalAnalytics analytics_;
    eng::LocalPush push_;
    eng::LinkOpener links_;
    std::unique_ptr<eng::AdService> ads_;
    Failure failure_ = Failure::None;
    std::string error_;
    bool shutDown_ = false;
    std::vector<std::string> lostOutputs_;
};

}  // namespace app
