// Field declarations and the small logic of the drawing components.

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace eng {

// --- MeshRenderer ---

void MeshRenderer::Bind(FieldVisitor& f) {
    ENG_FIELD(f, mesh);
    ENG_FIELD(f, size);
    ENG_FIELD(f, center);
    ENG_FIELD(f, sharedMaterials);
    ENG_FIELD(f, model);
    ENG_FIELD(f, node);
    ENG_FIELD(f, castShadows);
    ENG_FIELD(f, receiveShadows);
}

// The copy is made on the first request for a slot and kept in instances_, which owns it, so later
// calls return the same object. An index outside sharedMaterials gives nullptr.
Material* MeshRenderer::MaterialInstance(int i) {
    if (i < 0 || i >= int(sharedMaterials.size())) return nullptr;
    // instances_ can lag behind sharedMaterials, so it is matched here before indexing. If the
    // list has shrunk, copies past its end are dropped.
    instances_.resize(sharedMaterials.size());
    auto& inst = instances_[size_t(i)];
    if (!inst) {
        const auto& shared = sharedMaterials[size_t(i)].shared();
        // A slot without a shared material gets a default one, so an index in range never yields
        // nullptr.
        inst = shared ? shared->Clone() : std::make_shared<Material>();
        if (shared) inst->name = shared->name + " (Instance)";
    }
    return inst.get();
}

// Asking for the list instantiates every slot, so afterwards DrawnMaterial picks the copies over
// the shared materials.
std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    for (int i = 0; i < int(sharedMaterials.size()); ++i) out.push_back(MaterialInstance(i));
    return out;
}

Material* MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void MeshRenderer::SetSharedMaterial(int i, std::shared_ptr<Material> m) {
    if (i < 0) return;
    if (i >= int(sharedMaterials.size())) sharedMaterials.resize(size_t(i) + 1);
    sharedMaterials[size_t(i)] = AssetRef<Material>(std::move(m));
    // DrawnMaterial prefers an instance, so an old one left here would hide the new shared
    // material.
    if (i < int(instances_.size())) instances_[size_t(i)].reset();
}

// Sets the override for one slot and leaves its shared material alone. A null `m` clears the
// override, and DrawnMaterial falls back to the shared one.
void MeshRenderer::SetMaterial(int i, std::shared_ptr<Material> m) {
    if (i < 0) return;
    if (i >= int(sharedMaterials.size())) sharedMaterials.resize(size_t(i) + 1);
    instances_.resize(sharedMaterials.size());
    instances_[size_t(i)] = std::move(m);
}

// Looks up without creating copies. instances_ may be shorter than sharedMaterials, hence its own
// bounds check.
const Material* MeshRenderer::DrawnMaterial(int i) const {
    if (i < 0 || i >= int(sharedMaterials.size())) return nullptr;
    if (i < int(instances_.size()) && instances_[size_t(i)]) return instances_[size_t(i)].get();
    return sharedMaterials[size_t(i)].get();
}

// --- Light ---

const char* LightTypeName(LightType t) {
    switch (t) {
        case LightType::Directional: return "Directional";
        case LightType::Spot: return "Spot";
        case LightType::Point: break;
    }
    return "Point";
}

// Exact, case-sensitive match. `out` is left untouched on failure, which Light::Bind relies on to
// keep the current type.
bool LightTypeFromName(const std::string& name, LightType& out) {
    for (LightType t : {LightType::Directional, LightType::Point, LightType::Spot})
        if (name == LightTypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

void Light::Bind(FieldVisitor& f) {
    // The type passes through the visitor as text: it starts as the current name, may be replaced,
    // and is then parsed back.
    std::string typeName = LightTypeName(type);
    f.Field("type", typeName);
    if (!LightTypeFromName(typeName, type)) Log::Warn("render", "unknown light type '" + typeName + "', kept " + LightTypeName(type));
    ENG_FIELD(f, color);
    ENG_FIELD(f, intensity);
    ENG_FIELD(f, range, "m");
    ENG_FIELD(f, spotAngle, "deg");
    ENG_FIELD(f, shadows);
}

// --- LineRenderer ---

void LineRenderer::Bind(FieldVisitor& f) {
    ENG_FIELD(f, positions);
    ENG_FIELD(f, startWidth, "m");
    ENG_FIELD(f, endWidth, "m");
    ENG_FIELD(f, startColor);
    ENG_FIELD(f, endColor);
    ENG_FIELD(f, material);
}

void LineRenderer::SetPositionCount(int n) { positions.resize(size_t(std::max(0, n)), Vec3(0.0f)); }

// Writing past the end grows the line: index 4 on two points adds points 2 and 3 at zero.
void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0) return;
    if (i >= int(positions.size())) positions.resize(size_t(i) + 1, Vec3(0.0f));
    positions[size_t(i)] = p;
}

// --- Camera ---

void Camera::Bind(FieldVisitor& f) {
    ENG_FIELD(f, fieldOfView, "deg");
    ENG_FIELD(f, nearClipPlane, "m");
    ENG_FIELD(f, farClipPlane, "m");
    ENG_FIELD(f, clearToSky);
    ENG_FIELD(f, backgroundColor);
    ENG_FIELD(f, depth);
    ENG_FIELD(f, bloom);
    ENG_FIELD(f, sunShafts);
}

// A full-screen camera drawn later covers the ones below it, so the highest depth is the one seen.
Camera* Camera::Main(const Runtime& rt) {
    Camera* top = nullptr;
    for (Camera* c : rt.ComponentsOf<Camera>())
        if (c->gameObject().CompareTag("MainCamera") && c->isActiveAndEnabled() && (!top || c->depth > top->depth))
            top = c;
    return top;
}

Vec2 Camera::pixelSize() const {
    const RenderSettings* s = gameObject().runtime() ? gameObject().runtime()->TryGet<RenderSettings>() : nullptr;
    return s ? s->screenSize : Vec2(1280.0f, 720.0f);
}

float Camera::aspect() const {
    Vec2 s = pixelSize();
    // A zero height would divide by zero, so the aspect falls back to square.
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

Mat4 Camera::ProjectionMatrix() const {
    float fov = Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
    // The limits keep the matrix invertible for ViewportPointToRay. With near 0.3 and far 0.1, the
    // far plane becomes 0.6.
    float n = std::max(nearClipPlane, 1e-4f);
    return glm::perspectiveLH_NO(fov, aspect(), n, std::max(farClipPlane, n * 2.0f));
}

// Unprojects the same point on the near plane (clip depth -1) and the far plane (+1), then joins
// them. The ray therefore starts on the near plane, not at the camera's position.
Ray Camera::ViewportPointToRay(Vec2 v) const {
    Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    Vec2 ndc = v * 2.0f - 1.0f;
    Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farP = inv * Vec4(ndc, 1.0f, 1.0f);
    Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    return Ray{a, Normalize(b - a)};
}

// On a 1280x720 screen, pixel (640, 180) becomes viewport (0.5, 0.25).
Ray Camera::ScreenPointToRay(Vec2 pixels) const { return ViewportPointToRay(pixels / pixelSize()); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
    // w is the depth in front of the camera, so a point level with it would divide by zero. Behind
    // the camera w is negative and x, y come out mirrored; the sign of z tells the cases apart.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc = Vec2(clip) / w;
    float z = Dot(world - transform().position(), transform().forward());
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Vec2 s = pixelSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

}  // namespace eng
