#include "platform/render/scene_draw.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shaders.h"

namespace eng {

namespace {

constexpr float kShadowRadius = 40.0f;  // metres of ground around the view covered by the shadow map
constexpr float kFogDensity = 0.0025f;  // per metre

GLuint OnePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint id = 0;
    uint8_t px[4] = {r, g, b, a};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

void Uniform(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void Uniform(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
Vec3 Rgb(Color c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }

int ModeOf(const Material* m) {
    if (!m) return 0;
    if (m->shader == "Unlit") return 1;
    if (m->shader == "Holo") return 2;
    if (m->shader == "Transparent") return 3;
    return 0;
}

bool IsTransparent(const Material* m) { return m && (m->shader == "Holo" || m->shader == "Transparent"); }

}  // namespace

GLint SceneDraw::SceneProgram::operator[](const char* n) {
    auto it = loc.find(n);
    if (it != loc.end()) return it->second;
    GLint l = glGetUniformLocation(id, n);
    loc[n] = l;
    return l;
}

SceneDraw::~SceneDraw() = default;

bool SceneDraw::Init(std::string& error) {
    scene_.id = gl::BuildProgram(shaders::kSceneVertex, shaders::kSceneFragment, error);
    shadowProg_ = scene_.id ? gl::BuildProgram(shaders::kShadowVertex, shaders::kShadowFragment, error) : 0;
    skyProg_ = shadowProg_ ? gl::BuildProgram(shaders::kFullscreenVertex, shaders::kSkyFragment, error) : 0;
    if (!skyProg_) return false;
    shadowModel_ = glGetUniformLocation(shadowProg_, "uModel");
    shadowVP_ = glGetUniformLocation(shadowProg_, "uLightViewProj");
    white_ = OnePixel(255, 255, 255, 255);
    black_ = OnePixel(0, 0, 0, 255);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    const GLsizei stride = 12 * sizeof(float);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void SceneDraw::Free() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    shadowMap_.Free();
    for (GLuint p : {scene_.id, shadowProg_, skyProg_})
        if (p) glDeleteProgram(p);
    scene_ = {};
    shadowProg_ = skyProg_ = 0;
    if (white_) glDeleteTextures(1, &white_);
    if (black_) glDeleteTextures(1, &black_);
    white_ = black_ = 0;
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    lineVao_ = lineVbo_ = emptyVao_ = 0;
}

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

SceneDraw::GpuMesh& SceneDraw::MeshFor(const MeshRenderer& r) {
    std::string key = MeshKey(r.mesh, r.size);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshData d = MakeMesh(r.mesh, r.size.x > 0 ? r.size.y / r.size.x : 2.0f);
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * 4), d.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glDisableVertexAttribArray(3);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glBindVertexArray(0);
    m.count = GLsizei(d.indices.size());
    return meshes_[key] = m;
}

Mat4 SceneDraw::ModelOf(const MeshRenderer& r) const {
    Mat4 m = r.transform().LocalToWorld();
    m = glm::translate(m, r.center);
    return glm::scale(m, r.size);
}

int SceneDraw::DrawShadowMap(const Gathered& g, const Light& sun, const Camera& cam, int size) {
    if (shadowMap_.width != size && !shadowMap_.Make(size, size, false, true, 0, true)) return 0;
    Vec3 dir = Normalize(sun.transform().forward());
    Vec3 focus = cam.transform().position() + cam.transform().forward() * (kShadowRadius * 0.6f);
    // Snap the focus to whole shadow texels so edges do not crawl as the camera moves.
    float texel = 2.0f * kShadowRadius / float(size);
    Vec3 up = std::abs(dir.y) > 0.99f ? Dir::Forward : Dir::Up;
    Mat4 view = glm::lookAtLH(Vec3(0.0f), dir, up);
    Vec3 ls = Vec3(view * Vec4(focus, 1.0f));
    ls = glm::floor(ls / texel) * texel;
    Mat4 snap = glm::translate(Mat4(1.0f), -ls);
    Mat4 proj = glm::orthoLH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, -150.0f, 150.0f);
    lightViewProj_ = proj * snap * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.fbo);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProg_);
    glUniformMatrix4fv(shadowVP_, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    int calls = 0;
    for (MeshRenderer* r : g.meshes) {
        if (!r->castShadows || IsTransparent(r->DrawnMaterial(0))) continue;
        GpuMesh& m = MeshFor(*r);
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, glm::value_ptr(ModelOf(*r)));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

void SceneDraw::SetFrameUniforms(const Gathered& g, const RenderSettings& s, const Camera& cam, Mat4 viewProj) {
    SceneProgram& p = scene_;
    glUseProgram(p.id);
    glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    Uniform(p["uCamPos"], cam.transform().position());
    Uniform(p["uSunDir"], sunDir_);
    Uniform(p["uSunColor"], sunColor_);
    Color amb = s.EffectiveAmbient();
    Color ground = s.skybox ? s.skybox->GetColor("_GroundColor") : amb;
    Uniform(p["uSkyAmbient"], Rgb(amb));
    Uniform(p["uGroundAmbient"], Rgb(Lerp(amb, ground, 0.5f), 0.8f));
    Color fog = s.skybox ? s.skybox->GetColor("_HorizonColor") : cam.backgroundColor;
    Uniform(p["uFogColor"], Rgb(fog));
    glUniform1f(p["uFogDensity"], kFogDensity);
    glUniform1f(p["uTime"], float(time_));
    glUniform1i(p["uShadows"], shadowsOn_ ? 1 : 0);
    glUniform1f(p["uShadowTexel"], shadowMap_.width > 0 ? 1.0f / float(shadowMap_.width) : 0.0f);
    glUniform1i(p["uMainTex"], 0);
    glUniform1i(p["uEmissionMap"], 1);
    glUniform1i(p["uAlphaTex"], 2);
    glUniform1i(p["uShadowMap"], 3);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.depth);

    // The nearest point and spot lights.
    Vec3 eye = cam.transform().position();
    std::vector<const Light*> local;
    for (Light* l : g.lights)
        if (l->type != LightType::Directional && l->intensity > 0) local.push_back(l);
    std::sort(local.begin(), local.end(), [&](const Light* a, const Light* b) {
        return Distance(a->transform().position(), eye) < Distance(b->transform().position(), eye);
    });
    if (local.size() > size_t(shaders::kMaxLights)) local.resize(size_t(shaders::kMaxLights));
    Vec4 pos[shaders::kMaxLights], col[shaders::kMaxLights], dir[shaders::kMaxLights];
    for (size_t i = 0; i < local.size(); ++i) {
        const Light& l = *local[i];
        pos[i] = Vec4(l.transform().position(), std::max(l.range, 0.01f));
        col[i] = Vec4(Rgb(l.color, l.intensity), l.type == LightType::Spot ? 1.0f : 0.0f);
        dir[i] = Vec4(Normalize(l.transform().forward()), std::cos(Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad));
    }
    glUniform1i(p["uLightCount"], GLint(local.size()));
    if (!local.empty()) {
        glUniform4fv(p["uLightPos"], GLsizei(local.size()), glm::value_ptr(pos[0]));
        glUniform4fv(p["uLightColor"], GLsizei(local.size()), glm::value_ptr(col[0]));
        glUniform4fv(p["uLightDir"], GLsizei(local.size()), glm::value_ptr(dir[0]));
    }
}

