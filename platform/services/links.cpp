/*
 * Opens web links for the game, by stored name or by full address. A name is looked up first, then
 * every address takes the same path: it is checked, recorded in opened_, and either logged or
 * handed to the platform's opener. OpenUrlInSystem checks nothing itself, so callers should go
 * through OpenUrl.
 */
#include "platform/services/links.h"

#include "platform/core/log.h"

#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace eng {

namespace {

constexpr const char* kScheme = "https://";
constexpr size_t kMaxUrl = 2048;

bool SafeChar(unsigned char c) {
    // Printable ASCII without space, quotes, backslash and angle brackets; bytes of UTF-8 letters pass.
    if (c >= 0x80) return true;
    if (c <= 0x20 || c == 0x7f) return false;
    return c != '"' && c != '\'' && c != '\\' && c != '<' && c != '>' && c != '`';
}

// Makes a refused address fit for one log line: at most 120 bytes, with control characters such as
// a newline turned into '?'.
std::string Shown(const std::string& url) {
    std::string out;
    for (unsigned char c : url.substr(0, 120)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    return out;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
    const std::string scheme = kScheme;
    if (url.size() > kMaxUrl || url.compare(0, scheme.size(), scheme) != 0) return false;
    if (url.size() == scheme.size() || url[scheme.size()] == '/' || url[scheme.size()] == '.') return false;
    for (unsigned char c : url)
        if (!SafeChar(c)) return false;
    return true;
}

bool OpenUrlInSystem(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // The address is passed as data to window.open, never built into code.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    // Openers started earlier are reaped here without waiting, so the frame never blocks.
    static std::vector<pid_t> running;
    // waitpid gives 0 while the child still runs; its pid (ended) or -1 (error) drops it from the
    // list.
    std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    // Success means only that the process started; what xdg-open does afterwards is not reported.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    running.push_back(pid);
    return true;
#endif
}

std::string LinkOpener::Link(const std::string& name) const {
    auto it = links_.find(name);
    return it == links_.end() ? std::string() : it->second;
}

bool LinkOpener::OpenLink(const std::string& name) {
    std::string url = Link(name);
    // An unknown name and a name set to an empty address both end here.
    if (url.empty()) {
        Log::Warn("links", "no address set for the link '" + name + "'");
        return false;
    }
    return OpenUrl(url);
}

bool LinkOpener::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn("links", "refused to open '" + Shown(url) + "': only https:// addresses are opened");
        return false;
    }
    // Recorded before the opener runs, so the address stays listed even if starting it fails.
    opened_.push_back(url);
    if (!system_) {
        Log::Write("link: " + url);
        return true;
    }
    if (!OpenUrlInSystem(url)) {
        Log::Warn("links", "the system could not open '" + Shown(url) + "'");
        return false;
    }
    return true;
}

}  // namespace eng
