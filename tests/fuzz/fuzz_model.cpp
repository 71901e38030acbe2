// Model files (.glb) from outside: the loader must refuse or load, never crash, hang or leak.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto model = eng::LoadModelFromMemory(bytes, "fuzz.glb", &error);
    if (model) (void)model->MemoryBytes();
    return 0;
}
