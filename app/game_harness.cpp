/*
 * Assembles one run of the game, steps it and takes it down. Build() adds the systems in frame
 * order, and later steps lean on earlier ones: the interface step hooks into the script player,
 * renderer and recorder made before it. LoadScene() and the frame calls then drive the runtime and
 * the store together. A step that cannot start reports through Fail(), while output lost during
 * the run is collected by Shutdown().
 */
#include "app/game_harness.h"

#include <cmath>

#include "app/register_components.h"
#include "app/settings.h"
#include "game/flow/keys.h"
#include "game/menu/settings.h"
#include "platform/ui/strings.h"
#include "platform/scene_io/scene_dump.h"
#include "platform/render/texture.h"
#include "platform/scene_io/scene_file.h"

namespace app {

// The store reads its path from setup_, not from the parameter, which has been moved from by then.
// This relies on setup_ being declared before store_.
GameHarness::GameHarness(HarnessSetup setup) : setup_(std::move(setup)), store_(setup_.store) {}

// Runs while all members are still alive; after an explicit Shutdown() it does nothing.
GameHarness::~GameHarness() { Shutdown(); }

bool GameHarness::Build() {
    eng::AssetLibrary::Global().SetRoot(setup_.assets);
    eng::DecodeTexturesOnUse(!setup_.draw);  // a run that draws nothing needs no pixels
    eng::Strings::Global().LoadFolder(setup_.assets + "/lang");
    RegisterAllComponents(eng::ComponentRegistry::Global());
    // Systems join the frame in this order: script, window events, recording, input,
    // interface, physics, sound.
    AddScriptPlayer();
    // When a step fails, the systems of later steps stay null. Shutdown() allows for that, but
    // ui(), audio() and ads() dereference their pointers, so use them only after Build() has
    // returned true.
    if (!AddRenderer()) return false;
    if (!AddRecorder()) return false;
    AddInput();
    AddInterface();
    AddPhysics();
    if (!AddSound()) return false;
    AddServices();
    AddScenes();
    return true;
}

void GameHarness::AddScriptPlayer() {
    if (!setup_.script) return;
    player_ = std::make_unique<eng::ScriptPlayer>(rt_, input_, std::move(*setup_.script));
    // Moving the script out leaves the optional engaged, so it is emptied to keep setup() from
    // offering a spent script.
    setup_.script.reset();
    rt_.AddSystem(player_.get());
}

bool GameHarness::AddRenderer() {
    // Made even when nothing is drawn, because the pointer hook, the quality settings and
    // GameApp's close test all use it.
    renderer_ = std::make_unique<eng::Renderer>(rt_);
    renderer_->SetInput(&input_);
    if (!setup_.draw) return true;
    // A window that cannot open is said in one line, by the caller; the log file still gets the renderer's.
    const bool window = !setup_.renderer.headless, toStderr = eng::Log::StderrOn();
    // Only the opening of a window is muted. The earlier state is restored before the result is
    // tested, so a failure cannot leave stderr off.
    if (window) eng::Log::SetStderr(false);
    const bool open = renderer_->Open(setup_.renderer);
    eng::Log::SetStderr(toStderr);
    // A headless renderer that fails to open does not stop the run: the game can play on without
    // pictures.
    if (!open && window)
        return Fail(Failure::Window, "no window could be opened (" + renderer_->OpenError() + "); run with --headless");
    return true;
}

bool GameHarness::AddRecorder() {
    if (setup_.record.empty()) return true;
    recorder_ = std::make_unique<eng::InputRecorder>(rt_, input_, setup_.record);
    if (!recorder_->Ok()) return Fail(Failure::Recording, "cannot write the recording '" + setup_.record + "'");
    rt_.AddSystem(recorder_.get());  // after the window, which feeds this frame's events
    return true;
}

void GameHarness::AddInput() {
    rt_.AddSystem(&input_);
    rt_.SetService<eng::Input>(&input_);
}

void GameHarness::AddInterface() {
    ui_ = std::make_unique<eng::UiSystem>(rt_, &input_);
    // Has to follow the construction of the interface, since it wraps whatever pointer handler the
    // renderer holds at this moment.
    if (recorder_) RoutePointerThroughRecorder();
    if (player_) {
        ui_->Connect(*player_);
        player_->onScreenshot = [this](const std::string& file) { renderer_->RequestScreenshot(file); };
        player_->onDump = [this](const std::string& file) {
            std::string error;
            // A failed dump is only logged: the run goes on, and LostOutputs() does not mention
            // it.
            if (!eng::WriteSceneDump(rt_, file, error)) eng::Log::Warn("inspector", error);
        };
    }
}

void GameHarness::RoutePointerThroughRecorder() {
    // The mouse pointer goes to the recording and on to the interface.
    auto toUi = renderer_->onPointer;
    // The earlier handler is copied into the lambda, because this assignment replaces it on the
    // renderer.
    renderer_->onPointer = [this, toUi](const eng::PointerEvent& e) {
        // Only pointer 0 is recorded; others reach the interface alone. Phases other than Down and
        // Up are recorded as Move.
        if (e.id == 0)
            recorder_->OnPointer(e.position, e.phase == eng::PointerEvent::Phase::Down ? eng::PointerPhase::Down
                                             : e.phase == eng::PointerEvent::Phase::Up ? eng::PointerPhase::Up
                                                                                       : eng::PointerPhase::Move);
        if (toUi) toUi(e);
    };
}

void GameHarness::AddPhysics() { physics_.Attach(rt_); }

bool GameHarness::AddSound() {
    eng::AudioSettings sound;
    // The device wins over `heard`. GameApp sets both flags alike, so it gets Device or Unheard;
    // the setup's defaults give Silent.
    sound.output = setup_.soundDevice ? eng::AudioOutput::Device
                   : setup_.heard     ? eng::AudioOutput::Silent
                                      : eng::AudioOutput::Unheard;
    // The engine, the brake and the one-shots add up: half gain leaves headroom, the limiter keeps the
    // peaks a decibel under full scale.
    sound.busGain = 0.5f;
    // 20 * log10(0.89) is about -1.01, which is the decibel of margin.
    sound.limiterCeiling = 0.89f;
    audio_ = std::make_unique<eng::AudioSystem>(sound);
    rt_.AddSystem(audio_.get());
    rt_.SetService<eng::AudioSystem>(audio_.get());
    if (!setup_.audioOut.empty() && !audio_->StartWavCapture(setup_.audioOut))
        return Fail(Failure::AudioOut, "cannot write the sound to '" + setup_.audioOut + "'");
    return true;
}

void GameHarness::AddServices() {
    rt_.SetService<eng::ProgressStore>(&store_);
    menu::ApplyStoredLanguage(store_);
    // GameApp applies --quality after Build(), so the option overrides the stored level.
    if (renderer_) menu::ApplyStoredQuality(store_, renderer_->settings());
    GameSettings settings = LoadSettings(setup_.assets + "/settings.json");
    analytics_.SetLogPath(setup_.analyticsLog);
    rt_.SetService<eng::AnalyticsService>(&analytics_);
    push_.SetApplicationId(settings.pushApplicationId);
    rt_.SetService<eng::PushService>(&push_);
    // Links open in the system's browser only from a window; other runs log them.
    links_.SetLinks(settings.links);
    links_.SetSystem(setup_.draw && !setup_.renderer.headless);
    rt_.SetService<eng::LinkOpener>(&links_);
    // Offline house ads; their load times and failures come from the settings, the same in every run.
    ads_ = std::make_unique<eng::AdService>(rt_, std::make_unique<eng::HouseAdProvider>(settings.houseAds),
                                            settings.adTiming);
    ads_->SetUnits(settings.adUnits);
}

void GameHarness::AddScenes() {
    std::string dir = setup_.assets + "/scenes";
    // An empty folder does not fail Build(); the trouble surfaces in LoadScene() as an unknown
    // scene.
    if (eng::RegisterSceneFiles(rt_, dir) == 0) eng::Log::Warn("app", "no scene files in '" + dir + "'");
}

bool GameHarness::LoadScene(const std::string& scene, int level) {
    // Written before the load so the scene can read it as it starts. The value stays in the store
    // even if the scene turns out to be unknown, and a negative level leaves the stored one alone.
    if (level >= 0) store_.SetInt(flow::keys::TruckLevelID, level);
    if (!rt_.HasScene(scene)) {
        error_ = "unknown scene '" + scene + "'";
        return false;
    }
    return rt_.LoadSceneNow(scene, &error_);
}

void GameHarness::Frame(double dt) {
    rt_.Frame(dt);
    store_.Tick(dt);
}

void GameHarness::Simulate(double seconds) {
    // Rounds to the nearest whole frame: at 0.02 s, 1 second is 50 frames and 1.005 seconds
    // (50.25) is also 50.
    long frames = std::lround(seconds / setup_.dt);
    for (long i = 0; i < frames && !rt_.QuitRequested(); ++i) Frame();
}

void GameHarness::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Comes first, while the services that objects may use on their way out still exist.
    rt_.UnloadAll();
    ads_.reset();
    if (recorder_) {
        // The runtime was given a raw pointer, so the recorder must leave it before being
        // destroyed below.
        rt_.RemoveSystem(recorder_.get());
        // A recorder that could not start was already reported as Failure::Recording, so it is not
        // listed again as lost output.
        if (recorder_->Ok() && !recorder_->Finish()) lostOutputs_.push_back("the recording '" + setup_.record + "'");
    }
    recorder_.reset();
    if (audio_ && !audio_->StopWavCapture()) lostOutputs_.push_back("the sound capture '" + setup_.audioOut + "'");
    if (analytics_.WriteFailed()) lostOutputs_.push_back("the analytics log '" + analytics_.LogPath() + "'");
    if (renderer_ && renderer_->FailedScreenshots() > 0)
        lostOutputs_.push_back(std::to_string(renderer_->FailedScreenshots()) + " screenshot(s)");
    // Saves what unloading may have changed. The store object remains usable, and GameApp can
    // print it after this call.
    store_.Flush();
}

// Returns false in every case, so a build step can record the reason and stop in one statement.
bool GameHarness::Fail(Failure f, std::string message) {
    failure_ = f;
    error_ = std::move(message);
    return false;
}

}  // namespace app
