#include "platform/scene_io/scene_file.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace eng {

namespace {

using Json = nlohmann::json;

/// A refusal: where in which file, and why.
struct LoadError {
    std::string file, place, reason;
    std::string Text() const { return file + ": " + (place.empty() ? "" : place + ": ") + reason; }
};

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream f(path, std::ios::binary);
    ok = bool(f);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Line and column of a byte offset, for parse errors.
std::string LineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

/// Joins a path written in a file with the prefix of that file (a prefab's instance path).
std::string AbsolutePath(const std::string& prefix, const std::string& written) {
    if (!written.empty() && written[0] == '/') return written.substr(1);
    if (prefix.empty()) return written;
    if (written.empty() || written == ".") return prefix;
    return prefix + "/" + written;
}

struct Loader;

/// Sets fields of one component (or asset, or struct) from a JSON object.
class JsonFieldReader : public FieldVisitor {
public:
    using FieldVisitor::Field;
    JsonFieldReader(Loader& l, const Json& fields, std::string place, std::string prefix)
        : l_(l), fields_(fields), place_(std::move(place)), prefix_(std::move(prefix)) {}

    void Field(const char* n, bool& v, const char*) override {
        if (auto* j = Take(n)) v = As<bool>(*j, n, j->is_boolean(), "true or false");
    }
    void Field(const char* n, int& v, const char*) override {
        if (auto* j = Take(n)) {
            if (j->is_number_float() && double(j->get<double>()) == double(int64_t(j->get<double>())))
                v = int(j->get<double>());
            else
                v = As<int>(*j, n, j->is_number_integer(), "a whole number");
        }
    }
    void Field(const char* n, float& v, const char*) override {
        if (auto* j = Take(n)) v = As<float>(*j, n, j->is_number(), "a number");
    }
    void Field(const char* n, std::string& v, const char*) override {
        if (auto* j = Take(n)) v = As<std::string>(*j, n, j->is_string(), "a string");
    }
    void Field(const char* n, Vec2& v, const char*) override {
        if (auto* j = Take(n)) {
            auto a = Numbers(*j, n, 2, 2);
            v = {a[0], a[1]};
        }
    }
    void Field(const char* n, Vec3& v, const char*) override {
        if (auto* j = Take(n)) {
            auto a = Numbers(*j, n, 3, 3);
            v = {a[0], a[1], a[2]};
        }
    }
    void Field(const char* n, Quat& v, const char*) override {
        if (auto* j = Take(n)) {
            auto a = Numbers(*j, n, 3, 3);
            v = Euler(a[0], a[1], a[2]);
        }
    }
    void Field(const char* n, Color& v, const char*) override {
        if (auto* j = Take(n)) {
            auto a = Numbers(*j, n, 3, 4);
            v = {a[0], a[1], a[2], a.size() > 3 ? a[3] : 1.0f};
        }
    }
    void Field(const char* n, Key& v, const char*) override {
        if (auto* j = Take(n)) {
            std::string s = As<std::string>(*j, n, j->is_string(), "a key name such as \"LeftShift\"");
            auto k = KeyFromName(s);
            if (!k) Fail(n, "unknown key \"" + s + "\"");
            v = *k;
        }
    }
    void Field(const char* n, RefBase& v, const char*) override {
        if (auto* j = Take(n)) SetRef(*j, n, v);
    }
    void Field(const char* n, AssetRefBase& v, const char*) override {
        if (auto* j = Take(n)) SetAsset(*j, n, v);
    }
    void List(const char* n, ListFieldBase& v) override {
        const Json* j = Take(n);
        if (!j) return;
        if (!j->is_array()) Fail(n, "expected a list");
        v.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            Json wrapper = Json::object({{"item", (*j)[i]}});
            JsonFieldReader sub(l_, wrapper, place_ + "." + n + "[" + std::to_string(i) + "]", prefix_);
            sub.element_ = true;
            v.VisitElement(i, "item", sub);
            sub.CheckAllUsed("");
        }
    }
    void Struct(const char* n, StructFieldBase& v) override {
        const Json* j = Take(n);
        if (!j) return;
        if (!j->is_object()) Fail(n, "expected an object of fields");
        JsonFieldReader sub(l_, *j, At(n), prefix_);
        v.Visit(sub);
        sub.CheckAllUsed("field");
    }

