// The city level: how fast it runs headless, how long a drawn frame takes at 1280x720, and a soak
// of the traffic over game minutes. Prints its figures.
//
// city_bench [--level N] [--seconds S]     headless speed over S game seconds (default 60)
// city_bench --draw [--frames N]           drawn frames (offscreen OpenGL ES, llvmpipe without a GPU)
// city_bench --knockdown FILE            a picture of a pedestrian knocked down in front of the truck (garage level)
// city_bench --soak MINUTES                the traffic over MINUTES game minutes: agents stuck, agent count,
//                                          memory; exits 1 when an agent stood still over 60 s, the count grew
//                                          past the spawn limits or memory kept growing

#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/register_components.h"
#include "game/world/npc_stats.h"
#include "game/world/traffic/agents.h"
#include "game/world/traffic/spawn.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

using Clock = std::chrono::steady_clock;

namespace {

// The mode follows from these values: soakMinutes above 0, a non-empty knockdown path or draw each
// pick one, and with none of them set the headless speed run is used.
struct Options {
    int level = 13;
    double seconds = 60;
    bool draw = false;
    int frames = 300;
    double soakMinutes = 0;
    std::string knockdown;
};

// Unknown arguments are passed over, and so is an option whose value is missing at the end of the
// line. The ++i consumes the value, so it is not read as an option itself. Text that is not a
// number becomes 0 through atoi and atof.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) o.level = std::atoi(argv[++i]);
        if (a == "--seconds" && i + 1 < argc) o.seconds = std::atof(argv[++i]);
        if (a == "--frames" && i + 1 < argc) o.frames = std::atoi(argv[++i]);
        if (a == "--soak" && i + 1 < argc) o.soakMinutes = std::atof(argv[++i]);
        if (a == "--draw") o.draw = true;
        if (a == "--knockdown" && i + 1 < argc) o.knockdown = argv[++i];
    }
    return o;
}

