// Input scripts from outside: the parser must refuse or accept, never crash, hang or leak, and an
// accepted script holds only finite times in order.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = eng::ParseInputScript(text, "fuzz.txt", error);
    if (!script) return 0;
    double last = 0;
    for (const auto& e : script->events) {
        if (!std::isfinite(e.time) || e.time < last || !std::isfinite(e.value.x) || !std::isfinite(e.value.y))
            std::abort();
        last = e.time;
    }
    return 0;
}