    /// Refuses keys that no declared field took.
    void CheckAllUsed(const std::string& what) {
        for (auto it = fields_.begin(); it != fields_.end(); ++it)
            if (!used_.count(it.key())) Fail(it.key(), "unknown " + (what.empty() ? "field" : what) + " '" + it.key() + "'");
    }
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const;

private:
    // The place of a field; a list element is its own place ("clips[0]", not "clips[0].item").
    std::string At(const std::string& field) const { return element_ && field == "item" ? place_ : place_ + "." + field; }
    bool element_ = false;

    const Json* Take(const char* n) {
        auto it = fields_.find(n);
        if (it == fields_.end()) return nullptr;
        used_.insert(n);
        return &*it;
    }
    template <class T> T As(const Json& j, const char* n, bool ok, const char* expected) {
        if (!ok) Fail(n, std::string("expected ") + expected + ", got " + j.dump());
        return j.get<T>();
    }
    std::vector<float> Numbers(const Json& j, const char* n, size_t lo, size_t hi) {
        bool ok = j.is_array() && j.size() >= lo && j.size() <= hi;
        if (ok)
            for (auto& e : j) ok = ok && e.is_number();
        if (!ok) Fail(n, "expected a list of " + std::to_string(lo) + (lo == hi ? "" : " or " + std::to_string(hi)) +
                             " numbers, got " + j.dump());
        std::vector<float> out;
        for (auto& e : j) out.push_back(e.get<float>());
        return out;
    }
    void SetRef(const Json& j, const char* n, RefBase& v) {
        if (j.is_null()) {
            v.Reset();
            v.path.clear();
            return;
        }
        v.path = AbsolutePath(prefix_, As<std::string>(j, n, j.is_string(), "an object path or null"));
    }
    void SetAsset(const Json& j, const char* n, AssetRefBase& v);

    Loader& l_;
    const Json& fields_;
    std::string place_, prefix_;
    std::set<std::string> used_;
};

struct Loader {
    const ComponentRegistry& registry;
    AssetLibrary& assets;
    std::string file;  // the file being read, for messages
    std::map<std::string, std::shared_ptr<void>> sceneAssets;
    std::map<std::string, std::string> sceneAssetKinds;
    int depth = 0;

    [[noreturn]] void Fail(const std::string& place, const std::string& reason) const {
        throw LoadError{file, place, reason};
    }

    Json ParseFile(const std::string& path) {
        bool ok = false;
        std::string text = ReadFile(path, ok);
        if (!ok) throw LoadError{path, "", "cannot be read"};
        return ParseText(text, path);
    }
    static Json ParseText(const std::string& text, const std::string& name) {
        try {
            return Json::parse(text);
        } catch (const Json::parse_error& e) {
            std::string what = e.what();
            auto pos = what.find("parse error");
            throw LoadError{name, LineColumn(text, e.byte ? e.byte - 1 : 0),
                            "not valid JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")"};
        }
    }

    void ReadAssets(const Json& doc) {
        auto it = doc.find("assets");
        if (it == doc.end()) return;
        if (!it->is_array()) Fail("assets", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& a = (*it)[i];
            std::string place = "assets[" + std::to_string(i) + "]";
            if (!a.is_object() || !a.contains("name") || !a.contains("type") || !a["name"].is_string() ||
                !a["type"].is_string())
                Fail(place, "an asset needs a \"name\" and a \"type\"");
            std::string kind = a["type"], name = a["name"];
            if (!assets.CanMake(kind)) Fail(place, "unknown asset type '" + kind + "'");
            auto made = assets.Make(kind);
            Json fields = a.value("fields", Json::object());
            JsonFieldReader r(*this, fields, place + ".fields", "");
            made.bind(r);
            r.CheckAllUsed("field");
            sceneAssets[name] = made.asset;
            sceneAssetKinds[name] = kind;
        }
    }

