// The progress store opening a damaged file: each input is the store file's bytes. Opening it, reading
// every key, writing one and flushing must never crash, hang or leak; a file it cannot use is moved
// aside or refused.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderr(false);
    std::string pattern = "/dev/shm/fuzz-store-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    g_dir = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_dir, ec)) fs::remove(entry.path(), ec);
    const std::string path = (g_dir / "progress.db").string();
    { std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size)); }
    eng::ProgressStore store(path, 0.0);
    for (const auto& e : store.All()) store.SetInt(e.key, e.isFloat ? 1 : e.i);
    store.SetInt("Coins", 7);
    store.Flush();
    return 0;
}
