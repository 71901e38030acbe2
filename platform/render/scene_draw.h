#pragma once
// Draws the scene through one camera: shadow map of the sun, opaque meshes, sky,
// transparent meshes and lines. Internal to the renderer.

#include <array>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "platform/render/gl_util.h"
#include "platform/render/lamp_split.h"
#include "platform/render/renderer.h"

namespace eng {

class Camera;
class Light;

/// One drawn copy of a mesh: model and normal matrices (column-major) and distance to the eye.
struct SceneDrawInstance {
    float model[16];
    float normal[9];
    float distance;
};
class LineRenderer;
class Material;
class MeshRenderer;

class Model;
struct MeshData;

class SceneDraw {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        size_t bytes = 0;
    };

    ~SceneDraw();
    bool Init(std::string& error);
    void Free();
    /// Draws into the bound framebuffer of `width` x `height` pixels; returns the draw calls made.
    int Draw(Runtime& rt, const RenderSettings& settings, const Camera& cam, int width, int height, GLuint targetFbo);
    /// Direction the sun shines along (last drawn frame).
    Vec3 sunDirection() const { return sunDir_; }

private:
    struct Gathered {
        std::vector<MeshRenderer*> meshes;
        std::vector<Light*> lights;
        std::vector<LineRenderer*> lines;
    };
    /// Renderers that share a mesh and a material, drawn as one instanced call.
    struct Batch {
        GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        bool receiveShadows = true;
        bool twoSided = false;
        bool mirrored = false;
        size_t first = 0;  // first instance in the frame's instance buffer
        size_t count = 0;
        float distance = 0;  // nearest (opaque) or farthest (transparent) instance
        int slot = 0;        // material slot of the renderers
        unsigned lights = 0;  // the frame's local lights that reach it, one bit each
        bool detailed = true;  // near enough for normal maps
    };
    using Instance = SceneDrawInstance;
    using OpaqueKey = std::tuple<int, GpuMesh*, const Material*, bool, bool, bool, unsigned, bool>;
    using OpaqueGroups = std::map<OpaqueKey, std::vector<size_t>>;
    using CasterGroups = std::map<GpuMesh*, std::vector<size_t>>;
    /// The primitive's GPU copy (all of the model's are uploaded on first use).
    GpuMesh* ModelMeshFor(Model& model, int mesh, int primitive);
    /// Instances of a renderer that shows a model's node (or the whole model).
    void AddModelRenderer(MeshRenderer& r, Vec3 eye, const std::array<Vec4, 6>& view, const std::array<Vec4, 6>& light,
                          OpaqueGroups& opaque, CasterGroups& casters);

    void Gather(GameObject& obj, Gathered& g) const;
    GpuMesh& MeshFor(const MeshRenderer& r, int detail);
    GpuMesh& PlaneTileMesh(int nx, int nz, int ix, int iz, int cells);
    GpuMesh& UploadMesh(const std::string& key, const MeshData& d);
    /// Picks the frame's local lights (the nearest ones).
    void SelectLights(const Gathered& g, Vec3 eye);
    /// The frame's local lights that reach the sphere, one bit each: those lit per pixel in the low
    /// bits, those lit per vertex from bit kVertexLampShift.
    /// `spacing`: metres between the object's vertices.
    unsigned LightsReaching(Vec3 centre, float radius, float spacing) const;
    static constexpr unsigned kVertexLampShift = 16;
    /// Whether the sphere comes near enough to the eye for the detailed shading.
    bool Detailed(Vec3 centre, float radius) const;
    /// Gives the current program the lights of `lights`: per pixel first, then per vertex.
    void ApplyLights(unsigned lights);
    /// Sorts the visible renderers into batches; `pixelsPerUnit` at unit distance picks mesh detail.
    void BuildBatches(const Gathered& g, Vec3 eye, const Mat4& viewProj, float pixelsPerUnit);
    void ComputeShadowMatrix(const Light& sun, const Camera& cam, int size, float distance);
    void UploadInstances();
    void BindInstances(const Batch& b);
    void DrawShadowMap(int size, int& calls);
    void PrepareFrame(const RenderSettings& s, const Camera& cam, Mat4 viewProj);
    void ApplyFrameUniforms();
    /// Makes the program for `key` current (compiled on first use); false when it cannot be built.
    bool UseVariant(int key);
    int VariantKey(const Material& m, bool receiveShadows, unsigned lights, bool detailed) const;
    void SetMaterial(const Material* m, bool receiveShadows, unsigned lights, bool detailed = true);
    void DrawBatches(std::vector<Batch>& batches, bool transparent, int& calls);
    void DrawSky(const RenderSettings& s, Mat4 viewProj);
    int DrawLines(const Gathered& g, const Camera& cam);
    void BindTexture(int unit, const std::shared_ptr<Texture>& t, GLuint fallback);
    GLint Loc(const char* literal);

    static constexpr unsigned kNoLights = ~0u;
    struct Variant {
        GLuint program = 0;
        std::map<const char*, GLint> locations;  // by the address of the name literal
        int frame = -1;                           // frame whose uniforms it holds
        unsigned lights = kNoLights;              // local lights it holds
    };
    /// What every variant needs each frame.
    struct FrameState {
        Mat4 viewProj{1.0f};
        Vec3 camPos{0.0f}, skyAmbient{0.0f}, groundAmbient{0.0f}, fog{0.0f};
        struct LocalLight {
            Vec4 pos, color, dir;  // position and 1 / range; linear colour; spot axis and cutoff
        };
        std::vector<LocalLight> lights;
        std::vector<LampReach> lamps;  // the same lamps, for choosing each object's per-pixel ones
    };
    std::map<int, Variant> variants_;
    Variant* current_ = nullptr;
    int frameNumber_ = 0;
    FrameState frame_;
    GLuint shadowProg_ = 0, skyProg_ = 0;
    GLint shadowVP_ = -1;
    std::map<std::string, GpuMesh> meshes_;
    GLuint white_ = 0;
    GLuint samplers_[2] = {0, 0};  // nearest-mip bilinear: clamped, repeating
    gl::Target shadowMap_;
    Mat4 lightViewProj_{1.0f};
    bool shadowsOn_ = false;
    bool softShadows_ = false;
    int pixelLights_ = 2;
    Vec3 sunDir_{0.0f, -1.0f, 0.0f};
    Vec3 sunColor_{0.0f};
    double time_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0, emptyVao_ = 0, instanceVbo_ = 0;
    size_t lineCapacity_ = 0, instanceCapacity_ = 0;  // bytes of their storage
    std::vector<Instance> instances_;
    std::vector<Batch> opaque_, transparent_, casters_;
};

}  // namespace eng