void SceneDraw::BindTexture(int unit, const std::shared_ptr<Texture>& t, GLuint fallback) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, t && t->width() > 0 ? gl::TextureId(*t) : fallback);
}

void SceneDraw::SetMaterial(const Material* m, bool receiveShadows) {
    static const Material kDefault = [] {
        Material d;
        d.color = Color(0.8f, 0.8f, 0.8f, 1.0f);
        return d;
    }();
    if (!m) m = &kDefault;
    SceneProgram& p = scene_;
    glUniform1i(p["uMode"], ModeOf(m));
    Uniform(p["uColor"], m->color);
    glUniform4f(p["uMainST"], m->mainTextureScale.x, m->mainTextureScale.y, m->mainTextureOffset.x, m->mainTextureOffset.y);
    glUniform1f(p["uHScroll"], m->GetFloat("_HScrollSpeed"));
    bool emission = m->IsKeywordEnabled("_EMISSION");
    glUniform1i(p["uEmission"], emission ? 1 : 0);
    Uniform(p["uEmissionColor"], Rgb(m->emissionColor));
    float glow = m->HasProperty("_GlowIntensity") ? m->GetFloat("_GlowIntensity") : 1.0f;
    glUniform1f(p["uGlow"], glow);
    auto alpha = m->GetTexture("_AlphaTexture");
    glUniform1i(p["uHasAlphaTex"], alpha ? 1 : 0);
    glUniform1f(p["uAlphaScroll"], m->GetFloat("_ScrollSpeed"));
    glUniform1f(p["uAlphaScale"], m->HasProperty("_Scale") ? m->GetFloat("_Scale") : 1.0f);
    glUniform1f(p["uSmooth"], Clamp01(m->smoothness));
    glUniform1i(p["uReceiveShadows"], receiveShadows ? 1 : 0);
    BindTexture(0, m->mainTexture.shared(), white_);
    BindTexture(1, m->emissionMap.shared(), white_);
    BindTexture(2, alpha, white_);
}

