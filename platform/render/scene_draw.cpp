/*
 * Turns the active scene graph into instanced draw calls for one camera. Draw gathers meshes,
 * lights and lines, then culls and groups the mesh parts into batches whose members lie side by
 * side in one instance array, uploaded once. The shadow map, opaque batches, sky, transparent
 * batches and lines follow in that order. Shader programs are compiled per feature set on first
 * use and kept, and take the frame's shared uniforms on their first use in a frame. Lamp choice
 * and the shadow matrix must come before batching, which reads both.
 */
#include "platform/render/scene_draw.h"

#include <algorithm>
#include <array>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/lamp_split.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/shaders.h"

namespace eng {

namespace {

constexpr float kFogDensity = 0.0025f;  // per metre
// A 100 metre plane gives ceil(100 / 24) = 5 tiles a side, 20 metres each. Past 12 x 24 = 288
// metres the count stops at 12 and the tiles grow instead.
constexpr float kGroundTile = 24.0f;     // metres: size of a ground tile that gets its own lamps
constexpr int kMaxGroundTiles = 12;      // per side of one plane
// Past this many metres from the eye normal maps are left out (their detail is then smaller than a
// pixel); nearer, they fade out over the last kDetailFade metres so that nothing pops where an object
// crosses it. Soft shadow edges stay at every distance: hard ones show their texels' steps.
constexpr float kDetailDistance = 24.0f;
constexpr float kDetailFade = 8.0f;
// A 20 metre tile gets ceil(20 / 3) = 7 cells a side; BuildBatches caps this at 8.
constexpr float kGroundCell = 3.0f;      // metres between a tile's vertices, for lamps lit per vertex
constexpr int kShadowBorder = 2;         // texels: reaches past the soft edge's widest look-up

GLuint OnePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint id = 0;
    uint8_t px[4] = {r, g, b, a};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and a texture without them is incomplete and
    // does not sample as its colour. Nearest filtering makes the single level enough.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

void Uniform(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void Uniform(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
Vec3 Rgb(Color c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }
/// sRGB colour to linear light, as the lit shader sums it (the shader's own fit of the curve).
Vec3 Linear(Vec3 c) { return c * (c * (c * 0.305306011f + 0.682171111f) + 0.012522878f); }
constexpr float kExposure = 1.0f;

// Modes 0 and 3 are lit, 1 and 2 are not. A missing material or an unknown shader name falls back
// to 0, plain lit.
int ModeOf(const Material* m) {
    if (!m) return 0;
    if (m->shader == "Unlit") return 1;
    if (m->shader == "Holo") return 2;
    if (m->shader == "Transparent") return 3;
    return 0;
}

bool IsTransparent(const Material* m) { return m && (m->shader == "Holo" || m->shader == "Transparent"); }

}  // namespace

// Needs a program selected by UseVariant. Locations are kept per program, so the lookup by name
// runs once; a uniform absent from a variant gives -1, which is kept too and which the glUniform
// calls ignore. That lets SetMaterial set values without asking which variant is active.
GLint SceneDraw::Loc(const char* literal) {
    auto& locs = current_->locations;
    auto it = locs.find(literal);
    if (it != locs.end()) return it->second;
    return locs[literal] = glGetUniformLocation(current_->program, literal);
}

namespace {

enum VariantBit {
    // Each value is one bit of the variant cache key. A new feature needs a bit that is free here
    // and in kLocalLights below, or two different programs would share a cache entry.
    kLit = 1, kShadows = 2, kMainTex = 4, kAlphaTex = 8, kEmission = 16, kEmissionMap = 32, kHolo = 64,
    kNormalMap = 128, kMRMap = 256, kOcclusionMap = 512, kSoftShadows = 1024
};
// Lit by local lights, per pixel or per vertex: their counts are uniforms, so one program serves any
// number (a program per count would cost each its own compiled code, 1-2 MB a variant on software GL).
constexpr int kLocalLights = 4096;

// Turns a key into the lines put before both shader stages. The version line must stay first, as
// GLSL ES demands. A key of 5127 (1 + 2 + 4 + 1024 + 4096) gives LIT, SHADOWS and MAIN_TEX, four
// shadow taps and the full lamp arrays.
std::string VariantHeader(int key) {
    std::string h = "#version 300 es\n";
    const std::pair<int, const char*> names[] = {
        {kLit, "LIT"}, {kShadows, "SHADOWS"}, {kMainTex, "MAIN_TEX"}, {kAlphaTex, "ALPHA_TEX"},
        {kEmission, "EMISSION"}, {kEmissionMap, "EMISSION_MAP"}, {kHolo, "HOLO"}, {kNormalMap, "NORMAL_MAP"},
        {kMRMap, "MR_MAP"}, {kOcclusionMap, "OCCLUSION_MAP"}};
    for (auto [bit, name] : names)
        if (key & bit) h += std::string("#define ") + name + "\n";
    h += std::string("#define PCF_TAPS ") + ((key & kSoftShadows) ? "4" : "1") + "\n";
    return h + "#define NUM_LIGHTS " + std::to_string((key & kLocalLights) ? shaders::kMaxLights : 0) + "\n";
}

bool HasPixels(const AssetRef<Texture>& t) { return t && t->width() > 0; }

}  // namespace

// Makes the program for `key` current and returns false when it could not be built. A failed build
// is stored as program 0, so it is logged once and not compiled again on later draws.
bool SceneDraw::UseVariant(int key) {
    auto it = variants_.find(key);
    if (it == variants_.end()) {
        std::string header = VariantHeader(key), error;
        std::string vs = header + shaders::kSceneLamps + shaders::kSceneVertex;
        std::string fs = header + shaders::kSceneLamps + shaders::kSceneFragment;
        Variant v;
        v.program = gl::BuildProgram(vs.c_str(), fs.c_str(), error);
        if (!v.program) Log::Warn("render", "shader variant " + std::to_string(key) + " failed: " + error);
        it = variants_.emplace(key, std::move(v)).first;
    }
    if (!it->second.program) return false;
    // `current_` mirrors the bound GL program. Code that binds another program must set it to
    // null, or this test would skip a bind that is needed.
    if (current_ != &it->second) glUseProgram(it->second.program);
    current_ = &it->second;
    // Uniform values belong to a program, so each variant receives the camera, sun and fog once
    // per frame, when it is first used.
    if (current_->frame != frameNumber_) ApplyFrameUniforms();
    return true;
}

// Keeps the key as small as the look allows: unlit modes drop lamps, shadows and surface maps, and
// a part with no lamps in reach uses a program without lamp arrays. Fewer distinct keys mean fewer
// programs to compile and switch between.
int SceneDraw::VariantKey(const Material& m, bool receiveShadows, unsigned lights, bool detailed) const {
    int mode = ModeOf(&m);
    bool lit = mode == 0 || mode == 3;
    int key = lit ? kLit | (lights ? kLocalLights : 0) : 0;
    if (lit && shadowsOn_ && receiveShadows) key |= kShadows | (softShadows_ ? kSoftShadows : 0);
    if (HasPixels(m.mainTexture)) key |= kMainTex;
    if (lit && detailed && HasPixels(m.normalMap)) key |= kNormalMap;
    if (lit && HasPixels(m.metallicRoughnessMap)) key |= kMRMap;
    if (lit && HasPixels(m.occlusionMap)) key |= kOcclusionMap;
    // The alpha and emission maps are not tested for pixels here; BindTexture puts the white pixel
    // in place of an empty one.
    if (m.GetTexture("_AlphaTexture")) key |= kAlphaTex;
    if (m.IsKeywordEnabled("_EMISSION")) key |= kEmission | (m.emissionMap ? kEmissionMap : 0);
    if (mode == 2) key |= kHolo;
    return key;
}

SceneDraw::~SceneDraw() = default;

// Builds what does not depend on materials; scene variants and meshes are made when first drawn.
// On failure it returns early with `error` filled by the failed build, leaving the other names for
// Free to handle.
bool SceneDraw::Init(std::string& error) {
    shadowProg_ = gl::BuildProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
    skyProg_ = shadowProg_ ? gl::BuildProgram(shaders::kFullscreenVertex, shaders::kSkyFragment, error) : 0;
    if (!skyProg_) return false;
    shadowVP_ = glGetUniformLocation(shadowProg_, "uLightViewProj");
    white_ = OnePixel(255, 255, 255, 255);
    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        // Sampler 0 clamps and sampler 1 repeats; BindTexture picks by the texture's own repeat
        // flag.
        GLint wrap = i ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
    }
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // A line vertex is 12 floats: position 3, normal 3, texture coordinates 2, colour 4. DrawLines
    // writes this order and divides by 12 to count vertices.
    const GLsizei stride = 12 * sizeof(float);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Must run while the context is live. Names are tested and then zeroed, so it can follow a partial
// Init or an earlier Free. Buffers of loaded models are not here: they belong to the models and
// are released by GpuModel.
void SceneDraw::Free() {
    for (auto& [k, m] : meshes_) {
        gl::AddMeshBytes(-static_cast<long long>(m.bytes));
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    shadowMap_.Free();
    for (GLuint p : {shadowProg_, skyProg_})
        if (p) glDeleteProgram(p);
    shadowProg_ = skyProg_ = 0;
    for (auto& [key, v] : variants_)
        if (v.program) glDeleteProgram(v.program);
    variants_.clear();
    // It pointed into the map that was just cleared.
    current_ = nullptr;
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
    if (samplers_[0]) glDeleteSamplers(2, samplers_);
    samplers_[0] = samplers_[1] = 0;
    for (GLuint* vao : {&lineVao_, &emptyVao_})
        if (*vao) glDeleteVertexArrays(1, vao);
    for (GLuint* buf : {&lineVbo_, &instanceVbo_})
        if (*buf) glDeleteBuffers(1, buf);
    lineVao_ = emptyVao_ = lineVbo_ = instanceVbo_ = 0;
    lineCapacity_ = instanceCapacity_ = 0;
}

// Walks the tree depth first. An inactive object ends the walk there, which hides its whole
// subtree, while a disabled or departing component is skipped alone.
void SceneDraw::Gather(GameObject& obj, Gathered& g) const {
    if (!obj.activeSelf()) return;
    for (auto& c : obj.components()) {
        if (!c->enabled() || c->IsRemoving()) continue;
        if (auto* m = dynamic_cast<MeshRenderer*>(c.get()))
            g.meshes.push_back(m);
        else if (auto* l = dynamic_cast<Light*>(c.get()))
            g.lights.push_back(l);
        else if (auto* lr = dynamic_cast<LineRenderer*>(c.get()))
            g.lines.push_back(lr);
    }
    for (auto& ch : obj.children()) Gather(*ch, g);
}

// Renderers with the same shape key share one GPU mesh, which is what lets BuildBatches group them
// by mesh pointer.
SceneDraw::GpuMesh& SceneDraw::MeshFor(const MeshRenderer& r, int detail) {
    std::string key = MeshKey(r.mesh, r.size, detail);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    // The shape is built for its height to width ratio: a size of 1 by 3 passes 3. A width of zero
    // or less passes 2 instead of dividing by it.
    return UploadMesh(key, MakeMesh(r.mesh, r.size.x > 0 ? r.size.y / r.size.x : 2.0f, detail));
}

SceneDraw::GpuMesh& SceneDraw::PlaneTileMesh(int nx, int nz, int ix, int iz, int cells) {
    // The whole grid is part of the key, since tile 0,3 of a 5x5 plane covers a different area
    // from tile 0,3 of a 6x6 one. An example is "plane#5x5:0,3/7".
    std::string key = "plane#" + std::to_string(nx) + "x" + std::to_string(nz) + ":" + std::to_string(ix) + "," +
                      std::to_string(iz) + "/" + std::to_string(cells);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    return UploadMesh(key, PlaneTile(nx, nz, ix, iz, cells));
}

// Interleaves position, normal and texture coordinates into 8 floats per vertex, uploads them and
// stores the result under `key`. Batches keep pointers to the returned entry while more meshes are
// added, so `meshes_` must be a map whose elements stay in place on insertion.
SceneDraw::GpuMesh& SceneDraw::UploadMesh(const std::string& key, const MeshData& d) {
    std::vector<float> v;
    v.reserve(d.positions.size() * 8);
    for (size_t i = 0; i < d.positions.size(); ++i) {
        v.insert(v.end(), {d.positions[i].x, d.positions[i].y, d.positions[i].z, d.normals[i].x, d.normals[i].y,
                           d.normals[i].z, d.uvs[i].x, d.uvs[i].y});
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // The vertex array object records this index buffer binding, so it must be made while the
    // object is bound and not be undone before the object is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * 4), d.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // With the colour array off, the constant white that Draw sets for attribute 3 is used.
    glDisableVertexAttribArray(3);
    // Attributes 4 to 7 are the model matrix columns and 8 to 10 the normal matrix columns. A
    // divisor of 1 advances them once per instance; their pointers are set later, by
    // BindInstances.
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.count = GLsizei(d.indices.size());
    m.bytes = v.size() * sizeof(float) + d.indices.size() * 4;
    gl::AddMeshBytes(static_cast<long long>(m.bytes));
    return meshes_[key] = m;
}

namespace {

// Reading from the right, `size` scales the unit mesh, `center` then moves it in the object's own
// units, and the transform places it. The offset is therefore not multiplied by `size`.
Mat4 ModelOf(const MeshRenderer& r) {
    Mat4 m = r.transform().LocalToWorld();
    m = glm::translate(m, r.center);
    return glm::scale(m, r.size);
}

}  // namespace

namespace {

/// The six planes (inward normals in xyz, offset in w) of a view-projection's clip volume.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // A point is in view when -w <= x, y, z <= w in clip space, and each plane is a sum or
    // difference of two matrix rows. GLM stores columns, so the transpose makes the rows
    // indexable.
    Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the normal's length makes a plane's value a distance in world units, which
    // SphereInside needs to compare it with a radius.
    for (Vec4& v : p) v /= glm::length(Vec3(v));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane. A sphere near a corner can pass
// while out of view, which costs a draw but never loses a visible object.
bool SphereInside(const std::array<Vec4, 6>& planes, Vec3 c, float r) {
    for (const Vec4& p : planes)
        if (Dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

/// Model and normal matrices of one renderer, and its distance from the eye.
SceneDrawInstance MakeInstance(const Mat4& model, Vec3 eye) {
    SceneDrawInstance inst;
    std::copy_n(glm::value_ptr(model), 16, inst.model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale: with
    // a scale of (2, 1, 1) the normal's x is halved, not doubled.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    std::copy_n(glm::value_ptr(nm), 9, inst.normal);
    inst.distance = Distance(Vec3(model[3]), eye);
    return inst;
}

/// Mesh detail from the size the object shows on screen, pixels.
int DetailFor(float pixels) { return pixels > 140.0f ? 2 : pixels > 35.0f ? 1 : 0; }

}  // namespace

namespace {

/// The GPU copies of a model's primitives, made under one GL context.
struct GpuModel {
    // The context the names belong to. Once it is gone, another context may have given the same
    // numbers to other objects, so the destructor deletes only when the generations match; the
    // byte count is corrected either way.
    int generation = 0;
    long long bytes = 0;
    std::vector<std::vector<SceneDraw::GpuMesh>> meshes;  // [mesh][primitive]
    ~GpuModel() {
        gl::AddMeshBytes(-bytes);
        if (generation != gl::ContextGeneration()) return;
        for (auto& prims : meshes)
            for (auto& m : prims) {
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vbo);
                glDeleteBuffers(1, &m.ibo);
            }
    }
};

// Same layout as UploadMesh up to the texture coordinates, but with a colour per vertex in
// attribute 3. Attributes 4 to 10 must match in both, because BindInstances treats their meshes
// alike.
SceneDraw::GpuMesh Upload(const ModelPrimitive& p) {
    SceneDraw::GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(p.vertices.size() * sizeof(float)), p.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(p.indices.size() * 4), p.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = ModelPrimitive::kFloatsPerVertex * sizeof(float);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.count = GLsizei(p.indices.size());
    return m;
}

}  // namespace

// Uploads all of a model's primitives at the first request under a context and hangs them on the
// model, so renderers sharing the model share the buffers. Replacing an older copy runs its
// destructor. Returns null for an index outside the model.
SceneDraw::GpuMesh* SceneDraw::ModelMeshFor(Model& model, int mesh, int primitive) {
    auto* gpu = static_cast<GpuModel*>(model.gpu.get());
    if (!gpu || gpu->generation != gl::ContextGeneration()) {
        auto fresh = std::make_shared<GpuModel>();
        fresh->generation = gl::ContextGeneration();
        for (const auto& m : model.meshes) {
            fresh->meshes.emplace_back();
            for (const auto& p : m.primitives) {
                fresh->meshes.back().push_back(Upload(p));
                fresh->bytes += static_cast<long long>(p.vertices.size() * sizeof(float) + p.indices.size() * 4);
            }
        }
        gl::AddMeshBytes(fresh->bytes);
        gpu = fresh.get();
        model.gpu = fresh;
    }
    if (mesh < 0 || mesh >= int(gpu->meshes.size()) || primitive >= int(gpu->meshes[size_t(mesh)].size())) return nullptr;
    return &gpu->meshes[size_t(mesh)][size_t(primitive)];
}

// Culls and queues a model one primitive at a time, for the camera and the light separately. A
// part may be seen, only cast a shadow, or both; one that does neither causes no upload. Results
// go to the same groups as the built-in shapes, so both are batched by the same code.
void SceneDraw::AddModelRenderer(MeshRenderer& r, Vec3 eye, const std::array<Vec4, 6>& view,
                                 const std::array<Vec4, 6>& light, OpaqueGroups& opaque, CasterGroups& casters) {
    Model& model = *r.model.get();
    Mat4 base = ModelOf(r);
    // One node in the object's own space, or the whole model in its hierarchy.
    std::vector<std::pair<int, Mat4>> nodes;
    if (!r.node.empty()) {
        // A node name that is not found leaves the list empty and nothing is drawn.
        int n = model.FindNode(r.node);
        if (n >= 0) nodes.push_back({n, base});
    } else {
        for (int n = 0; n < int(model.nodes.size()); ++n) nodes.push_back({n, base * model.NodeToModel(n)});
    }
    for (auto& [n, world] : nodes) {
        int meshIndex = model.nodes[size_t(n)].mesh;
        if (meshIndex < 0) continue;
        // A negative determinant means an odd number of flipped axes, which reverses the
        // triangles' winding. DrawBatches then swaps the front face, or culling would remove the
        // outer sides.
        bool mirrored = glm::determinant(glm::mat3(world)) < 0;
        const auto& prims = model.meshes[size_t(meshIndex)].primitives;
        for (int p = 0; p < int(prims.size()); ++p) {
            const ModelPrimitive& prim = prims[size_t(p)];
            Vec3 mid = (prim.boundsMin + prim.boundsMax) * 0.5f, half = (prim.boundsMax - prim.boundsMin) * 0.5f;
            Vec3 centre = Vec3(world * Vec4(mid, 1.0f));
            // Each half extent is scaled by its axis length before the diagonal is taken. Half
            // extents of (1, 2, 0.5) at scale 1 give sqrt(5.25), about 2.29.
            float radius = glm::length(Vec3(glm::length(Vec3(world[0])) * half.x, glm::length(Vec3(world[1])) * half.y,
                                            glm::length(Vec3(world[2])) * half.z));
            // The renderer's own material wins; the model's is the fallback.
            const Material* m = r.DrawnMaterial(prim.material);
            if (!m && prim.material >= 0) m = model.materials[size_t(prim.material)].get();
            bool seen = SphereInside(view, centre, radius);
            bool casts = shadowsOn_ && r.castShadows && !IsTransparent(m) && SphereInside(light, centre, radius);
            if (!seen && !casts) continue;
            GpuMesh* mesh = ModelMeshFor(model, meshIndex, p);
            if (!mesh) continue;
            // Batches refer to instances by index, since growing the vector can move its elements.
            size_t index = instances_.size();
            instances_.push_back(MakeInstance(world, eye));
            if (casts) casters[mesh].push_back(index);
            if (!seen) continue;
            float distance = instances_[index].distance;
            // Vertices spread over the bounding box's faces: its size over the vertices per side.
            float spacing = 2.0f * radius / std::max(1.0f, std::sqrt(float(prim.VertexCount()) / 6.0f));
            // For 2400 vertices the estimate is 400 per face, 20 a side; with a radius of 2 the
            // spacing is 4 / 20 = 0.2.
            unsigned lights = LightsReaching(centre, radius, spacing);
            bool receive = r.receiveShadows && SphereInside(light, centre, radius);
            bool detailed = Detailed(centre, radius);
            // A transparent part stays a batch of its own so it can be sorted by distance, while
            // opaque ones join others with the same mesh, material and state.
            if (IsTransparent(m))
                transparent_.push_back({mesh, m, receive, false, mirrored, index, 1, distance, 0, lights, detailed});
            else
                opaque[{0, mesh, m, receive, false, mirrored, lights, detailed}].push_back(index);
        }
    }
}

// Fills the three batch lists and the instance array in two stages. First each visible or casting
// part adds an instance, with opaque parts and casters collected by shared state; then each
// group's instances are copied to the end as one unbroken run, since an instanced draw reads
// consecutive entries. It needs this frame's lamps, eye position and, with shadows on, light
// matrix.
void SceneDraw::BuildBatches(const Gathered& g, Vec3 eye, const Mat4& viewProj, float pixelsPerUnit) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    auto view = FrustumPlanes(viewProj), light = FrustumPlanes(lightViewProj_);
    // Slot first: a renderer's later slots draw over its earlier ones at the same depth.
    OpaqueGroups opaqueGroups;
    CasterGroups casterGroups;
    for (MeshRenderer* r : g.meshes) {
        if (r->model) {
            AddModelRenderer(*r, eye, view, light, opaqueGroups, casterGroups);
            continue;
        }
        Mat4 model = ModelOf(*r);
        Vec3 centre = Vec3(model[3]);
        // The matrix columns are the box's scaled edges, so this is half its diagonal: a cube of
        // side 2 gives 0.5 * sqrt(12), about 1.73.
        float radius = 0.5f * std::sqrt(glm::length2(Vec3(model[0])) + glm::length2(Vec3(model[1])) + glm::length2(Vec3(model[2])));
        bool seen = SphereInside(view, centre, radius);
        // Planes are ground and floors: they only receive, which spares the shadow map its largest fill.
        bool casts = shadowsOn_ && r->castShadows && r->mesh != "plane" && !IsTransparent(r->DrawnMaterial(0)) &&
                     SphereInside(light, centre, radius);
        if (!seen && !casts) continue;
        Instance inst = MakeInstance(model, eye);
        size_t index = instances_.size();
        instances_.push_back(inst);
        // Casters use the coarsest mesh, whatever their size on screen.
        if (casts) casterGroups[&MeshFor(*r, 0)].push_back(index);
        if (!seen) continue;
        // Flat shapes are visible from both sides, so culling is turned off for them.
        bool twoSided = r->mesh == "plane" || r->mesh == "quad";
        bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        // A renderer with no materials still gets one pass, with the default material.
        int slots = std::max(1, r->materialCount());
        // Parts outside the shadow box have no shadow to look up.
        auto addSlots = [&](GpuMesh* mesh, size_t at, Vec3 c, float radius, unsigned lights) {
            bool receive = r->receiveShadows && (!shadowsOn_ || SphereInside(light, c, radius));
            bool detailed = Detailed(c, radius);
            for (int i = 0; i < slots; ++i) {
                const Material* m = r->DrawnMaterial(i);
                if (IsTransparent(m))
                    transparent_.push_back(
                        {mesh, m, receive, twoSided, mirrored, at, 1, instances_[at].distance, i, lights, detailed});
                else
                    opaqueGroups[{i, mesh, m, receive, twoSided, mirrored, lights, detailed}].push_back(at);
            }
        };
        // A large plane (a ground) is drawn in tiles: each tile gets only the lamps that reach it,
        // and tiles out of view are left out.
        int nx = 1, nz = 1;
        float sx = glm::length(Vec3(model[0])), sz = glm::length(Vec3(model[2]));
        if (r->mesh == "plane") {
            nx = ClampInt(int(std::ceil(sx / kGroundTile)), 1, kMaxGroundTiles);
            nz = ClampInt(int(std::ceil(sz / kGroundTile)), 1, kMaxGroundTiles);
        }
        if (nx * nz == 1) {
            // The radius in pixels selects the mesh detail. At 620 pixels per unit, a radius of 1
            // shows as 155 pixels at 4 metres (detail 2), 62 at 10 (detail 1) and 31 at 20 (detail
            // 0). The 0.01 floor avoids dividing by zero when the eye is at the centre.
            addSlots(&MeshFor(*r, DetailFor(radius * pixelsPerUnit / std::max(inst.distance, 0.01f))), index, centre,
                     radius, LightsReaching(centre, radius, radius));
            continue;
        }
        // Half a tile's diagonal: for 20 by 20 metres, about 14.1.
        float tileRadius = 0.5f * std::sqrt((sx / float(nx)) * (sx / float(nx)) + (sz / float(nz)) * (sz / float(nz)));
        int cells = ClampInt(int(std::ceil(std::max(sx / float(nx), sz / float(nz)) / kGroundCell)), 1, 8);
        for (int iz = 0; iz < nz; ++iz)
            for (int ix = 0; ix < nx; ++ix) {
                // The tile's middle on the unit plane, which runs from -0.5 to 0.5. With five
                // tiles, tile 0 is at 0.5 / 5 - 0.5 = -0.4, or 40 metres from the middle of a 100
                // metre plane.
                Vec4 local((float(ix) + 0.5f) / float(nx) - 0.5f, 0.0f, (float(iz) + 0.5f) / float(nz) - 0.5f, 1.0f);
                Vec3 c = Vec3(model * local);
                if (!SphereInside(view, c, tileRadius)) continue;
                // A tile keeps the whole plane's matrix, as its mesh already covers just its own
                // share of the plane. The distance is its own, so that sorting works per tile.
                Instance tile = inst;
                tile.distance = Distance(c, eye);
                size_t at = instances_.size();
                instances_.push_back(tile);
                // Only a tile with lamps lit per vertex needs the finer grid.
                unsigned lights = LightsReaching(c, tileRadius, std::max(sx / float(nx), sz / float(nz)) / float(cells));
                addSlots(&PlaneTileMesh(nx, nz, ix, iz, lights >> kVertexLampShift ? cells : 1), at, c, tileRadius,
                         lights);
            }
    }
    // Batched instances are copied after the per-renderer ones, in draw order.
    auto append = [&](std::vector<size_t>& members, Batch b, std::vector<Batch>& out) {
        // Nearest first, so the depth test can reject hidden pixels of the members behind; the
        // first member's distance then stands for the whole batch.
        std::sort(members.begin(), members.end(),
                  [&](size_t a, size_t c) { return instances_[a].distance < instances_[c].distance; });
        b.first = instances_.size();
        b.count = members.size();
        b.distance = instances_[members.front()].distance;
        for (size_t m : members) instances_.push_back(instances_[m]);
        out.push_back(b);
    };
    for (auto& [key, members] : opaqueGroups) {
        auto [slot, mesh, m, receive, twoSided, mirrored, lights, detailed] = key;
        append(members, {mesh, m, receive, twoSided, mirrored, 0, 0, 0, slot, lights, detailed}, opaque_);
    }
    for (auto& [mesh, members] : casterGroups) append(members, {mesh}, casters_);
    // Slot order outranks distance: with a less-or-equal depth test the later of two equal
    // surfaces wins, so slot 1 has to follow slot 0. Within a slot, nearer batches go first.
    std::sort(opaque_.begin(), opaque_.end(),
              [](auto& a, auto& b) { return a.slot != b.slot ? a.slot < b.slot : a.distance < b.distance; });
    // Blending needs the farthest drawn first. The stable sort keeps one renderer's slots, which
    // are equally far, in the order they were added.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
}

// Runs after BuildBatches has finished the array and before either pass draws from it.
void SceneDraw::UploadInstances() {
    gl::StreamUpload(instanceVbo_, instanceCapacity_, instances_.data(), instances_.size() * sizeof(Instance));
}

// OpenGL ES 3.0 has no draw call with a first-instance offset, so the attribute pointers are moved
// to the batch's first entry instead. The offsets rely on Instance starting with 16 model floats
// followed directly by 9 normal floats.
void SceneDraw::BindInstances(const Batch& b) {
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    size_t base = b.first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
}

// Builds the light's orthographic view-projection around the part of the camera's view that
// receives shadows. BuildBatches culls casters and receivers with it, and the shadow and scene
// programs use the same matrix.
void SceneDraw::ComputeShadowMatrix(const Light& sun, const Camera& cam, int size, float distance) {
    // The box is fitted around the sphere that holds the view from the near plane out to
    // `distance`: its size does not change as the camera turns, so texels stay put.
    float tanY = std::tan(Clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    float tanX = tanY * std::max(cam.aspect(), 0.1f);
    float n = std::max(cam.nearClipPlane, 0.01f), f = std::max(distance, n + 1.0f);
    float diag2 = 1.0f + tanX * tanX + tanY * tanY;  // squared slant of a corner ray per metre of depth
    // Centre on the view axis at depth c, equally far from the near and far corners.
    float c = std::min(0.5f * (f + n) * diag2, f);
    float radius = std::sqrt(std::max((f - c) * (f - c) + f * f * (diag2 - 1.0f), (c - n) * (c - n) + n * n * (diag2 - 1.0f)));
    // In that example the far corners are about 52.99 away, which rounds up to 53. Whole units
    // keep tiny float differences from changing the texel size.
    radius = std::ceil(radius);
    Vec3 dir = Normalize(sun.transform().forward());
    Vec3 focus = cam.transform().position() + cam.transform().forward() * c;
    // Snap the focus to whole shadow texels so edges do not crawl as the camera moves.
    float texel = 2.0f * radius / float(size);
    // A light pointing almost straight up or down is parallel to the usual up vector, which would
    // leave the view matrix undefined.
    Vec3 up = std::abs(dir.y) > 0.99f ? Dir::Forward : Dir::Up;
    Mat4 view = glm::lookAtLH(Vec3(0.0f), dir, up);
    Vec3 ls = Vec3(view * Vec4(focus, 1.0f));
    // With a texel of 0.1, a focus at 3.27 moves to 3.2, so the map shifts only in whole texels.
    ls = glm::floor(ls / texel) * texel;
    Mat4 snap = glm::translate(Mat4(1.0f), -ls);
    Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, -150.0f, 150.0f);
    lightViewProj_ = proj * snap * view;
}

void SceneDraw::DrawShadowMap(int size, int& calls) {
    // The target is remade only when the size setting changes; if that fails, the pass is skipped.
    if (shadowMap_.width != size && !shadowMap_.Make(size, size, false, true, 0, true)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Clearing obeys both the depth mask and the scissor, so the mask is turned on above and the
    // scissor only afterwards; otherwise the border would keep old depths.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProg_);
    glUniformMatrix4fv(shadowVP_, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so a lit surface does not shadow itself
    // through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);
    // A ring of kShadowBorder texels stays at the cleared depth: look-ups past the map's edge are
    // clamped onto it and come out lit, with no bounds test per pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(kShadowBorder, kShadowBorder, size - 2 * kShadowBorder, size - 2 * kShadowBorder);
    for (const Batch& b : casters_) {
        BindInstances(b);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Must follow the shadow pass, which binds its own program. The new frame number makes every
// variant fetch these values again on its next use.
void SceneDraw::PrepareFrame(const RenderSettings& s, const Camera& cam, Mat4 viewProj) {
    ++frameNumber_;
    current_ = nullptr;  // other programs ran since the last frame
    frame_.viewProj = viewProj;
    frame_.camPos = cam.transform().position();
    Color amb = s.EffectiveAmbient();
    Color ground = s.skybox ? s.skybox->GetColor("_GroundColor") : amb;
    frame_.skyAmbient = Rgb(amb);
    // Light from below is halfway between ambient and ground colour, then dimmed: 0.4 and 0.2 give
    // 0.3 * 0.8 = 0.24.
    frame_.groundAmbient = Rgb(Lerp(amb, ground, 0.5f), 0.8f);
    frame_.fog = Rgb(s.skybox ? s.skybox->GetColor("_HorizonColor") : cam.backgroundColor);
}

// Fills two parallel lists, `lights` for the shader and `lamps` for the split. A lamp's position
// in them is its bit number in the light masks, so the lists must keep the same order and stay
// unchanged until the frame is drawn.
void SceneDraw::SelectLights(const Gathered& g, Vec3 eye) {
    // The nearest point and spot lights; each batch then gets those that reach it.
    std::vector<const Light*> local;
    for (Light* l : g.lights)
        if (l->type != LightType::Directional && l->intensity > 0) local.push_back(l);
    std::sort(local.begin(), local.end(), [&](const Light* a, const Light* b) {
        return Distance(a->transform().position(), eye) < Distance(b->transform().position(), eye);
    });
    if (local.size() > size_t(shaders::kMaxLights)) local.resize(size_t(shaders::kMaxLights));
    frame_.lights.clear();
    frame_.lamps.clear();
    for (const Light* l : local) {
        FrameState::LocalLight f;
        float range = std::max(l->range, 0.01f);
        f.pos = Vec4(l->transform().position(), 1.0f / range);
        // Colour is made linear before intensity multiplies it: a channel of 0.5 becomes about
        // 0.215, so intensity 2 gives 0.43.
        f.color = Vec4(Linear(Rgb(l->color)) * l->intensity, 0.0f);
        // A point light shines all round: a zero axis and a cutoff below -1 leave the cone factor at 1.
        bool spot = l->type == LightType::Spot;
        // The angle is the full width of the cone, so 60 degrees gives cos(30), about 0.866.
        float cutoff = std::cos(Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
        f.dir = spot ? Vec4(Normalize(l->transform().forward()), cutoff) : Vec4(0.0f, 0.0f, 0.0f, -2.0f);
        frame_.lights.push_back(f);
        Vec3 c = Vec3(f.color);
        frame_.lamps.push_back({Vec3(f.pos), range, std::max(c.x, std::max(c.y, c.z)), spot, Vec3(f.dir), cutoff});
    }
}

// Measures to the near side of the sphere: an object of radius 2 at 25 metres counts as 23 and
// keeps its normal map, so a large object is not judged by its middle alone.
bool SceneDraw::Detailed(Vec3 centre, float radius) const {
    return Distance(centre, frame_.camPos) - radius < kDetailDistance;
}

// Packs two lamp sets into one mask, per-pixel lamps in the low bits and per-vertex ones from
// kVertexLampShift up. Lamps 0 and 2 per pixel and lamp 1 per vertex give 101 | 010 << shift in
// binary. The mask is part of the batch key, so members of a batch share their lamps.
unsigned SceneDraw::LightsReaching(Vec3 centre, float radius, float spacing) const {
    LampSplit split = SplitLamps(frame_.lamps, centre, radius, pixelLights_, spacing);
    return split.pixel | split.vertex << kVertexLampShift;
}

// Uploads the lamps named by the mask to the current program, unless it already holds that set.
void SceneDraw::ApplyLights(unsigned lights) {
    if (current_->lights == lights) return;
    current_->lights = lights;
    // Per-pixel lamps first, then those lit per vertex.
    std::array<Vec4, shaders::kMaxLights> pos{}, color{}, dir{};
    GLsizei n = 0, pixel = 0;
    // For lamps 0 and 2 per pixel and lamp 1 per vertex, the arrays hold 0, 2, 1 with counts of 2
    // and 1, so the shader can tell the kinds apart by position.
    for (unsigned shift : {0u, kVertexLampShift}) {
        for (size_t i = 0; i < frame_.lights.size(); ++i)
            if (lights & (1u << (i + shift))) {
                pos[size_t(n)] = frame_.lights[i].pos;
                color[size_t(n)] = frame_.lights[i].color;
                dir[size_t(n)] = frame_.lights[i].dir;
                ++n;
            }
        if (shift == 0) pixel = n;
    }
    glUniform1i(Loc("uLightCount"), pixel);
    glUniform1i(Loc("uVertexLightCount"), n - pixel);
    if (n == 0) return;
    glUniform4fv(Loc("uLightPos"), n, glm::value_ptr(pos[0]));
    glUniform4fv(Loc("uLightColor"), n, glm::value_ptr(color[0]));
    glUniform4fv(Loc("uLightDir"), n, glm::value_ptr(dir[0]));
}

void SceneDraw::ApplyFrameUniforms() {
    current_->frame = frameNumber_;
    glUniformMatrix4fv(Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    glUniformMatrix4fv(Loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    Uniform(Loc("uCamPos"), frame_.camPos);
    Uniform(Loc("uSunDir"), sunDir_);
    Uniform(Loc("uSunColor"), Linear(sunColor_));
    Uniform(Loc("uSkyAmbient"), Linear(frame_.skyAmbient));
    Uniform(Loc("uGroundAmbient"), Linear(frame_.groundAmbient));
    glUniform1f(Loc("uExposure"), kExposure);
    glUniform2f(Loc("uDetail"), kDetailDistance, 1.0f / kDetailFade);
    // Before any shadow map exists its size is 0; the floor of 1 avoids a division by zero.
    glUniform2f(Loc("uShadowTexel"), 1.0f / float(std::max(shadowMap_.width, 1)), 1.0f / float(std::max(shadowMap_.height, 1)));
    // These unit numbers are a contract: SetMaterial binds units 0 to 2 and 4 to 6 by the same
    // numbers, and Draw puts the shadow map on 3.
    glUniform1i(Loc("uNormalMap"), 4);
    glUniform1i(Loc("uMRMap"), 5);
    glUniform1i(Loc("uOcclusionMap"), 6);
    Uniform(Loc("uFogColor"), frame_.fog);
    glUniform1f(Loc("uFogDensity"), kFogDensity);
    glUniform1f(Loc("uTime"), float(time_));
    glUniform1i(Loc("uMainTex"), 0);
    glUniform1i(Loc("uEmissionMap"), 1);
    glUniform1i(Loc("uAlphaTex"), 2);
    glUniform1i(Loc("uShadowMap"), 3);
    // The mask's bits mean other lamps in a new frame, so the remembered set is dropped and the
    // next ApplyLights uploads again.
    current_->lights = kNoLights;
}

void SceneDraw::BindTexture(int unit, const std::shared_ptr<Texture>& t, GLuint fallback) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    bool has = t && t->width() > 0;
    glBindTexture(GL_TEXTURE_2D, has ? gl::TextureId(*t) : fallback);
    // The maps that only shape the light (normal, metal-roughness, occlusion) are read from the nearest
    // mip level, one bilinear fetch instead of two; pictures keep trilinear, whose mip steps show on paint.
    bool nearestMip = unit >= 4 && has && !t->pointFilter && t->width() > 4 && t->height() > 4;
    // A sampler object overrides the texture's own filtering for the unit until it is unbound; 0
    // gives the texture's settings back.
    glBindSampler(GLuint(unit), nearestMip ? samplers_[t->repeat ? 1 : 0] : 0);
}

// Selects the program for a material and its surroundings, then sets the material's values and
// textures. It must run before the draw call of each batch, as consecutive batches may share a
// program but not values. A null material is drawn as light grey.
void SceneDraw::SetMaterial(const Material* m, bool receiveShadows, unsigned lights, bool detailed) {
    static const Material kDefault = [] {
        Material d;
        d.color = Color(0.8f, 0.8f, 0.8f, 1.0f);
        return d;
    }();
    if (!m) m = &kDefault;
    int key = VariantKey(*m, receiveShadows, lights, detailed);
    // When the exact variant did not compile, the plain lit one takes over, and `key` is cut down
    // to match so that no lamps or maps are bound for it.
    if (!UseVariant(key)) {
        if (!UseVariant(kLit)) return;
        key = kLit;
    }
    if (key & kLocalLights) ApplyLights(lights);
    Uniform(Loc("uColor"), m->color);
    glUniform4f(Loc("uMainST"), m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y);
    glUniform1f(Loc("uHScroll"), m->GetFloat("_HScrollSpeed"));
    Uniform(Loc("uEmissionColor"), Rgb(m->emissionColor));
    // A property that was never set counts as 1, not 0, as 0 would multiply the effect away.
    glUniform1f(Loc("uGlow"), m->HasProperty("_GlowIntensity") ? m->GetFloat("_GlowIntensity") : 1.0f);
    glUniform1f(Loc("uAlphaScroll"), m->GetFloat("_ScrollSpeed"));
    glUniform1f(Loc("uAlphaScale"), m->HasProperty("_Scale") ? m->GetFloat("_Scale") : 1.0f);
    glUniform1f(Loc("uSmooth"), Clamp01(m->smoothness));
    if (key & kMainTex) BindTexture(0, m->mainTexture.shared(), white_);
    if (key & kEmissionMap) BindTexture(1, m->emissionMap.shared(), white_);
    if (key & kAlphaTex) BindTexture(2, m->GetTexture("_AlphaTexture"), white_);
    glUniform1f(Loc("uMetallic"), Clamp01(m->metallic));
    if (key & kNormalMap) {
        glUniform1f(Loc("uNormalScale"), m->normalScale);
        BindTexture(4, m->normalMap.shared(), white_);
    }
    if (key & kMRMap) BindTexture(5, m->metallicRoughnessMap.shared(), white_);
    if (key & kOcclusionMap) {
        glUniform1f(Loc("uOcclusion"), Clamp01(m->occlusionStrength));
        BindTexture(6, m->occlusionMap.shared(), white_);
    }
}

// Issues one instanced draw per batch in list order. Culling, winding and blending are set anew
// each time, so no batch inherits them from the one before.
void SceneDraw::DrawBatches(std::vector<Batch>& batches, bool transparent, int& calls) {
    for (const Batch& b : batches) {
        if (transparent) {
            bool additive = b.material && b.material->shader == "Holo";
            // Holo surfaces add their light to what is behind; others cover it in proportion to
            // their alpha.
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        b.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
        glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        SetMaterial(b.material, b.receiveShadows, b.lights, b.detailed);
        BindInstances(b);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        ++calls;
    }
}

// Draws one triangle with no vertex buffers, hence the empty vertex array object. The inverse
// matrix lets the shader turn screen positions back into view directions.
void SceneDraw::DrawSky(const RenderSettings& s, Mat4 viewProj) {
    glUseProgram(skyProg_);
    auto loc = [&](const char* n) { return glGetUniformLocation(skyProg_, n); };
    Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    const Material* sky = s.skybox.get();
    Uniform(loc("uTop"), Rgb(sky ? sky->GetColor("_SkyColor") : Color(0.3f, 0.5f, 0.8f)));
    Uniform(loc("uHorizon"), Rgb(sky ? sky->GetColor("_HorizonColor") : Color(0.7f, 0.8f, 0.9f)));
    Uniform(loc("uGround"), Rgb(sky ? sky->GetColor("_GroundColor") : Color(0.3f, 0.3f, 0.3f)));
    Uniform(loc("uSunDir"), sunDir_);
    Uniform(loc("uSunColor"), sunColor_);
    // The sky must not write depth, or it could hide the transparent parts and lines drawn after
    // it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Builds camera-facing ribbons, two triangles per segment: a line of 5 points has 4 segments and
// 24 vertices. Returns the number of draw calls, one per line.
int SceneDraw::DrawLines(const Gathered& g, const Camera& cam) {
    // Every line's quads go into one upload; each line is then drawn from its range.
    struct Range {
        const LineRenderer* line;
        GLint first;
        GLsizei count;
    };
    std::vector<float> v;
    std::vector<Range> ranges;
    Vec3 eye = cam.transform().position();
    for (LineRenderer* lr : g.lines) {
        const auto& ps = lr->positions;
        // One point makes no segment, and would make the divisor `n` below zero.
        if (ps.size() < 2) continue;
        GLint first = GLint(v.size() / 12);
        Color tint = lr->material ? lr->material->color : Colors::White;
        float n = float(ps.size() - 1);
        for (size_t i = 0; i + 1 < ps.size(); ++i) {
            float t0 = float(i) / n, t1 = float(i + 1) / n;
            Vec3 a = ps[i], b = ps[i + 1];
            // At right angles to both the segment and the direction to the eye, so the ribbon
            // shows its full width from the camera.
            Vec3 side = Normalize(Cross(b - a, eye - (a + b) * 0.5f));
            // Width runs evenly by point number, not by length. From 0.2 to 0 over three points,
            // the middle one has t = 0.5 and a half width of 0.05.
            Vec3 sa = side * (Lerp(lr->startWidth, lr->endWidth, t0) * 0.5f);
            Vec3 sb = side * (Lerp(lr->startWidth, lr->endWidth, t1) * 0.5f);
            Color ca = Lerp(lr->startColor, lr->endColor, t0), cb = Lerp(lr->startColor, lr->endColor, t1);
            auto put = [&](Vec3 p, float u, float vv, Color c) {
                v.insert(v.end(), {p.x, p.y, p.z, 0, 1, 0, u, vv, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
            };
            put(a - sa, t0, 0, ca);
            put(b - sb, t1, 0, cb);
            put(b + sb, t1, 1, cb);
            put(a - sa, t0, 0, ca);
            put(b + sb, t1, 1, cb);
            put(a + sa, t0, 1, ca);
        }
        ranges.push_back({lr, first, GLsizei(v.size() / 12) - first});
    }
    if (ranges.empty()) return 0;
    gl::StreamUpload(lineVbo_, lineCapacity_, v.data(), v.size() * sizeof(float));
    // Lines are in world space: identity model and normal matrices as constant attributes.
    for (GLuint c = 0; c < 4; ++c) glVertexAttrib4f(4 + c, c == 0, c == 1, c == 2, c == 3);
    for (GLuint c = 0; c < 3; ++c) glVertexAttrib3f(8 + c, c == 0, c == 1, c == 2);
    glBindVertexArray(lineVao_);
    for (const Range& r : ranges) {
        Material unlit = r.line->material ? *r.line->material.get() : Material();
        unlit.shader = "Unlit";
        // The material's colour is already multiplied into the vertices, so white keeps it from
        // being applied twice.
        unlit.color = Colors::White;
        SetMaterial(&unlit, false, 0);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    return int(ranges.size());
}

// Renders the scene into `targetFbo` and returns the number of draw calls, shadow pass included.
// It leaves depth writes on, and blending off, for the passes that follow.
int SceneDraw::Draw(Runtime& rt, const RenderSettings& s, const Camera& cam, int width, int height, GLuint targetFbo) {
    time_ = rt.time().time;
    Gathered g;
    for (auto& root : rt.Roots()) Gather(*root, g);
    const Light* sun = nullptr;
    // Takes the first directional light, but gives it up for the first one with shadows. Of A
    // without and B and C with shadows, B becomes the sun.
    for (Light* l : g.lights)
        if (l->type == LightType::Directional && (!sun || (l->shadows && !sun->shadows))) sun = l;
    // With no sun the direction still gets a valid unit vector, and the black colour makes it add
    // nothing.
    sunDir_ = sun ? Normalize(sun->transform().forward()) : Vec3(0, -1, 0);
    sunColor_ = sun ? Rgb(sun->color, sun->intensity) : Vec3(0.0f);
    shadowsOn_ = sun && sun->shadows && s.Quality().shadows;
    softShadows_ = s.Quality().softShadows;
    pixelLights_ = s.Quality().pixelLightCount;
    // Comes before BuildBatches, which culls against this matrix.
    if (shadowsOn_) ComputeShadowMatrix(*sun, cam, s.Quality().shadowMapSize, s.Quality().shadowDistance);
    Mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    float pixelsPerUnit = float(height) * 0.5f / std::tan(Clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    // Set ahead of PrepareFrame because BuildBatches already reads it through Detailed.
    frame_.camPos = cam.transform().position();
    SelectLights(g, cam.transform().position());
    BuildBatches(g, cam.transform().position(), viewProj, pixelsPerUnit);
    UploadInstances();

    int calls = 0;
    if (shadowsOn_) DrawShadowMap(s.Quality().shadowMapSize, calls);

    // The shadow pass left its own framebuffer and viewport in place.
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, width, height);
    Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    PrepareFrame(s, cam, viewProj);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depth);
    glVertexAttrib4f(3, 1, 1, 1, 1);  // meshes have no vertex colours
    DrawBatches(opaque_, false, calls);
    glDisable(GL_CULL_FACE);
    if (cam.clearToSky) {
        DrawSky(s, viewProj);
        ++calls;
        // DrawSky bound its own program, so the next SetMaterial must bind again.
        current_ = nullptr;
    }
    glEnable(GL_BLEND);
    // Transparent parts are still hidden by solid ones, but do not block each other through the
    // depth buffer.
    glDepthMask(GL_FALSE);
    DrawBatches(transparent_, true, calls);
    // The last batch may have left additive blending on, which the lines must not inherit.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    calls += DrawLines(g, cam);
    // A depth clear does nothing while writes are off, so the next frame depends on this.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    for (GLuint unit = 4; unit < 7; ++unit) glBindSampler(unit, 0);  // the later passes use the textures' own
    return calls;
}

}  // namespace eng
