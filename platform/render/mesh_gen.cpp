/*
 * Builds unit meshes on the CPU: MakeMesh picks a builder by kind, and the builder appends
 * vertices and then triangles to one MeshData. Indices are absolute positions in that mesh, so
 * helpers either note the vertex count before appending or, like AddGrid, expect their vertices to
 * come first. PlaneTile is a separate entry that cuts the plane into pieces. MeshKey has to tell
 * apart what MakeMesh would build differently, so a new shape parameter belongs in both.
 */
#include "platform/render/mesh_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

/// Segments around and rings pole to pole of round meshes, by level of detail.
struct Detail {
    int segments, rings;
};
// Ring counts must be even so that ring kRings / 2 lies exactly on the equator, and there must be
// kMeshDetails entries.
constexpr Detail kDetails[] = {{8, 6}, {14, 8}, {24, 12}};

void AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

/// A quad facing `n`, spanned by `u` and `v` around `c`. In this left-handed world a triangle shows its
/// front when cross(b - a, c - a) points away from the viewer, so u x v must point against `n`.
void AddFace(MeshData& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
    // Taken before the corners are added, so the six indices refer to this face's own four
    // vertices.
    uint32_t b = uint32_t(m.positions.size());
    AddVertex(m, c - u - v, n, {0, 0});
    AddVertex(m, c + u - v, n, {1, 0});
    AddVertex(m, c + u + v, n, {1, 1});
    AddVertex(m, c - u + v, n, {0, 1});
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

MeshData Box() {
    MeshData m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {1.0f, -1.0f}) {
            Vec3 n = axes[a] * s;
            Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
            // Axis a + 1 crossed with axis a + 2 gives +a, which opposes the normal only on the
            // negative side; the positive side swaps the two.
            if (s > 0) std::swap(u, v);
            AddFace(m, n * 0.5f, u, v, n);
        }
    return m;
}

