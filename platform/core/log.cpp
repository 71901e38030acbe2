/*
 * Sends each line to up to three places: standard error, a log file and an in-memory list. The
 * static methods share one state object, and tagged warnings are put together first and then take
 * the same path as plain lines. Write errors on the file are remembered until another file is set,
 * so a caller can flush and then ask once at the end.
 */
#include "platform/core/log.h"

namespace eng {

namespace {
struct LogState {
    bool toStderr = true;
    FILE* file = nullptr;
    bool fileFailed = false;  // a write to the log file was refused (full disk, file-size limit)
    bool capturing = false;
    std::vector<std::string> captured;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
// Built on first use, so logging works even from other static initialisers.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    // A string_view need not end in a zero byte, hence the explicit length.
    if (s.toStderr) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    if (s.file && std::fprintf(s.file, "%.*s\n", int(line.size()), line.data()) < 0) s.fileFailed = true;
    if (s.capturing) s.captured.emplace_back(line);
}

void Log::Warn(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    Write(line);
}

void Log::SetStderr(bool on) { State().toStderr = on; }
bool Log::StderrOn() { return State().toStderr; }

// The old file is closed first, so a failed open leaves no log file at all. Mode "w" empties an
// existing file.
bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.fileFailed = false;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::BeginCapture() {
    State().capturing = true;
    State().captured.clear();
}
const std::vector<std::string>& Log::Captured() { return State().captured; }
// Empties the list that Captured() refers to, so read or copy the lines before calling this.
void Log::EndCapture() {
    State().capturing = false;
    State().captured.clear();
}
bool Log::CapturedContains(std::string_view needle) { return CapturedCount(needle) > 0; }
int Log::CapturedCount(std::string_view needle) {
    int n = 0;
    for (const auto& l : State().captured)
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}
void Log::Flush() {
    LogState& s = State();
    // Output is buffered, so a full disk may show up here and not in Write.
    if (s.file && (std::fflush(s.file) != 0 || std::ferror(s.file))) s.fileFailed = true;
    std::fflush(stderr);
}
bool Log::FileFailed() { return State().fileFailed; }

}  // namespace eng
