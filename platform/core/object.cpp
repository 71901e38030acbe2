/*
 * Keeps the tree of game objects, with their poses, activation and components. World poses and the
 * active state are computed on demand from the parent chain and kept until a change drops them
 * down the subtree. An object is owned by its parent's child list or by the runtime's root list,
 * and structural changes move that ownership. They follow one order: update links, drop kept
 * values, then notify the runtime, so that its queries see the new tree. Children may also be
 * supplied later by a stored builder.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace eng {

// --- Transform ---

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

LifeToken Transform::Life() const { return owner_.Life(); }

// Computing a world value also makes the parent keep its own, so a child with nothing kept has no
// descendant with anything kept, and the walk can stop there. A new cached value must follow the
// same pattern, or stale poses survive.
void Transform::Forget() {
    kept_ = 0;
    // The children's local poses stay as they are: their watchers are not raised.
    for (auto& c : owner_.children())
        if (c->transform().kept_) c->transform().Forget();
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    // Goes through the parent's full inverse matrix, so its scale and rotation count as well as
    // its position.
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Moved();
}

Quat Transform::rotation() const {
    if (kept_ & kRotation) return worldRotation_;
    Transform* p = parent();
    worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    kept_ |= kRotation;
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalising
    // stops rounding errors from building up over repeated turns.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    Moved();
}

Vec3 Transform::lossyScale() const {
    if (kept_ & kScale) return worldScale_;
    Transform* p = parent();
    worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
    kept_ |= kScale;
    return worldScale_;
}

void Transform::SetPositionAndRotation(Vec3 pos, Quat q) {
    SetPosition(pos);
    SetRotation(q);
}

// Scale applies first, then rotation, then translation. With scale 2, a 90 degree turn about up
// and position (0, 5, 0), local (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 5, -2). The
// returned reference points at the kept matrix, so copy it if it must outlast a move.
const Mat4& Transform::LocalToWorld() const {
    if (kept_ & kMatrix) return world_;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    Transform* p = parent();
    world_ = p ? p->LocalToWorld() * local : local;
    kept_ |= kMatrix;
    return world_;
}

const Mat4& Transform::WorldToLocal() const {
    if (kept_ & kInverse) return worldInverse_;
    worldInverse_ = glm::inverse(LocalToWorld());
    kept_ |= kInverse;
    return worldInverse_;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's. The
// world case uses SetRotation, which takes the parent's rotation out again.
void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Euler(eulerDegrees));
    else
        SetRotation(Euler(eulerDegrees) * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    else
        SetRotation(AngleAxis(degrees, axis) * rotation());
}

// Turns the offset from the point, then the object itself by the same amount. About the origin and
// up, 90 degrees takes (0, 0, 1) to (1, 0, 0).
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 d = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-9f) return;
    SetRotation(LookRotation(d, worldUp));
}

// --- GameObject ---

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// A builder that never ran still counts as waiting and is taken off here. The explicit clearing
// fixes the order of destruction, so components outlive the child objects.
GameObject::~GameObject() {
    if (deferred_) --deferredWaiting_;
    // Children go first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("core", "layer " + std::to_string(layer) + " of '" + name + "' is outside 0..31; kept " +
                              std::to_string(layer_));
        return;
    }
    layer_ = layer;
    transform_.RaiseWatch();
}

bool GameObject::activeInHierarchy() const {
    if (!activeKept_) {
        activeCache_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
        activeKept_ = true;
    }
    return activeCache_;
}

// A child consults its parent only while its own flag is on. An object with no kept answer
// therefore has no descendant whose kept answer depends on it, and the walk may stop. `always`
// clears the starting object regardless.
void GameObject::ForgetActive(bool always) {
    if (!activeKept_ && !always) return;
    activeKept_ = false;
    for (auto& c : children_) c->ForgetActive(false);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ForgetActive(true);
    ActivationChanged();  // the runtime's live list follows the activation epoch
    if (runtime_) runtime_->RefreshActivation(*this);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // Walks up from the new parent: meeting this object there would close a loop and cut the
    // branch off from its owner.
    for (GameObject* p = newParent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own descendant");
    // Read before detaching, while the old parent chain still defines the world pose.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();

    // Holds the object between owners; without it, removal from the old list would destroy the
    // object during its own method.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (runtime_) {
        auto& roots = runtime_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == this; });
        assert(it != roots.end());
        self = std::move(*it);
        roots.erase(it);
    }
    assert(self && "re-parenting needs an object owned by a parent or a scene");
    parent_ = newParent;
    ForgetActive(true);
    transform_.Forget();
    ActivationChanged();
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        runtime_->roots_.push_back(std::move(self));

    // The setters convert through the new parent, so the links must already be switched. Without
    // this step the local values stay and the object shifts in the world.
    if (keepWorldPose) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1.0f);
        transform_.SetLocalScale(worldScale / glm::max(ps, Vec3(1e-9f)));
    }
    if (runtime_) {
        runtime_->StructureChanged();
        runtime_->RefreshActivation(*this);
    }
}

// Passes ownership to the caller, or returns null if `child` is not a direct child. runtime_ stays
// set, and SetParent goes on to use it.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->ForgetActive(true);
    out->transform_.Forget();
    ActivationChanged();
    return out;
}

// "../Door/Handle" goes up once, then down twice. Empty parts and "." are skipped, so an empty
// path yields this object and a leading slash has no effect. Among children of equal name the
// first one wins, and a step that fails gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        if (part == "..") {
            next = cur->parent_;
        } else {
            for (auto& c : cur->children_)
                if (c->name == part) {
                    next = c.get();
                    break;
                }
        }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Starts with the topmost object's own name, whereas Find looks below the object it is called on,
// so the two are not direct inverses.
std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

GameObject& GameObject::CreateChild(std::string childName) {
    return AddChild(std::make_unique<GameObject>(std::move(childName)));
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> c) {
    assert(c && !c->parent_ && !c->runtime_ && "only a detached object can be added");
    // Taken before the move, which leaves `c` empty.
    GameObject& ref = *c;
    c->parent_ = this;
    c->ForgetActive(true);
    c->transform_.Forget();
    ActivationChanged();
    children_.push_back(std::move(c));
    if (runtime_) {
        ref.AttachTo(runtime_);
        runtime_->StructureChanged();
        runtime_->RefreshActivation(ref);
    }
    return ref;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    // Give every reference field its name for the missing-reference log.
    struct Namer : NullFieldVisitor {
        using NullFieldVisitor::Field;
        void Field(const char* n, RefBase& r, const char*) override { r.SetFieldName(n); }
        // List elements are visited under the list's own name, so a reference inside it is logged
        // by that name.
        void List(const char* n, ListFieldBase& l) override {
            for (size_t i = 0; i < l.Size(); ++i) l.VisitElement(i, n, *this);
        }
        void Struct(const char*, StructFieldBase& s) override { s.Visit(*this); }
    } namer;
    c->Bind(namer);
    components_.push_back(std::move(c));
    if (runtime_) {
        runtime_->StructureChanged();
        runtime_->RefreshActivation(*this);
    }
    return ref;
}

// Covers the whole subtree, since a branch can be built up before it joins a runtime.
void GameObject::AttachTo(Runtime* rt) {
    runtime_ = rt;
    for (auto& c : children_) c->AttachTo(rt);
}

// Replaces a builder still waiting: one off the count, one on. An empty `build` cancels it.
void GameObject::DeferChildren(ChildrenBuilder build) {
    if (deferred_) --deferredWaiting_;
    deferred_ = std::move(build);
    if (deferred_) ++deferredWaiting_;
}

void GameObject::BuildDeferred() {
    // Activation is refreshed only if children were really added and this object is live and
    // active.
    if (deferred_ && AdoptDeferred() && runtime_ && activeInHierarchy()) runtime_->RefreshActivation(*this);
}

// Builders under an inactive object stay waiting. Freshly adopted children are walked too, so
// nested builders run in the same pass, and the walk ends early once the waiting count reaches
// zero.
void GameObject::BuildActiveDeferred() {
    if (!activeInHierarchy()) return;
    if (deferred_) AdoptDeferred();  // the creation steps follow in the activation that asked
    for (size_t i = 0; i < children_.size() && deferredWaiting_ > 0; ++i) children_[i]->BuildActiveDeferred();
}

// Callers make sure a builder is set. It is moved out and cleared before it runs, so a nested
// request cannot start it twice, and it may store a new one.
bool GameObject::AdoptDeferred() {
    ChildrenBuilder build = std::move(deferred_);
    deferred_ = nullptr;
    --deferredWaiting_;
    std::vector<std::unique_ptr<GameObject>> built = build(*this);
    // All join before any creation step runs, as children loaded with the scene would.
    for (auto& c : built) {
        assert(c && !c->parent_ && !c->runtime_ && "only a detached object can be added");
        c->parent_ = this;
        c->ForgetActive(true);
        c->transform_.Forget();
        if (runtime_) c->AttachTo(runtime_);
        children_.push_back(std::move(c));
    }
    // With nothing built the tree is unchanged, so the notices are skipped.
    if (built.empty()) return false;
    ActivationChanged();
    if (runtime_) runtime_->StructureChanged();
    return true;
}

// Does not test activity itself: it appends the components of the whole subtree, parents before
// children and in order of addition.
void GameObject::CollectActive(std::vector<Component*>& out) const {
    for (auto& c : components_) out.push_back(c.get());
    for (auto& ch : children_) ch->CollectActive(out);
}

}  // namespace eng