// Joins (rows + 1) rows of (cols + 1) vertices that must start at vertex 0. With 8 columns, cell r
// = 1, c = 2 uses vertices 11, 12, 20 and 21.
void AddGrid(MeshData& m, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint32_t i0 = uint32_t(r * (cols + 1) + c), i1 = i0 + 1, i2 = i0 + uint32_t(cols) + 1, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

/// Latitude-longitude body of `radius`; the capsule splits it at the equator and moves the halves
/// apart by 2 * halfMiddle, which the duplicated equator ring bridges as a cylinder.
MeshData Round(float halfMiddle, float radius, Detail d) {
    const int kSegments = d.segments, kRings = d.rings;
    MeshData m;
    int rows = 0;
    for (int ring = 0; ring <= kRings; ++ring) {
        bool equator = ring == kRings / 2;
        // The equator is emitted twice, once per half, so 6 rings give 8 rows of vertices and 7
        // rows of cells. For a sphere the middle row of cells has no height.
        for (int half = 0; half < (equator ? 2 : 1); ++half) {
            float lat = -kPi / 2 + kPi * float(ring) / kRings;
            bool upper = equator ? half == 1 : ring > kRings / 2;
            float y = std::sin(lat) * radius + (upper ? halfMiddle : -halfMiddle);
            // The last column repeats the first position with u = 1, so the texture closes at the
            // seam instead of running backwards.
            for (int s = 0; s <= kSegments; ++s) {
                float lon = 2 * kPi * float(s) / kSegments;
                Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
                AddVertex(m, {n.x * radius, y, n.z * radius}, n, {float(s) / kSegments, float(ring) / kRings});
            }
            ++rows;
        }
    }
    AddGrid(m, kSegments, rows - 1);
    return m;
}

MeshData Cylinder(Detail d) {
    // Half as many segments again as the round bodies: 8, 14 and 24 become 12, 21 and 36.
    const int kSegments = d.segments * 3 / 2;
    MeshData m;
    for (int side = 0; side <= 1; ++side)
        for (int s = 0; s <= kSegments; ++s) {
            float lon = 2 * kPi * float(s) / kSegments;
            Vec3 n{std::sin(lon), 0, std::cos(lon)};
            AddVertex(m, {n.x * 0.5f, side ? 0.5f : -0.5f, n.z * 0.5f}, n, {float(s) / kSegments, float(side)});
        }
    // Must run before the caps are added, since AddGrid counts from vertex 0.
    AddGrid(m, kSegments, 1);
    for (float cap : {1.0f, -1.0f}) {
        // Caps repeat the rim with vertical normals, which keeps the edge hard; each is a fan
        // around its centre, wound the opposite way at the bottom.
        uint32_t centre = uint32_t(m.positions.size());
        AddVertex(m, {0, cap * 0.5f, 0}, {0, cap, 0}, {0.5f, 0.5f});
        for (int s = 0; s <= kSegments; ++s) {
            float lon = 2 * kPi * float(s) / kSegments;
            AddVertex(m, {std::sin(lon) * 0.5f, cap * 0.5f, std::cos(lon) * 0.5f}, {0, cap, 0},
                      {0.5f + std::sin(lon) * 0.5f, 0.5f + std::cos(lon) * 0.5f});
        }
        for (uint32_t s = 0; s < uint32_t(kSegments); ++s) {
            uint32_t a = centre + 1 + s, b = a + 1;
            if (cap > 0)
                m.indices.insert(m.indices.end(), {centre, b, a});
            else
                m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    return m;
}

MeshData Quad() {
    MeshData m;
    AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData PlaneTile(int nx, int nz, int ix, int iz, int cells) {
    MeshData m;
    // Counts below 1 become 1, which keeps the divisions defined; ix and iz are used as given.
    nx = std::max(nx, 1);
    nz = std::max(nz, 1);
    cells = std::max(cells, 1);
    // With nx = 4, tile ix = 1 covers u 0.25..0.5 and x -0.25..0. Neighbours compute their common
    // border from the same fraction.
    float u0 = float(ix) / float(nx), u1 = float(ix + 1) / float(nx);
    float v0 = float(iz) / float(nz), v1 = float(iz + 1) / float(nz);
    for (int r = 0; r <= cells; ++r)
        for (int c = 0; c <= cells; ++c) {
            float u = Lerp(u0, u1, float(c) / float(cells)), v = Lerp(v0, v1, float(r) / float(cells));
            AddVertex(m, {u - 0.5f, 0.0f, v - 0.5f}, {0, 1, 0}, {u, v});
        }
    auto at = [&](int r, int c) { return uint32_t(r * (cells + 1) + c); };
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            m.indices.insert(m.indices.end(), {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r, c), at(r + 1, c + 1),
                                               at(r + 1, c)});
    return m;
}

MeshData MakeMesh(const std::string& kind, float capsuleAspect, int detail) {
    Detail d = kDetails[ClampInt(detail, 0, kMeshDetails - 1)];
    if (kind == "sphere") return Round(0.0f, 0.5f, d);
    if (kind == "cylinder") return Cylinder(d);
    if (kind == "plane") return Plane();
    if (kind == "quad") return Quad();
    if (kind == "capsule") {
        // Unit diameter; the middle grows with the aspect so the caps stay hemispheres.
        MeshData m = Round(std::max(0.0f, capsuleAspect - 1.0f) * 0.5f, 0.5f, d);
        // The body is 1 + 2 * halfMiddle tall, which equals this value: aspect 2 spans -1..1 and
        // is squeezed to -0.5..0.5. Aspects below 1 give a plain sphere.
        float a = std::max(capsuleAspect, 1.0f);
        for (auto& p : m.positions) p.y /= a;
        // Normals of the squeezed mesh, so that stretching it back by the renderer's size restores them.
        for (auto& n : m.normals) n = Normalize({n.x, n.y * a, n.z});
        return m;
    }
    return Box();
}

bool IsRound(const std::string& kind) { return kind == "sphere" || kind == "cylinder" || kind == "capsule"; }

std::string MeshKey(const std::string& kind, Vec3 size, int detail) {
    if (!IsRound(kind)) return kind;
    char buf[64];
    float aspect = kind == "capsule" && size.x > 0 ? size.y / size.x : 0.0f;
    // A capsule of size (1, 2, 1) at detail 2 gives "capsule:2:2.00". Aspects that agree to two
    // decimals share a key, and detail is clamped as in MakeMesh.
    std::snprintf(buf, sizeof buf, "%s:%d:%.2f", kind.c_str(), ClampInt(detail, 0, kMeshDetails - 1), aspect);
    return buf;
}

}  // namespace eng
