#pragma once
// Draws the scene through one camera: shadow map of the sun, opaque meshes, sky,
// transparent meshes and lines. Internal to the renderer.

#include <map>
#include <string>
#include <vector>

#include "platform/render/gl_util.h"
#include "platform/render/renderer.h"

namespace eng {

class Camera;
class Light;
class LineRenderer;
class Material;
class MeshRenderer;

class SceneDraw {
public:
    ~SceneDraw();
    bool Init(std::string& error);
    void Free();
    /// Draws into the bound framebuffer of `width` x `height` pixels; returns the draw calls made.
    int Draw(Runtime& rt, const RenderSettings& settings, const Camera& cam, int width, int height, GLuint targetFbo);
    /// Direction the sun shines along (last drawn frame).
    Vec3 sunDirection() const { return sunDir_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct SceneProgram {
        GLuint id = 0;
        std::map<std::string, GLint> loc;
        GLint operator[](const char* n);
    };
    struct Gathered {
        std::vector<MeshRenderer*> meshes;
        std::vector<Light*> lights;
        std::vector<LineRenderer*> lines;
    };
    struct DrawItem {
        MeshRenderer* r;
        const Material* m;
        float distance;
    };

    void Gather(GameObject& obj, Gathered& g) const;
    GpuMesh& MeshFor(const MeshRenderer& r);
    Mat4 ModelOf(const MeshRenderer& r) const;
    int DrawShadowMap(const Gathered& g, const Light& sun, const Camera& cam, int size);
    void SetFrameUniforms(const Gathered& g, const RenderSettings& s, const Camera& cam, Mat4 viewProj);
    void SetMaterial(const Material* m, bool receiveShadows);
    void DrawItems(std::vector<DrawItem>& items, bool transparent, int& calls);
    void DrawSky(const RenderSettings& s, Mat4 viewProj);
    int DrawLines(const Gathered& g, const Camera& cam);
    void BindTexture(int unit, const std::shared_ptr<Texture>& t, GLuint fallback);

    SceneProgram scene_;
    GLuint shadowProg_ = 0, skyProg_ = 0;
    GLint shadowModel_ = -1, shadowVP_ = -1;
    std::map<std::string, GpuMesh> meshes_;
    GLuint white_ = 0, black_ = 0;
    gl::Target shadowMap_;
    Mat4 lightViewProj_{1.0f};
    bool shadowsOn_ = false;
    Vec3 sunDir_{0.0f, -1.0f, 0.0f};
    Vec3 sunColor_{0.0f};
    double time_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0, emptyVao_ = 0;
};

}  // namespace eng
