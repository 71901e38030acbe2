// santiye: construction machines on a building site.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

#include "app/checks.h"
#include "app/options.h"

// The options are bound to fields of `o`, so parsing fills them in place and a field whose option
// is absent keeps its default. The checks run inside parse(), which means a refused value ends the
// program before the log, the store or a window is opened.
int main(int argc, char** argv) {
    // A file-size limit makes a write fail (handled like a full disk) instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    CLI::App cli{"santiye - drive a truck, tow trailers and lift loads with a truck-mounted crane.\n"
                 "Without options it opens a window with the main menu."};
    cli.add_flag("--headless", o.headless, "Run without a window, at a fixed frame time, deterministically");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& v) {
               int w = 0, h = 0;
               char x = 0, rest = 0;
               // Exactly three conversions must succeed: "1280x720" gives 3, "1280" gives 1, and
               // "1280x720p" gives 4 because `rest` catches the extra character.
               if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 320 || h < 240 ||
                   w > 7680 || h > 4320)
                   throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT from 320x240 to 7680x4320, got '" + v + "'");
               // Stored only once both numbers have passed, so the size is never half changed.
               o.width = w;
               o.height = h;
           },
           "Window or picture size in pixels, WIDTHxHEIGHT (default 1280x720)");
    cli.add_option("--scene", o.scene, "Scene to start (\"giris\": main menu, \"dozer\": the game)");
    // The range leaves out -1, which therefore always means that no level was given.
    cli.add_option("--level", o.level, "Level id written to \"TruckLevelID\" before the scene starts")
        ->check(WholeNumber(0, 1000));
    // Zero is refused as well, so a limited run plays at least one frame unless something else
    // ends it.
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(WholeNumber(1, 1000000000));
    // The lower bound also keeps later divisions by dt sound: --watch counts 1 / dt frames per
    // second, 4 at 0.25 and 1000 at 0.001.
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds (headless; a window run given one steps at it too)")
        ->check(FiniteNumber(0.001, 0.25));
    // A missing file is refused here with exit code 2; one that exists but cannot be loaded as a
    // script ends in GameApp with 4.
    cli.add_option("--input", o.input, "Input script to play (see docs/input-script.md)")->check(CLI::ExistingFile);
    cli.add_option("--record", o.record, "Record this session (keys, mouse, pointer) as an input script");
    cli.add_option("--store", o.store, "Progress store file (default: the player's data directory)");
    cli.add_option("--log", o.log, "Write the debug log to this file");
    cli.add_flag("--dump-store", o.dumpStore, "Print every stored key and value at exit, sorted");
    cli.add_option("--dump-scene", o.dumpScene,
                   "Write the scene at exit as JSON: objects, positions, components and fields (docs/scene-dump.md)");
    cli.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame");
    cli.add_option("--audio-out", o.audioOut, "Write the sound mix to a WAV file");
    cli.add_option("--analytics-log", o.analyticsLog, "File for the analytics events (JSON lines)");
    cli.add_option("--assets", o.assets, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_option("--watch", o.watch, "Log the position of these objects (scene paths) every second");
    cli.add_option("--quality", o.quality, "Graphics quality level at start: 0 low, 1 medium, 2 high (default)")
        ->check(CLI::Range(0, 2));
    cli.add_flag("--frame-time", o.showFrameTime, "Show the frame-time overlay from the start (F3 toggles it)");
#if defined(__EMSCRIPTEN__) && !defined(SANTIYE_WEB_TEST)
    // A player's page starts at the menu whatever its address says; test pages take options.
    argc = 1;
#endif
    try {
        cli.parse(argc, argv);
        // Asked after parsing, because the value cannot tell: "--dt 0.02" equals the default, yet
        // it must fix a window run's step.
        o.fixedDt = cli.count("--dt") > 0;
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error. Help returns 0, and the library's various error
        // codes are all folded into 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    return RunGame(o);
}