    std::unique_ptr<GameObject> Build(const Json& j, const std::string& parentPath, const std::string& prefix,
                                      const std::string& place);
    void ApplyObjectProps(GameObject& o, const Json& j, const std::string& place, bool isPrefabInstance);
    void AddComponents(GameObject& o, const Json& list, const std::string& prefix, const std::string& place);
    void ApplyOverrides(GameObject& root, const Json& list, const std::string& prefix, const std::string& place);
    std::unique_ptr<GameObject> BuildPrefab(const std::string& prefabName, const Json& instance,
                                            const std::string& parentPath, const std::string& prefix,
                                            const std::string& place);
};

void JsonFieldReader::Fail(const std::string& field, const std::string& reason) const {
    l_.Fail(At(field), reason);
}

void JsonFieldReader::SetAsset(const Json& j, const char* n, AssetRefBase& v) {
    if (j.is_null()) {
        v.SetShared(nullptr);
        v.name.clear();
        return;
    }
    std::string name = As<std::string>(j, n, j.is_string(), "an asset name or null");
    auto local = l_.sceneAssets.find(name);
    if (local != l_.sceneAssets.end()) {
        if (l_.sceneAssetKinds[name] != v.AssetType())
            Fail(n, "asset '" + name + "' is a " + l_.sceneAssetKinds[name] + ", not a " + v.AssetType());
        v.SetShared(local->second);
    } else {
        std::string why;
        auto a = l_.assets.Load(v.AssetType(), name, why);
        if (!a) Fail(n, std::string(v.AssetType()) + " '" + name + "' not found" + (why.empty() ? "" : " (" + why + ")"));
        v.SetShared(a);
    }
    v.name = name;
}

const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                           "components", "children", "prefab", "overrides"};

void Loader::ApplyObjectProps(GameObject& o, const Json& j, const std::string& place, bool isPrefabInstance) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) Fail(place + "." + it.key(), "unknown object key '" + it.key() + "'");
    if (!isPrefabInstance && j.contains("overrides")) Fail(place + ".overrides", "overrides belong to prefab instances");
    struct Props {
        std::string name, tag;
        int layer = 0;
        bool active = true;
        Vec3 position{0}, scale{1};
        Quat rotation = QuatIdentity();
        void Bind(FieldVisitor& f) {
            ENG_FIELD(f, name);
            ENG_FIELD(f, tag);
            ENG_FIELD(f, layer);
            ENG_FIELD(f, active);
            ENG_FIELD(f, position);
            ENG_FIELD(f, rotation);
            ENG_FIELD(f, scale);
        }
    } p;
    p.name = o.name;
    p.tag = o.tag;
    p.layer = o.layer();
    p.active = o.activeSelf();
    p.position = o.transform().localPosition();
    p.rotation = o.transform().localRotation();
    p.scale = o.transform().localScale();
    Json props = Json::object();
    for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (j.contains(k)) props[k] = j[k];
    JsonFieldReader r(*this, props, place, "");
    p.Bind(r);
    if (p.name.empty() || p.name.find('/') != std::string::npos)
        Fail(place + ".name", "an object name must be non-empty and have no '/'");
    if (p.layer < 0 || p.layer > 31) Fail(place + ".layer", "layer " + std::to_string(p.layer) + " is outside 0..31");
    o.name = p.name;
    o.tag = p.tag;
    o.SetLayer(p.layer);
    o.SetActive(p.active);
    o.transform().SetLocalPosition(p.position);
    o.transform().SetLocalRotation(p.rotation);
    o.transform().SetLocalScale(p.scale);
}

