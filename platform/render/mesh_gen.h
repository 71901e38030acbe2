#pragma once
// Procedural meshes in object units: positions, normals, texture coordinates, triangles.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
};

/// Levels of detail of round meshes: 0 coarse (far or small) .. kMeshDetails - 1 fine.
constexpr int kMeshDetails = 3;

/// The unit mesh of a kind ("box", "cylinder", "sphere", "capsule", "plane", "quad"), spanning
/// -0.5..0.5 on the axes it uses; scaled per renderer by its size. Capsule takes its aspect
/// (height over diameter) since its caps must stay round. Unknown kinds give a box.
MeshData MakeMesh(const std::string& kind, float capsuleAspect = 2.0f, int detail = kMeshDetails - 1);

/// Part (ix, iz) of the unit plane cut into nx by nz equal tiles, with the matching part of its
/// texture coordinates: a large ground drawn in tiles gets only the lamps near each tile. Each tile
/// is a grid of `cells` x `cells` quads, so that lamps lit per vertex still fall off across it.
MeshData PlaneTile(int nx, int nz, int ix, int iz, int cells = 1);

/// True for kinds whose detail level matters (sphere, cylinder, capsule).
bool IsRound(const std::string& kind);

/// Key under which a renderer's mesh is cached (round kinds differ by detail, capsules by aspect).
std::string MeshKey(const std::string& kind, Vec3 size, int detail);

}  // namespace eng
