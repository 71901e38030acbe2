#include "platform/core/log.h"

namespace eng {

namespace {
struct LogState {
    bool toStderr = true;
    FILE* file = nullptr;
    bool capturing = false;
    std::vector<std::string> captured;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    if (s.toStderr) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    if (s.file) std::fprintf(s.file, "%.*s\n", int(line.size()), line.data());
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

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::BeginCapture() {
    State().capturing = true;
    State().captured.clear();
}
const std::vector<std::string>& Log::Captured() { return State().captured; }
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
    if (State().file) std::fflush(State().file);
    std::fflush(stderr);
}

}  // namespace eng