void Loader::AddComponents(GameObject& o, const Json& list, const std::string& prefix, const std::string& place) {
    if (!list.is_array()) Fail(place, "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string cplace = place + "[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(cplace, "a component needs a \"type\"");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fail(cplace + "." + it.key(), "unknown component key '" + it.key() + "' (fields go under \"fields\")");
        std::string type = c["type"];
        auto comp = registry.Create(type);
        if (!comp) Fail(cplace + ".type", "unknown component '" + type + "'");
        cplace += " (" + type + ")";
        Json fields = c.value("fields", Json::object());
        if (!fields.is_object()) Fail(cplace + ".fields", "expected an object of fields");
        JsonFieldReader r(*this, fields, cplace + ".fields", prefix);
        comp->Bind(r);
        r.CheckAllUsed("field of " + type);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(cplace + ".enabled", "expected true or false");
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        o.AddComponent(std::move(comp));
    }
}

std::unique_ptr<GameObject> Loader::Build(const Json& j, const std::string& parentPath, const std::string& prefix,
                                          const std::string& place) {
    if (!j.is_object()) Fail(place, "expected an object");
    if (++depth > 16) Fail(place, "objects nest too deep (a prefab that contains itself?)");
    std::unique_ptr<GameObject> o;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) Fail(place + ".prefab", "expected a prefab file name");
        o = BuildPrefab(j["prefab"], j, parentPath, prefix, place);
    } else {
        o = std::make_unique<GameObject>();
        ApplyObjectProps(*o, j, place, false);
    }
    std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
    if (j.contains("components")) AddComponents(*o, j["components"], prefix, place + ".components");
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) Fail(place + ".children", "expected a list of objects");
        for (size_t i = 0; i < kids.size(); ++i)
            o->AddChild(Build(kids[i], path, prefix, place + ".children[" + std::to_string(i) + "]"));
    }
    if (j.contains("overrides")) ApplyOverrides(*o, j["overrides"], prefix, place + ".overrides");
    --depth;
    return o;
}

