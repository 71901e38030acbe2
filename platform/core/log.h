#pragma once
// The debug log: plain strings from the game, tagged lines from the platform.
// Goes to stderr or a file, and is captured in memory for tests.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    /// Appends a plain line (game messages such as "Kargo Bırakıldı").
    static void Write(std::string_view line);
    /// Appends "[tag] message" (platform messages: bad data, refused files).
    static void Warn(std::string_view tag, std::string_view message);

    /// Sends lines to stderr (default) or to nothing.
    static void SetStderr(bool on);
    /// True while lines also go to standard error.
    static bool StderrOn();
    /// Also appends lines to a file; empty path closes it. Returns false when it cannot be opened.
    static bool SetFile(const std::string& path);

    /// Starts keeping every line in memory (tests read them back).
    static void BeginCapture();
    static const std::vector<std::string>& Captured();
    static void EndCapture();
    /// True when a captured line contains `needle`.
    static bool CapturedContains(std::string_view needle);
    /// Number of captured lines that contain `needle`.
    static int CapturedCount(std::string_view needle);
    static void Flush();
    /// True when a line could not be written to the log file since SetFile (a full disk); Flush first.
    static bool FileFailed();
};

}  // namespace eng
