#pragma once
#include <string>
#include <vector>

/// What the command line asks of a run.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280;        ///< window or picture size, pixels
    int height = 720;
    std::string scene = "giris";
    int level = -1;          ///< written to "TruckLevelID" before the scene starts when >= 0
    long frames = -1;        ///< stop after this many frames; -1 runs until quit
    double dt = 0.02;        ///< fixed frame time when headless
    bool fixedDt = false;    ///< --dt given: a window run also steps at that fixed frame time
    std::string input;       ///< input script
    std::string record;      ///< records the session as an input script
    std::string store;       ///< progress store file
    std::string log;         ///< debug log file
    bool dumpStore = false;
    std::string dumpScene;   ///< the scene inspector's JSON of the scene at exit
    std::string screenshot;  ///< PNG written after the last frame
    std::string audioOut;    ///< WAV of the mix
    std::string analyticsLog;
    std::string assets;      ///< assets folder
    bool showFrameTime = false;
    int quality = -1;        ///< graphics quality level 0-2 at start; -1 keeps the default
    std::vector<std::string> watch;  ///< objects whose pose is logged every second (level design)
};

/// Runs the game; returns the process exit code.
int RunGame(const Options& options);