std::unique_ptr<GameObject> Loader::BuildPrefab(const std::string& prefabName, const Json& instance,
                                                const std::string& parentPath, const std::string& prefix,
                                                const std::string& place) {
    std::string outerFile = file;
    std::string path = assets.PathOf(prefabName);
    Json doc;
    try {
        doc = ParseFile(path);
    } catch (const LoadError& e) {
        Fail(place + ".prefab", "prefab " + e.Text());
    }
    file = path;
    if (!doc.is_object() || !doc.contains("object")) Fail("", "a prefab file needs an \"object\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "object" && it.key() != "assets") Fail(it.key(), "unknown prefab key '" + it.key() + "'");
    ReadAssets(doc);
    const Json& rootJson = doc["object"];
    std::string name = instance.value("name", rootJson.is_object() ? rootJson.value("name", std::string()) : "");
    std::string instancePath = parentPath.empty() ? name : parentPath + "/" + name;
    std::unique_ptr<GameObject> o;
    try {
        o = Build(rootJson, parentPath, instancePath, "object");
    } catch (const LoadError& e) {
        file = outerFile;
        Fail(place, "in prefab " + e.Text());
    }
    file = outerFile;
    // The instance's own keys win over the prefab's root.
    Json own = Json::object();
    for (auto it = instance.begin(); it != instance.end(); ++it)
        if (it.key() != "prefab" && it.key() != "components" && it.key() != "children" && it.key() != "overrides")
            own[it.key()] = it.value();
    ApplyObjectProps(*o, own, place, true);
    (void)prefix;
    return o;
}

void Loader::ApplyOverrides(GameObject& root, const Json& list, const std::string& prefix, const std::string& place) {
    if (!list.is_array()) Fail(place, "expected a list of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& ov = list[i];
        std::string oplace = place + "[" + std::to_string(i) + "]";
        if (!ov.is_object()) Fail(oplace, "expected an object");
        for (auto it = ov.begin(); it != ov.end(); ++it)
            if (it.key() != "path" && it.key() != "component" && it.key() != "fields" && it.key() != "active" &&
                it.key() != "enabled" && it.key() != "tag" && it.key() != "layer")
                Fail(oplace + "." + it.key(), "unknown override key '" + it.key() + "'");
        std::string rel = ov.value("path", std::string());
        GameObject* target = rel.empty() || rel == "." ? &root : root.Find(rel);
        if (!target) Fail(oplace + ".path", "no object '" + rel + "' in this prefab");
        if (ov.contains("active")) {
            if (!ov["active"].is_boolean()) Fail(oplace + ".active", "expected true or false");
            target->SetActive(ov["active"].get<bool>());
        }
        if (ov.contains("tag")) {
            if (!ov["tag"].is_string()) Fail(oplace + ".tag", "expected a tag name");
            target->tag = ov["tag"].get<std::string>();
        }
        if (ov.contains("layer")) {
            const Json& l = ov["layer"];
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
                Fail(oplace + ".layer", "expected a layer 0..31, got " + l.dump());
            target->SetLayer(l.get<int>());
        }
        if (!ov.contains("component")) {
            if (ov.contains("fields") || ov.contains("enabled"))
                Fail(oplace, "\"fields\" and \"enabled\" need the \"component\" they belong to");
            continue;
        }
        std::string type = ov["component"].is_string() ? ov["component"].get<std::string>() : "";
        Component* comp = nullptr;
        for (auto& c : target->components())
            if (type == c->TypeName()) {
                comp = c.get();
                break;
            }
        if (!comp) Fail(oplace + ".component", "object '" + target->Path() + "' has no component '" + type + "'");
        Json fields = ov.value("fields", Json::object());
        JsonFieldReader r(*this, fields, oplace + ".fields", prefix);
        comp->Bind(r);
        r.CheckAllUsed("field of " + type);
        if (ov.contains("enabled")) {
            if (!ov["enabled"].is_boolean()) Fail(oplace + ".enabled", "expected true or false");
            comp->SetEnabled(ov["enabled"].get<bool>());
        }
    }
}

/// Points every reference that has a path at its object, once all objects exist.
class RefResolver : public NullFieldVisitor {
public:
    using NullFieldVisitor::Field;
    RefResolver(const std::vector<std::unique_ptr<GameObject>>& roots,
                const std::vector<std::unique_ptr<GameObject>>* liveRoots)
        : roots_(roots), liveRoots_(liveRoots) {}
    std::string error;
    std::string where;

    void Field(const char* n, RefBase& r, const char*) override {
        if (r.path.empty() || !error.empty()) return;
        GameObject* o = FindPath(r.path);
        if (!o)
            error = where + ", field '" + n + "': no object '" + r.path + "'";
        else if (!r.BindTo(*o))
            error = where + ", field '" + n + "': object '" + r.path + "' has no " + r.TargetTypeName();
    }
    void List(const char*, ListFieldBase& l) override {
        for (size_t i = 0; i < l.Size(); ++i) l.VisitElement(i, "item", *this);
    }
    void Struct(const char*, StructFieldBase& s) override { s.Visit(*this); }

    void Walk(GameObject& o) {
        for (auto& c : o.components()) {
            where = "object '" + o.Path() + "', component " + c->TypeName();
            c->Bind(*this);
            if (!error.empty()) return;
            if (std::string why = c->CheckLoaded(); !why.empty()) error = where + ": " + why;
        }
        for (auto& ch : o.children()) Walk(*ch);
    }

private:
    GameObject* FindPath(const std::string& path) {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        auto match = [&](GameObject& r) -> GameObject* {
            if (r.name != first) return nullptr;
            return slash == std::string::npos ? &r : r.Find(path.substr(slash + 1));
        };
        for (auto& r : roots_)
            if (GameObject* o = match(*r)) return o;
        if (liveRoots_)
            for (auto& r : *liveRoots_)
                if (GameObject* o = match(*r)) return o;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& roots_;
    const std::vector<std::unique_ptr<GameObject>>* liveRoots_;
};

std::string ResolveRefs(const std::vector<std::unique_ptr<GameObject>>& roots,
                        const std::vector<std::unique_ptr<GameObject>>* liveRoots) {
    RefResolver r(roots, liveRoots);
    for (auto& root : roots) {
        r.Walk(*root);
        if (!r.error.empty()) break;
    }
    return r.error;
}

Loader MakeLoader(const SceneFileContext& ctx, const std::string& file) {
    return Loader{ctx.registry ? *ctx.registry : ComponentRegistry::Global(),
                  ctx.assets ? *ctx.assets : AssetLibrary::Global(), file, {}, {}, 0};
}

}  // namespace

SceneLoadResult LoadSceneText(const std::string& text, const std::string& fileName, const SceneFileContext& ctx) {
    SceneLoadResult out;
    Loader l = MakeLoader(ctx, fileName);
    try {
        Json doc = Loader::ParseText(text, fileName);
        if (!doc.is_object()) l.Fail("", "a scene file is an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "assets" && it.key() != "scene")
                l.Fail(it.key(), "unknown scene key '" + it.key() + "'");
        l.ReadAssets(doc);
        const Json& objs = doc.value("objects", Json::array());
        if (!objs.is_array()) l.Fail("objects", "expected a list of objects");
        for (size_t i = 0; i < objs.size(); ++i)
            out.roots.push_back(l.Build(objs[i], "", "", "objects[" + std::to_string(i) + "]"));
        if (std::string why = ResolveRefs(out.roots, nullptr); !why.empty()) l.Fail("", why);
    } catch (const LoadError& e) {
        out.roots.clear();
        out.error = e.Text();
    }
    return out;
}

SceneLoadResult LoadSceneFile(const std::string& path, const SceneFileContext& ctx) {
    bool ok = false;
    std::string text = ReadFile(path, ok);
    if (!ok) {
        SceneLoadResult r;
        r.error = path + ": cannot be read";
        return r;
    }
    return LoadSceneText(text, path, ctx);
}

GameObject* InstantiatePrefab(Runtime& rt, const std::string& prefabPath, GameObject* parent, Vec3 position,
                              Quat rotation, std::string& error, const SceneFileContext& ctx) {
    Loader l = MakeLoader(ctx, "(instantiate)");
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        Json inst = Json::object({{"prefab", prefabPath}});
        // Paths inside resolve against the new object first, then the live scene.
        built.push_back(l.Build(inst, "", "", "prefab"));
        if (std::string why = ResolveRefs(built, &rt.Roots()); !why.empty()) l.Fail("", why);
    } catch (const LoadError& e) {
        error = e.Text();
        return nullptr;
    }
    auto obj = std::move(built.front());
    obj->transform().SetLocalPosition(position);
    obj->transform().SetLocalRotation(rotation);
    GameObject* raw = obj.get();
    if (parent) {
        parent->AddChild(std::move(obj));
    } else {
        std::vector<std::unique_ptr<GameObject>> one;
        one.push_back(std::move(obj));
        rt.AddRoots(std::move(one));
    }
    return raw;
}

int RegisterSceneFiles(Runtime& rt, const std::string& scenesDir, const SceneFileContext& ctx) {
    namespace fs = std::filesystem;
    int n = 0;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(scenesDir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = entry.path().string();
        rt.RegisterScene(entry.path().stem().string(),
                         [path, ctx](Runtime&, std::vector<std::unique_ptr<GameObject>>& roots, std::string& error) {
                             SceneLoadResult r = LoadSceneFile(path, ctx);
                             if (!r.ok()) {
                                 error = r.error;
                                 return false;
                             }
                             roots = std::move(r.roots);
                             return true;
                         });
        ++n;
    }
    if (ec) Log::Warn("scene", "cannot list scenes in '" + scenesDir + "': " + ec.message());
    return n;
}

}  // namespace eng
