/*
 * Makes the drawing components and the texture, model and material asset kinds known to the given
 * registry and the global asset library.
 */
#include "platform/render/register.h"

#include "platform/core/assets.h"
#include "platform/render/render.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Light>();
    registry.Register<LineRenderer>();
    registry.Register<Camera>();
    auto& assets = AssetLibrary::Global();
    assets.RegisterLoader(Texture::kAssetType, [](const std::string& name, std::string& error) {
        return std::static_pointer_cast<void>(LoadTexture(name, &error));
    });
    assets.RegisterLoader(Model::kAssetType, [](const std::string& name, std::string& error) {
        // The cast shares ownership with the typed pointer, and a failed load stays null.
        return std::static_pointer_cast<void>(LoadModel(name, &error));
    });
    assets.RegisterMaker<Material>();
}

}  // namespace eng
