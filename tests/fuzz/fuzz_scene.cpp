// Scene and prefab files as an attacker or a damaged disk would write them: each input is loaded
// as a scene, and again as a prefab placed in a scene. The loader must refuse or build, and never
// crash, hang or leak.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/register_components.h"
#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"

namespace fs = std::filesystem;

namespace {

std::string g_prefab;  // where each input is written as a prefab

// An assets folder of links to the shipped assets, with one more prefab: the input.
std::string MakeAssetsRoot() {
    const fs::path shipped = fs::path(SANTIYE_SOURCE_DIR) / "assets";
    std::string pattern = "/dev/shm/fuzz-scene-XXXXXX";
    if (!mkdtemp(pattern.data())) pattern = fs::temp_directory_path() / "fuzz-scene";
    const fs::path root = pattern;
    std::error_code ec;
    fs::create_directories(root / "prefabs", ec);
    for (const auto& entry : fs::directory_iterator(shipped, ec))
        if (entry.path().filename() != "prefabs") fs::create_symlink(entry.path(), root / entry.path().filename(), ec);
    for (const auto& entry : fs::directory_iterator(shipped / "prefabs", ec))
        fs::create_symlink(entry.path(), root / "prefabs" / entry.path().filename(), ec);
    g_prefab = (root / "prefabs" / "fuzz.json").string();
    return root.string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderr(false);
    RegisterAllComponents(eng::ComponentRegistry::Global());
    eng::AssetLibrary::Global().SetRoot(MakeAssetsRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::SceneLoadResult scene = eng::LoadSceneText(text, "fuzz.json");
    (void)scene;
    // Placed as a prefab only when it could be one, so most of the time goes to the loader itself.
    if (text.find("\"object\"") == std::string::npos) return 0;
    { std::ofstream(g_prefab, std::ios::binary | std::ios::trunc) << text; }
    eng::SceneLoadResult placed =
        eng::LoadSceneText(R"({"objects": [{"prefab": "prefabs/fuzz.json", "name": "A"}]})", "placing.json");
    (void)placed;
    return 0;
}
