#pragma once
// Scene and prefab files: objects, their components and fields by their own names.
// The format is described in docs/scene-format.md. A file that does not parse,
// names an unknown component or field, gives a wrong type or a dangling path is
// refused whole, with the file, the place inside it and the reason.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace eng {

class ComponentRegistry;
class AssetLibrary;

/// What one load may build. A file beyond these is refused (docs/scene-format.md).
struct SceneLimits {
    static constexpr int kJsonNesting = 100;   ///< arrays and objects inside each other in one file
    static constexpr int kObjectNesting = 32;  ///< scene objects inside each other, prefabs included
    static constexpr int kObjects = 20000;     ///< objects one load expands to, prefabs included
    static constexpr int kComponents = 60000;  ///< components one load expands to
    static constexpr int kBodies = 2000;       ///< rigid bodies one load expands to
};

struct SceneLoadResult {
    std::vector<std::unique_ptr<GameObject>> roots;  ///< detached; add with Runtime::AddRoots
    std::string error;                               ///< "file: place: reason" when refused
    bool ok() const { return error.empty(); }
};

struct SceneFileContext {
    const ComponentRegistry* registry = nullptr;  ///< default: ComponentRegistry::Global()
    AssetLibrary* assets = nullptr;               ///< default: AssetLibrary::Global()
};

/// Builds the objects of a scene file without attaching them to a runtime.
SceneLoadResult LoadSceneFile(const std::string& path, const SceneFileContext& ctx = {});
/// Scene and prefab files parsed once are kept by their text, so that loading the same text again
/// skips the parse; this forgets them (a first load measured cold, tests).
void ForgetParsedDocuments();
/// Same, from text (`fileName` names it in messages).
SceneLoadResult LoadSceneText(const std::string& text, const std::string& fileName, const SceneFileContext& ctx = {});

/// Places a prefab file under `parent` (nullptr: scene root) at a local pose; nullptr with `error` when refused.
GameObject* InstantiatePrefab(Runtime& rt, const std::string& prefabPath, GameObject* parent, Vec3 position,
                              Quat rotation, std::string& error, const SceneFileContext& ctx = {});

/// Registers every assets/scenes/<name>.json under `scenesDir` as scene <name>.
int RegisterSceneFiles(Runtime& rt, const std::string& scenesDir, const SceneFileContext& ctx = {});

}  // namespace eng
