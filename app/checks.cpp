/*
 * Backs the command line's argument checks. Each of the two number validators captures its bounds
 * and returns an empty string to accept a value, or a message that refuses it. The store check
 * works on the parsed options instead: it compares each output path with the store's files, so
 * that a log or picture cannot overwrite the player's progress.
 */
#include "app/checks.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The same file: the same inode when both exist, else the same absolute path.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // This call fails when a file does not exist yet, which is normal for an output; the paths are
    // then compared as text.
    if (fs::equivalent(a, b, ec) && !ec) return true;
    // Resolves the part that exists and tidies the rest, so "x/../p.db" and "p.db" come out equal.
    fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    // A failed resolution gives an empty path; without this test two failures would count as the
    // same file.
    return !pa.empty() && pa == pb;
}

}  // namespace

CLI::Validator FiniteNumber(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            char* end = nullptr;
            // strtod sets errno on overflow but does not clear it, so an old error would refuse a
            // good number.
            errno = 0;
            double v = std::strtod(s.c_str(), &end);
            // "0.5s" leaves end at the "s", "1e999" sets errno, and "nan" parses in full but is
            // not finite.
            if (s.empty() || errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi)
                return "Value " + s + " is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return {};
        },
        "NUMBER in [" + std::to_string(lo) + " - " + std::to_string(hi) + "]");
}

CLI::Validator WholeNumber(long long lo, long long hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            long long v = 0;
            // Overflow comes back in ec, and "1e3" stops at the "e", so end falls short of the
            // string's end.
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
                return "Value " + s + " is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return {};
        },
        "INT in [" + std::to_string(lo) + " - " + std::to_string(hi) + "]");
}

std::string OutputThatIsTheStore(const Options& o, const std::string& storePath) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--log", &o.log},           {"--record", &o.record},           {"--screenshot", &o.screenshot},
        {"--audio-out", &o.audioOut}, {"--analytics-log", &o.analyticsLog}, {"--dump-scene", &o.dumpScene},
    };
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        // The empty suffix tests the store itself; for "p.db" the others test "p.db-journal",
        // "p.db-wal" and "p.db-shm".
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            if (SameFile(*path, storePath + suffix)) return option;
    }
    return {};
}