/// Resident memory of this process, kB.
long RssKb() {
    // Looks for the line that starts with "VmRSS:" and reads the number after those six
    // characters. Gives -1 when the file or the line is absent, which Soak keeps out of its memory
    // check by testing base > 0.
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// The game as the executable runs it, on a fresh store, at one level of the game scene.
class Game {
public:
    // Sets up the store, runtime and services in the order the scene needs them: component types
    // and services are registered before Start loads anything. The process id in the directory
    // name keeps two runs at the same time from sharing a store.
    explicit Game(bool draw)
        : dir_(std::filesystem::temp_directory_path() / ("city_bench_" + std::to_string(getpid()))),
          store_((Prepare(dir_) / "p.db").string()), renderer_(rt_) {
        eng::Log::SetStderr(false);
        eng::AssetLibrary::Global().SetRoot(SANTIYE_SOURCE_DIR "/assets");
        RegisterAllComponents(eng::ComponentRegistry::Global());
        analytics_.SetLogPath((dir_ / "analytics.jsonl").string());
        if (draw) {
            eng::RendererOptions ro;
            ro.headless = true;
            ro.vsync = false;
            ro.width = 1280;
            ro.height = 720;
            // A failed Open does not stop the constructor; callers that need pictures must check
            // drawing() before they go on.
            drawing_ = renderer_.Open(ro);
        }
        rt_.AddSystem(&input_);
        rt_.SetService<eng::Input>(&input_);
        ui_ = std::make_unique<eng::UiSystem>(rt_, &input_);
        physics_.Attach(rt_);
        rt_.AddSystem(&audio_);
        rt_.SetService<eng::AudioSystem>(&audio_);
        rt_.SetService<eng::ProgressStore>(&store_);
        rt_.SetService<eng::AnalyticsService>(&analytics_);
        eng::RegisterSceneFiles(rt_, SANTIYE_SOURCE_DIR "/assets/scenes");
    }
    // The scenes go first, while the services are still there for the components being torn down.
    // The members declared after rt_, such as ui_, physics_ and audio_, are destroyed before rt_
    // itself, so leaving the unloading to its destructor would be too late.
    ~Game() {
        rt_.UnloadAll();
        std::filesystem::remove_all(dir_);
    }
    // The level number is stored before the scene is loaded, so it is already in place when the
    // scene's components start. Returns false with the reason in error when loading fails, and no
    // frame is run then.
    bool Start(int level, std::string& error) {
        store_.SetInt("TruckLevelID", level);
        if (!rt_.LoadSceneNow("dozer", &error)) return false;
        rt_.Frame(0.02);
        // A player closes the hint panel first.
        const std::string close = "Levels/Level" + std::to_string(level) + "/LevelUI/Helper/Close";
        // Press and release are in separate frames, so the interface gets a frame with the button
        // held down before it is let go.
        ui_->PressButtonByPath(close, true);
        rt_.Frame(0.02);
        ui_->PressButtonByPath(close, false);
        rt_.Frame(0.02);
        return true;
    }
    eng::Runtime& rt() { return rt_; }
    bool drawing() const { return drawing_; }
    eng::Renderer& renderer() { return renderer_; }

private:
    // Empties and creates the directory, then hands the same path back, so that it can run inside
    // the initializer of store_, which needs the directory to exist before it opens its file.
    static const std::filesystem::path& Prepare(const std::filesystem::path& p) {
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }
    // The order of these members matters: they are initialized as declared, so dir_ must come
    // before store_, which is built from it, and rt_ before renderer_.
    std::filesystem::path dir_;
    eng::ProgressStore store_;
    eng::Runtime rt_;
    eng::Renderer renderer_;
    bool drawing_ = false;
    eng::Input input_;
    std::unique_ptr<eng::UiSystem> ui_;
    eng::PhysicsWorld physics_;
    eng::AudioSystem audio_;
    eng::LocalAnalytics analytics_;
};

// A snapshot of the traffic at one moment, with the path of the agent that has the longest still
// time.
struct Census {
    int cars = 0, bicycles = 0, people = 0;
    int limit = 0;  // the spawn points' limits added up
    float longestStill = 0;
    std::string stillest;
};

// Each comparison adds 0 or 1 to its counter. An agent with some other tag is in none of the three
// counts, yet its still time is compared all the same. The limit sums maxAgents over the spawn
// points found below the scene roots.
Census Count(eng::Runtime& rt) {
    Census c;
    for (world::TrafficAgent* a : world::TrafficAgent::All(&rt)) {
        const std::string& tag = a->gameObject().tag;
        c.cars += tag == "Car";
        c.bicycles += tag == "Bcycle";
        c.people += tag == "People";
        if (a->LongestStill() > c.longestStill) {
            c.longestStill = a->LongestStill();
            c.stillest = a->gameObject().Path();
        }
    }
    for (auto& root : rt.Roots())
        for (auto* s : root->GetComponentsInChildren<world::TrafficSpawnPoint>()) c.limit += s->maxAgents;
    return c;
}

// Steps the game as fast as it goes and compares game time with wall time. The default 60 s make
// 3000 frames of 0.02 s; if they take 0.5 s, that is 120 times real time and 0.167 ms a frame.
int Speed(const Options& o) {
    Game game(false);
    std::string error;
    if (!game.Start(o.level, error)) {
        std::printf("city_bench: %s\n", error.c_str());
        return 1;
    }
    game.rt().Simulate(2.0);  // the traffic under way
    // Counted before the clock starts, so the walk through the scene is not in the measured time;
    // the printed counts are those at the start of the run.
    const Census c = Count(game.rt());
    const int frames = int(o.seconds / 0.02);
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) game.rt().Frame(0.02);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("city_bench: level %d headless, %d agents (%d cars, %d bicycles, %d pedestrians)\n", o.level,
                c.cars + c.bicycles + c.people, c.cars, c.bicycles, c.people);
    std::printf("  %.0f game seconds in %.2f s: %.0f times real time (target: >= 100), %.3f ms a frame of 0.02 s\n",
                o.seconds, wall, o.seconds / wall, wall * 1000.0 / frames);
    return 0;
}

