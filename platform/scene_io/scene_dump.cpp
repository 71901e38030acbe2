/*
 * Turns live game objects into JSON text by letting each component describe itself. ObjectJson
 * records an object's own properties, hands a JsonFieldWriter to the Bind of each component, which
 * files the visited fields under their names, and then recurses into the children. Lists and
 * structs get nested writers that fill an object of their own before it joins the outer one.
 * DumpScene adds the scene name, time and frame around the runtime's roots, and WriteSceneDump
 * puts that text in a file.
 */
#include "platform/scene_io/scene_dump.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/core.h"

namespace eng {

namespace {

using nlohmann::json;

/// A number as JSON keeps it: NaN and infinities (which JSON has no words for) become strings.
json Number(float v) {
    if (std::isfinite(v)) return v;
    return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
}
json Vec(Vec2 v) { return json::array({Number(v.x), Number(v.y)}); }
json Vec(Vec3 v) { return json::array({Number(v.x), Number(v.y), Number(v.z)}); }

/// Writes each field of a component under its own name, as it is now.
class JsonFieldWriter : public FieldVisitor {
public:
    explicit JsonFieldWriter(json& out) : out_(out) {}
    using FieldVisitor::Field;
    void Field(const char* n, bool& v, const char*) override { out_[n] = v; }
    void Field(const char* n, int& v, const char*) override { out_[n] = v; }
    void Field(const char* n, float& v, const char*) override { out_[n] = Number(v); }
    void Field(const char* n, std::string& v, const char*) override { out_[n] = v; }
    void Field(const char* n, Vec2& v, const char*) override { out_[n] = Vec(v); }
    void Field(const char* n, Vec3& v, const char*) override { out_[n] = Vec(v); }
    // Rotations are written as three Euler angles, the form a scene file gives them in, not as
    // four quaternion parts.
    void Field(const char* n, Quat& v, const char*) override { out_[n] = Vec(EulerAngles(v)); }
    void Field(const char* n, Color& v, const char*) override {
        out_[n] = json::array({Number(v.r), Number(v.g), Number(v.b), Number(v.a)});
    }
    void Field(const char* n, Key& v, const char*) override { out_[n] = KeyName(v); }
    void Field(const char* n, RefBase& v, const char*) override {
        // With neither a path nor a live object the reference is null. One whose object is gone
        // keeps its path, as {"path": "A/B", "alive": false}, so a broken link differs from an
        // unset one.
        out_[n] = v.path.empty() && !v.IsAlive() ? json(nullptr) : json{{"path", v.path}, {"alive", v.IsAlive()}};
    }
    void Field(const char* n, AssetRefBase& v, const char*) override {
        out_[n] = v.name.empty() && !v.HasAsset() ? json(nullptr) : json{{"asset", v.name}, {"loaded", v.HasAsset()}};
    }
    void List(const char* n, ListFieldBase& v) override {
        json items = json::array();
        for (size_t i = 0; i < v.Size(); ++i) {
            json holder = json::object();
            // An element can only write under a name, so it gets a throwaway object and the fixed
            // name "item". The wrapper is then taken off: the int 7 arrives as {"item": 7} and is
            // listed as 7.
            JsonFieldWriter element(holder);
            v.VisitElement(i, "item", element);
            items.push_back(holder.contains("item") ? holder["item"] : holder);
        }
        out_[n] = std::move(items);
    }
    void Struct(const char* n, StructFieldBase& v) override {
        json fields = json::object();
        JsonFieldWriter inner(fields);
        v.Visit(inner);
        out_[n] = std::move(fields);
    }

private:
    json& out_;
};

json ObjectJson(GameObject& g, bool withChildren = true) {
    Transform& t = g.transform();
    json o{{"name", g.name},
           {"path", g.Path()},
           {"activeSelf", g.activeSelf()},
           {"activeInHierarchy", g.activeInHierarchy()},
           {"tag", g.tag},
           {"layer", g.layer()},
           {"position", Vec(t.position())},
           {"rotation", Vec(t.eulerAngles())},
           {"localPosition", Vec(t.localPosition())}};
    json components = json::array();
    for (const auto& c : g.components()) {
        json fields = json::object();
        JsonFieldWriter writer(fields);
        c->Bind(writer);
        components.push_back({{"type", c->TypeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
    }
    o["components"] = std::move(components);
    // Here the "children" key is left out altogether, while an object that has no children gets an
    // empty list.
    if (!withChildren) return o;
    json children = json::array();
    for (const auto& child : g.children()) children.push_back(ObjectJson(*child));
    o["children"] = std::move(children);
    return o;
}

}  // namespace

std::string DumpObject(GameObject& object, bool withChildren) {
    return ObjectJson(object, withChildren).dump(1, ' ', false, json::error_handler_t::replace);
}

std::string DumpScene(Runtime& rt) {
    json objects = json::array();
    for (const auto& root : rt.Roots()) objects.push_back(ObjectJson(*root));
    json scene{{"scene", rt.ActiveSceneName()},
               {"time", rt.time().time},
               {"frame", rt.time().frameCount},
               {"objects", std::move(objects)}};
    // Invalid UTF-8 in a text must not stop the dump: such bytes are written as U+FFFD.
    return scene.dump(1, ' ', false, json::error_handler_t::replace);
}

bool WriteSceneDump(Runtime& rt, const std::string& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open '" + file + "' for writing";
        return false;
    }
    out << DumpScene(rt) << '\n';
    // Flushed before the test below, because an error that shows up when the destructor flushes
    // would come after true was returned.
    out.flush();
    if (!out) {
        error = "cannot write '" + file + "' (disk full?)";
        return false;
    }
    return true;
}

}  // namespace eng