void SceneDraw::DrawItems(std::vector<DrawItem>& items, bool transparent, int& calls) {
    if (transparent) std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
    const MeshRenderer* lastRenderer = nullptr;
    for (DrawItem& it : items) {
        if (transparent) {
            bool additive = it.m && it.m->shader == "Holo";
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        GpuMesh& mesh = MeshFor(*it.r);
        if (lastRenderer != it.r) {
            Mat4 model = ModelOf(*it.r);
            bool twoSided = it.r->mesh == "plane" || it.r->mesh == "quad";
            twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
            glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CW : GL_CCW);
            glUniformMatrix4fv(scene_["uModel"], 1, GL_FALSE, glm::value_ptr(model));
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix3fv(scene_["uNormalMat"], 1, GL_FALSE, glm::value_ptr(nm));
            lastRenderer = it.r;
        }
        SetMaterial(it.m, it.r->receiveShadows);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
}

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
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

int SceneDraw::DrawLines(const Gathered& g, const Camera& cam) {
    std::vector<float> v;
    Vec3 eye = cam.transform().position();
    int calls = 0;
    for (LineRenderer* lr : g.lines) {
        const auto& ps = lr->positions;
        if (ps.size() < 2) continue;
        v.clear();
        const Material* m = lr->material.get();
        Color tint = m ? m->color : Colors::White;
        float n = float(ps.size() - 1);
        for (size_t i = 0; i + 1 < ps.size(); ++i) {
            float t0 = float(i) / n, t1 = float(i + 1) / n;
            Vec3 a = ps[i], b = ps[i + 1];
            Vec3 side = Normalize(Cross(b - a, eye - (a + b) * 0.5f));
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
        Material unlit = m ? *m : Material();
        unlit.shader = "Unlit";
        unlit.color = Colors::White;
        SetMaterial(&unlit, false);
        glUniformMatrix4fv(scene_["uModel"], 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
        glBindVertexArray(lineVao_);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / 12));
        ++calls;
    }
    return calls;
}

int SceneDraw::Draw(Runtime& rt, const RenderSettings& s, const Camera& cam, int width, int height, GLuint targetFbo) {
    time_ = rt.time().time;
    Gathered g;
    for (auto& root : rt.Roots()) Gather(*root, g);

    const Light* sun = nullptr;
    for (Light* l : g.lights)
        if (l->type == LightType::Directional && (!sun || (l->shadows && !sun->shadows))) sun = l;
    sunDir_ = sun ? Normalize(sun->transform().forward()) : Vec3(0, -1, 0);
    sunColor_ = sun ? Rgb(sun->color, sun->intensity) : Vec3(0.0f);
    int calls = 0;
    shadowsOn_ = sun && sun->shadows && s.Quality().shadows;
    if (shadowsOn_) calls += DrawShadowMap(g, *sun, cam, s.Quality().shadowMapSize);

    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, width, height);
    Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    Mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    Vec3 eye = cam.transform().position();
    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* r : g.meshes) {
        int slots = std::max(1, r->materialCount());
        float d = Distance(r->transform().position(), eye);
        for (int i = 0; i < slots; ++i) {
            const Material* m = r->DrawnMaterial(i);
            (IsTransparent(m) ? transparent : opaque).push_back({r, m, d});
        }
    }
    SetFrameUniforms(g, s, cam, viewProj);
    DrawItems(opaque, false, calls);
    glDisable(GL_CULL_FACE);
    if (cam.clearToSky) {
        DrawSky(s, viewProj);
        ++calls;
        glUseProgram(scene_.id);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawItems(transparent, true, calls);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    calls += DrawLines(g, cam);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    return calls;
}

}  // namespace eng
