/*
 * Decides where the game keeps its data and creates that folder. DefaultStorePath builds on
 * DefaultDataDir, so asking for the path also touches the disk. Outside the browser the base is
 * XDG_DATA_HOME, then the home folder, which itself falls back from HOME to the user database and
 * last to the current folder.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

std::string EnvOrEmpty(const char* name) {
    // getenv returns null for an unset variable, which must not reach a std::string; unset and
    // empty look the same to callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeDir() {
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : ".";
}

}  // namespace

std::string CompositeKey(std::string_view prefix, int id) {
    std::string key(prefix);
    key += std::to_string(id);
    return key;
}

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    // The page mounts its IndexedDB-backed folder here before the game starts.
    return "/data";
#endif
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    std::string base = EnvOrEmpty("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') base = HomeDir() + "/.local/share";
    std::string dir = base + "/santiye";
    std::error_code ec;
    // Missing parents are created too, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Warn("store", "cannot create data folder " + dir + ": " + ec.message());
    return dir;
}

std::string DefaultStorePath() { return DefaultDataDir() + "/progress.db"; }

void PersistDataDir() {
#ifdef __EMSCRIPTEN__
    // The hook is optional: a page that defines no santiyePersist gets no copy and no script
    // error.
    EM_ASM({
        if (Module.santiyePersist) Module.santiyePersist();
    });
#endif
}

}  // namespace eng
