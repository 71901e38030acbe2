#pragma once
// Models: glTF 2.0 binary files (.glb) read into meshes, a node hierarchy and materials.
//
// A scene object shows one node of a model through its MeshRenderer ("model" and "node"):
// the node's mesh is drawn in the object's own space, so the object keeps its pivot and the
// components that move it never see the file. glTF is right-handed and the game is not:
// positions, normals and node transforms are mirrored in X (which keeps the windings
// front-facing in the game's frame), so an asset
// whose front faces +Z in the file faces +Z in the game with its left side on the left.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace eng {

/// One draw of a mesh: interleaved vertices (position 3, normal 3, uv 2, colour 4) and triangles.
struct ModelPrimitive {
    static constexpr int kFloatsPerVertex = 12;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    int material = -1;  ///< index into Model::materials; -1: the default material
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    size_t VertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Mat4 local{1.0f};  ///< pose in the parent's space (game axes)
    int mesh = -1;
};

class Model {
public:
    static constexpr const char* kAssetType = "Model";

    std::string name;  ///< the file it came from
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;

    /// Index of the first node with this name; -1 when there is none.
    int FindNode(const std::string& nodeName) const;
    /// Pose of a node in the model's root space (its parents' poses applied).
    Mat4 NodeToModel(int node) const;
    /// Bytes of vertex, index and texture data (what the GPU copies take).
    size_t MemoryBytes() const;

    /// Slot for the renderer's GPU copy; released with the model.
    std::shared_ptr<void> gpu;
};

/// Reads a .glb file; nullptr with `error` naming the file and the fault on failure
/// (not a glb, truncated, an index out of range, data outside its buffer).
/// A relative path is read from the asset library's root.
std::shared_ptr<Model> LoadModel(const std::string& path, std::string* error = nullptr);

/// The same from bytes in memory; `name` is used in messages and as the model's name.
std::shared_ptr<Model> LoadModelFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                                           std::string* error = nullptr);

}  // namespace eng