int Draw(const Options& o) {
    Game game(true);
    if (!game.drawing()) {
        std::printf("city_bench: no OpenGL ES 3 context, nothing drawn\n");
        return 1;
    }
    std::string error;
    if (!game.Start(o.level, error)) {
        std::printf("city_bench: %s\n", error.c_str());
        return 1;
    }
    // Two game seconds pass unmeasured, so the samples begin with traffic moving and the costs of
    // the first frames behind.
    game.rt().Simulate(2.0, 1.0 / 60);
    std::vector<double> ms;
    for (int i = 0; i < o.frames; ++i) {
        const auto t0 = Clock::now();
        game.rt().Frame(1.0 / 60);
        // Waits until the GL has finished the frame. Without it the clock would stop when the
        // commands are queued, and the drawing itself could slip into a later sample or out of the
        // figures.
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("city_bench: level %d drawn at %dx%d, %d frames, %d draw calls a frame\n", o.level,
                game.renderer().width(), game.renderer().height(), o.frames, game.renderer().stats().drawCalls);
    std::printf("  frame time median %.2f ms (target: <= 16.6 ms)\n", Median(ms));
    return 0;
}

// Builds one pedestrian at a fixed spot and lets it fall without a collision. It uses level 14
// whatever --level says, since the position is fixed too. If there is no GL context, Start is not
// called and error stays empty, which is why the message is chosen by drawing().
int Knockdown(const Options& o) {
    Game game(true);
    std::string error;
    if (!game.drawing() || !game.Start(14, error)) {
        std::printf("city_bench: %s\n", game.drawing() ? error.c_str() : "no OpenGL ES 3 context");
        return 1;
    }
    game.rt().Simulate(1.0);
    eng::GameObject* city = game.rt().Find("City");
    if (!city) return 1;
    eng::GameObject& people = world::BuildPeople(*city, {0.85f, 0.2f, 0.25f, 1});
    people.GetComponent<world::Passersby>()->SetEnabled(false);  // it stands here, on no path
    // Position and heading are set before SetActive, so the pedestrian is in place when it becomes
    // active.
    people.transform().SetPosition({79.0f, 0.0f, 21.9f});
    people.transform().SetEulerAngles({0, 90, 0});
    people.SetActive(true);
    game.rt().Simulate(0.2);
    // Called directly in place of a hit by the truck. The 0.2 s before it let the figure settle
    // while standing, and the 1.5 s after it give the body time to fall before the picture is
    // taken.
    people.GetComponent<world::NPCStats>()->EnablePhysics();
    game.rt().Simulate(1.5);
    const bool ok = game.renderer().SaveScreenshot(o.knockdown);
    std::printf("city_bench: knocked-down pedestrian %s %s\n", ok ? "drawn to" : "not written to", o.knockdown.c_str());
    return ok ? 0 : 1;
}

// Simulates minute by minute, taking a census and a memory reading after each, then judges three
// things: still time, agent count and memory. A failure in one of them makes the exit code 1.
int Soak(const Options& o) {
    Game game(false);
    std::string error;
    if (!game.Start(o.level, error)) {
        std::printf("city_bench: %s\n", error.c_str());
        return 1;
    }
    // Rounds to whole minutes with a minimum of one: 2.4 gives 2, and 0.2 gives 1. At least one
    // reading is therefore in rss, which the back() and size() - 1 below rely on.
    const int minutes = std::max(1, int(o.soakMinutes + 0.5));
    std::vector<long> rss;
    int peakAgents = 0;
    Census c;
    std::printf("city_bench: soak of level %d over %d game minutes\n", o.level, minutes);
    const auto t0 = Clock::now();
    for (int m = 1; m <= minutes; ++m) {
        game.rt().Simulate(60.0);
        // c is overwritten each minute, so the checks after the loop see the last census, while
        // peakAgents holds the highest count of all minutes.
        c = Count(game.rt());
        peakAgents = std::max(peakAgents, c.cars + c.bicycles + c.people);
        rss.push_back(RssKb());
        std::printf("  minute %2d: %d cars, %d bicycles, %d pedestrians; longest still %.1f s; rss %ld kB\n", m, c.cars,
                    c.bicycles, c.people, c.longestStill, rss.back());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    // Memory is flat when the last third grew by less than 2 % over the first reading after warm-up.
    const long base = rss[std::min<size_t>(rss.size() - 1, 2)];
    // base is the third reading, or the last one in a shorter run. With three minutes or fewer it
    // is therefore the last reading itself, growth is 0 and the memory check cannot fail.
    const long growth = rss.back() - base;
    const bool stuck = c.longestStill > 60.0f;
    const bool grew = peakAgents > c.limit;
    // With a base of 200000 kB the run fails once growth is above 4000 kB. A base of -1 means that
    // memory could not be read, and the check is left out.
    const bool leaking = base > 0 && double(growth) > 0.02 * double(base);
    std::printf("  %.0f s of wall time; peak %d agents of at most %d; longest still %.1f s (%s); rss %+ld kB since minute 3\n",
                wall, peakAgents, c.limit, c.longestStill, c.stillest.c_str(), growth);
    std::printf("  %s\n", stuck || grew || leaking ? "FAILED" : "passed: no agent stuck over 60 s, no growth, memory flat");
    return stuck || grew || leaking ? 1 : 0;
}

}  // namespace

// When several modes are given, the soak wins over the knockdown picture, and that over --draw.
// The mode's result becomes the exit code, 0 for success.
int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    if (o.soakMinutes > 0) return Soak(o);
    if (!o.knockdown.empty()) return Knockdown(o);
    return o.draw ? Draw(o) : Speed(o);
}
