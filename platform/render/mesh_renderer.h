#pragma once
// Mesh renderers: a procedural mesh ("box", "cylinder", "sphere", "capsule", "plane",
// "quad") drawn with one or more material slots. Slot 0 draws the mesh; each further
// slot draws it again on top (a lamp's glass in slot 1 covers the housing).
//
// sharedMaterials are the shared assets; material()/materials() give the renderer's
// own instances, copied from the shared ones on first access, so that changing them
// leaves other objects that share the asset alone.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/model.h"

namespace eng {

class MeshRenderer : public Component {
    ENG_COMPONENT(MeshRenderer)
public:
    /// "box" (size = full extents), "cylinder" and "capsule" (size.x diameter, size.y height, along Y),
    /// "sphere" (size = diameters), "plane" (size.x by size.z, facing +Y), "quad" (size.x by size.y, facing -Z).
    std::string mesh = "box";
    Vec3 size{1.0f};
    /// Offset of the mesh from the object's origin, in local units.
    Vec3 center{0.0f};
    std::vector<AssetRef<Material>> sharedMaterials;
    /// A .glb model drawn instead of `mesh`: its node `node` in this object's own space (the
    /// node's pose in the file is left out, so the object keeps its pivot), or with `node`
    /// empty the whole model in its hierarchy. `size` scales it; sharedMaterials[i], where
    /// set, replaces the model's material i.
    AssetRef<Model> model;
    std::string node;
    /// Casts into the sun's shadow map (planes never do: they are the ground that receives).
    bool castShadows = true;
    bool receiveShadows = true;

    void Bind(FieldVisitor& f) override;

    /// The renderer's own instance of slot 0 (made from the shared one on first access).
    Material* material() { return MaterialInstance(0); }
    /// Own instances of all slots (made on first access).
    std::vector<Material*> materials();
    /// Own instance of slot `i`; nullptr when there is no such slot.
    Material* MaterialInstance(int i);
    /// The shared asset of slot 0 (or nullptr).
    Material* sharedMaterial() const;
    /// Replaces the shared asset of slot `i` (adds slots as needed) and drops that slot's own instance.
    void SetSharedMaterial(int i, std::shared_ptr<Material> m);
    /// Sets slot `i` to an instance the renderer owns (as assigning material does).
    void SetMaterial(int i, std::shared_ptr<Material> m);
    int materialCount() const { return int(sharedMaterials.size()); }
    /// What is drawn in slot `i`: the own instance when one was made, else the shared asset.
    const Material* DrawnMaterial(int i) const;

private:
    std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace eng
