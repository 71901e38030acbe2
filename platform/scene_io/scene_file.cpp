/*
 * Builds game objects from scene and prefab JSON and refuses bad input with a message that names
 * the file and place. Text becomes a document through Loader::ParseKept, then Build recurses
 * through objects, prefabs, components and children while a JsonFieldReader fills each component
 * through its Bind. In that pass references are stored as paths; ResolveRefs binds them once the
 * tree stands, because a path may name an object built later. Refusals travel as LoadError
 * exceptions and become error text at the public functions. An inactive object marked deferred
 * keeps its document and builds its children later with a Loader of its own.
 */
#include "platform/scene_io/scene_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace eng {

namespace {

using Json = nlohmann::json;

/// A refusal: where in which file, and why.
struct LoadError {
    std::string file, place, reason;
    std::string Text() const {
        if (file.empty()) return reason;  // already names its file
        // An empty place drops out together with its colon: "a.json: objects[2].name: reason" with
        // one, "a.json: reason" without.
        return file + ": " + (place.empty() ? "" : place + ": ") + reason;
    }
};

/// Documents parsed before, by their whole text: a scene or prefab read again (a level played
/// again, the next level, a prefab placed at run time) is not parsed again. The oldest go first
/// past a total of kKeptBytes of text.
class KeptDocuments {
public:
    // 8 << 20 is 8,388,608 bytes. The sum covers the texts; the parsed trees held beside them come
    // on top.
    static constexpr size_t kKeptBytes = size_t(8) << 20;

    std::shared_ptr<const Json> Find(const std::string& text) {
        const size_t hash = std::hash<std::string_view>{}(text);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            // The hash is a cheap first test and the full comparison decides, so two texts with
            // equal hashes are not mixed up.
            if (it->hash != hash || it->text != text) continue;
            std::rotate(it, it + 1, kept_.end());  // the latest used goes last
            // After the rotation `it` stands on the entry that followed, so the hit is read from
            // the back: finding A in [A, B, C] leaves [B, C, A].
            return kept_.back().doc;
        }
        return nullptr;
    }
    void Keep(const std::string& text, std::shared_ptr<const Json> doc) {
        // A text above the limit would make the loop below throw out every entry, itself included.
        // Duplicates are not looked for, so Find must come first, as in ParseKept.
        if (text.size() > kKeptBytes) return;
        kept_.push_back({std::hash<std::string_view>{}(text), text, std::move(doc)});
        bytes_ += text.size();
        while (bytes_ > kKeptBytes) {
            bytes_ -= kept_.front().text.size();
            kept_.erase(kept_.begin());
        }
    }
    void Clear() {
        kept_.clear();
        bytes_ = 0;
    }

private:
    struct Entry {
        size_t hash;
        std::string text;
        // Shared, so dropping an entry leaves the document alive for a load or a deferred object
        // that still holds it.
        std::shared_ptr<const Json> doc;
    };
    std::vector<Entry> kept_;
    size_t bytes_ = 0;
};

KeptDocuments& Kept() {
    static KeptDocuments kept;
    return kept;
}

/// A name or key from a file, cut short for a message.
std::string Quote(const std::string& s) { return Excerpt(s, 40); }

/// A value from a file as JSON text, cut short for a message. Strings are cut before they are
/// written out, so a huge one is never copied whole.
std::string Shown(const Json& j) {
    // Should the cut split a UTF-8 character, the replace handler writes U+FFFD where a strict
    // dump would throw in the middle of making an error message.
    if (j.is_string()) return Json(Excerpt(j.get_ref<const std::string&>(), 40)).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (j.is_primitive()) return j.dump();
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return Excerpt(text, 60);
}

/// Refuses arrays and objects nested deeper than the limit before the JSON library sees the text
/// (copies and messages walk the tree recursively). Returns the offset of the first byte too deep.
std::optional<size_t> TooDeep(const std::string& text, int limit) {
    // A depth equal to the limit passes: with limit 2, "[[1]]" is accepted and "[[[1]]]" returns
    // offset 2. The scan is a plain loop, so the depth of the text costs no stack, and brackets
    // inside strings are not counted.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            // Closers without an opener are not judged here; the count may fall below zero and the
            // parser refuses the text.
            --depth;
        }
    }
    return std::nullopt;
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
    // A leading '/' leaves the prefix out. With prefix "Room/Door", "/Player" gives "Player",
    // "Handle" gives "Room/Door/Handle" and "." gives "Room/Door". Steps such as ".." stay in the
    // text and are walked by RefResolver::FindBelow.
    if (!written.empty() && written[0] == '/') return written.substr(1);
    if (prefix.empty()) return written;
    if (written.empty() || written == ".") return prefix;
    return prefix + "/" + written;
}

// Reader and loader use each other, so the reader's methods that touch the loader's members are
// defined after Loader.
struct Loader;

/// Sets fields of one component (or asset, or struct) from a JSON object.
class JsonFieldReader : public FieldVisitor {
public:
    using FieldVisitor::Field;
    /// Reads the fields of the JSON object `fields`; with `single`, `fields` is the one value of a list element.
    JsonFieldReader(Loader& l, const Json& fields, std::string place, std::string prefix, bool single = false)
        : l_(l), fields_(fields), place_(std::move(place)), prefix_(std::move(prefix)), single_(single) {}

    // As in the other overloads, an absent key leaves the field untouched. A component's defaults
    // stand that way, and an override changes just the fields it lists.
    void Field(const char* n, bool& v, const char*) override {
        if (auto* j = Take(n)) v = As<bool>(*j, n, j->is_boolean(), "true or false");
    }
    void Field(const char* n, int& v, const char*) override {
        if (auto* j = Take(n)) {
            std::optional<int> i = WholeNumber(*j);
            if (!i) Fail(n, "expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                                std::to_string(std::numeric_limits<int>::max()) + ", got " + Shown(*j));
            v = *i;
        }
    }
    void Field(const char* n, float& v, const char*) override {
        if (auto* j = Take(n)) v = Number(*j, n);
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
            // Three numbers mean alpha 1, even when the field held another alpha before.
            v = {a[0], a[1], a[2], a.size() > 3 ? a[3] : 1.0f};
        }
    }
    void Field(const char* n, Key& v, const char*) override {
        if (auto* j = Take(n)) {
            std::string s = As<std::string>(*j, n, j->is_string(), "a key name such as \"LeftShift\"");
            auto k = KeyFromName(s);
            if (!k) Fail(n, "unknown key \"" + Quote(s) + "\"");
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
        // Sized once, before the elements are read: refOrigins is keyed by the address of a
        // reference, and growing the list between elements could move those already recorded.
        v.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            JsonFieldReader sub(l_, (*j)[i], FieldPlace(n) + "[" + std::to_string(i) + "]", prefix_, true);
            v.VisitElement(i, "item", sub);
        }
    }
    void Struct(const char* n, StructFieldBase& v) override {
        const Json* j = Take(n);
        if (!j) return;
        if (!j->is_object()) Fail(n, "expected an object of fields");
        JsonFieldReader sub(l_, *j, FieldPlace(n), prefix_);
        v.Visit(sub);
        // The nested reader has its own record of used keys, so a misspelt key inside the struct
        // is caught here; the outer check sees the struct's name alone.
        sub.CheckAllUsed("field");
    }

    /// Refuses keys that no declared field took.
    void CheckAllUsed(const std::string& what) {
        // Call this after Bind, since Take fills `used_` as the fields ask for their keys. A list
        // element has no keys of its own at this level; if it is a struct, Struct checks it.
        if (single_ || !fields_.is_object()) return;
        for (auto it = fields_.begin(); it != fields_.end(); ++it)
            if (!used_.count(it.key()))
                Fail(Quote(it.key()), "unknown " + (what.empty() ? "field" : what) + " '" + Quote(it.key()) + "'");
    }
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const;
    /// The place of a field in messages; a list element is the element itself.
    std::string FieldPlace(const std::string& field) const { return single_ ? place_ : place_ + "." + field; }

    /// The value as an int when it is a whole number in range (written as 3 or 3.0).
    static std::optional<int> WholeNumber(const Json& j) {
        constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        // Unsigned comes first because the library's is_number_integer is also true for unsigned
        // values, and one above the int64 range would be misread below.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            return u <= std::uint64_t(hi) ? std::optional<int>(int(u)) : std::nullopt;
        }
        if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            return i >= lo && i <= hi ? std::optional<int>(int(i)) : std::nullopt;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // The range is tested before the cast, as casting a double that does not fit an int is
            // undefined. 3.0 gives 3, while 2.5 differs from its truncation and is refused.
            if (std::isfinite(d) && d >= lo && d <= hi && d == std::trunc(d)) return int(d);
        }
        return std::nullopt;
    }

private:

    // Finds the value for a field and marks its key as used; null means the file does not set it.
    // In `single` mode the whole value answers to "item", the name that List passes to
    // VisitElement.
    const Json* Take(const char* n) {
        if (single_) return std::string_view(n) == "item" ? &fields_ : nullptr;
        if (!fields_.is_object()) return nullptr;
        auto it = fields_.find(n);
        if (it == fields_.end()) return nullptr;
        used_.insert(n);
        return &*it;
    }
    template <class T> T As(const Json& j, const char* n, bool ok, const char* expected) {
        // Checked before get<T>, which would throw the library's own type error without the file
        // and place.
        if (!ok) Fail(n, std::string("expected ") + expected + ", got " + Shown(j));
        return j.get<T>();
    }
    /// A finite number that fits a float.
    float Number(const Json& j, const char* n) {
        double d = j.is_number() ? j.get<double>() : 0.0;
        // Compared as a double, before narrowing: 1e39 is a valid double but too large for a
        // float, so it is refused. The 0.0 above merely stands in for a non-number, which this
        // test refuses too.
        if (!j.is_number() || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            Fail(n, "expected a number, got " + Shown(j));
        return float(d);
    }
    std::vector<float> Numbers(const Json& j, const char* n, size_t lo, size_t hi) {
        bool ok = j.is_array() && j.size() >= lo && j.size() <= hi;
        if (ok)
            for (auto& e : j) ok = ok && e.is_number();
        // A wrong length or a non-number shows the list; a number that is out of range is refused
        // by Number below, which shows that element. Limits 3 and 4 read "a list of 3 or 4
        // numbers".
        if (!ok) Fail(n, "expected a list of " + std::to_string(lo) + (lo == hi ? "" : " or " + std::to_string(hi)) +
                             " numbers, got " + Shown(j));
        std::vector<float> out;
        for (auto& e : j) out.push_back(Number(e, n));
        return out;
    }
    void SetRef(const Json& j, const char* n, RefBase& v) {
        if (j.is_null()) {
            // Both the binding and the path go. A path left behind by a prefab would be bound
            // again by RefResolver, and an override to null would have no effect.
            v.Reset();
            v.path.clear();
            return;
        }
        v.path = AbsolutePath(prefix_, As<std::string>(j, n, j.is_string(), "an object path or null"));
        RecordOrigin(v, n);
    }
    void RecordOrigin(const RefBase& v, const char* n);
    void SetAsset(const Json& j, const char* n, AssetRefBase& v);

    Loader& l_;
    // Borrowed, not copied: the document must outlive the reader.
    const Json& fields_;
    std::string place_, prefix_;
    bool single_ = false;
    std::set<std::string> used_;
};

// The state of one load. `file`, `origin`, `depth` and `doc` follow the recursion and are put back
// by the method that changed them when it succeeds; the counters and maps keep growing until the
// load ends.
struct Loader {
    const ComponentRegistry& registry;
    AssetLibrary& assets;
    std::string file;  // the file being read, for messages
    // Assets declared in the scene and in its prefabs share this table by name, and a later one
    // replaces an earlier one of the same name. The pointers carry no type, so `sceneAssetKinds`
    // holds the type name that SetAsset compares before handing one out.
    std::map<std::string, std::shared_ptr<void>> sceneAssets;
    std::map<std::string, std::string> sceneAssetKinds;
    int depth = 0;
    int objects = 0, components = 0, bodies = 0;
    // "scene.json: objects[2]: in prefab " while reading a prefab placed there, for messages
    // that are made after the files are read (references).
    std::string origin;
    // Where each reference was written: "file: place" with the chain of prefabs that led there.
    std::unordered_map<const RefBase*, std::string> refOrigins;
    // Prefab files read so far in this load, by path.
    std::map<std::string, std::shared_ptr<const Json>> prefabDocs;
    // The file each component was written in (with the prefabs that placed it), for its load check.
    std::unordered_map<const Component*, std::string> componentOrigins;
    // The scene document being read; deferred objects keep it until they build their children.
    std::shared_ptr<const Json> doc;

    [[noreturn]] void Fail(const std::string& place, const std::string& reason) const {
        throw LoadError{file, place, reason};
    }

    std::shared_ptr<const Json> ParseFile(const std::string& path, size_t cap) {
        std::string text, why;
        if (!ReadRegularFile(path, cap, text, why)) throw LoadError{path, "", why};
        return ParseKept(text, path);
    }
    /// ParseText, or the document of the same text parsed before.
    static std::shared_ptr<const Json> ParseKept(const std::string& text, const std::string& name) {
        if (auto doc = Kept().Find(text)) return doc;
        auto doc = std::make_shared<const Json>(ParseText(text, name));
        Kept().Keep(text, doc);
        return doc;
    }
    static Json ParseText(const std::string& text, const std::string& name) {
        if (auto at = TooDeep(text, SceneLimits::kJsonNesting))
            throw LoadError{name, LineColumn(text, *at),
                            "lists and objects nest deeper than " + std::to_string(SceneLimits::kJsonNesting)};
        // parse_error derives from the library's general exception, so its handler has to stand
        // first or the position would be lost.
        try {
            return Json::parse(text);
        } catch (const Json::parse_error& e) {
            std::string what = e.what();
            auto pos = what.find("parse error");
            // The library counts bytes from 1 and uses 0 for an unknown position, hence the step
            // back to an offset.
            throw LoadError{name, LineColumn(text, e.byte ? e.byte - 1 : 0),
                            "not valid JSON (" + Excerpt(pos == std::string::npos ? what : what.substr(pos), 160) + ")"};
        } catch (const Json::exception& e) {
            // A number too large for a double, and the like.
            std::string what = e.what();
            auto pos = what.find("] ");
            throw LoadError{name, "", "not valid JSON (" + Excerpt(pos == std::string::npos ? what : what.substr(pos + 2), 160) + ")"};
        }
    }

    /// Counts what a load builds and refuses it past the limits.
    void CountObject(const std::string& place) {
        // Objects are counted as they are built, not as they are written, so a short file that
        // places one prefab a thousand times is measured by what it expands to. Exactly kObjects
        // objects still pass.
        if (++objects > SceneLimits::kObjects)
            Fail(place, "the scene expands to more than " + std::to_string(SceneLimits::kObjects) + " objects");
    }
    void CountComponent(const std::string& type, const std::string& place) {
        if (++components > SceneLimits::kComponents)
            Fail(place, "the scene expands to more than " + std::to_string(SceneLimits::kComponents) + " components");
        if (type == "Rigidbody" && ++bodies > SceneLimits::kBodies)
            Fail(place, "the scene expands to more than " + std::to_string(SceneLimits::kBodies) + " rigid bodies");
    }

    // Must run before the objects of the same file are built, because SetAsset looks names up
    // while the fields are read. An asset enters the table after its own fields are bound, so it
    // can use assets listed above it, not below.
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
            for (auto k = a.begin(); k != a.end(); ++k)
                if (k.key() != "name" && k.key() != "type" && k.key() != "fields")
                    Fail(place + "." + Quote(k.key()), "unknown asset key '" + Quote(k.key()) + "'");
            std::string kind = a["type"], name = a["name"];
            if (!assets.CanMake(kind)) Fail(place, "unknown asset type '" + Quote(kind) + "'");
            auto made = assets.Make(kind);
            const Json& fields = FieldsOf(a, place);
            JsonFieldReader r(*this, fields, place + ".fields", "");
            made.bind(r);
            r.CheckAllUsed("field");
            sceneAssets[name] = made.asset;
            sceneAssetKinds[name] = kind;
        }
    }

    /// The "fields" object of an asset, component or override; an empty one when absent.
    const Json& FieldsOf(const Json& owner, const std::string& place) const {
        // Static because the reader keeps a reference to what is returned; a local object would be
        // gone by then.
        static const Json kNone = Json::object();
        auto it = owner.find("fields");
        if (it == owner.end()) return kNone;
        if (!it->is_object()) Fail(place + ".fields", "expected an object of fields, got " + Shown(*it));
        return *it;
    }
    /// A string member, or `fallback` when absent; refused when it is not a string.
    std::string StringOf(const Json& owner, const char* key, const std::string& place, const char* expected,
                         const std::string& fallback = "") const {
        auto it = owner.find(key);
        if (it == owner.end()) return fallback;
        if (!it->is_string()) Fail(place + "." + key, std::string("expected ") + expected + ", got " + Shown(*it));
        return it->get<std::string>();
    }

    std::unique_ptr<GameObject> Build(const Json& j, const std::string& parentPath, const std::string& prefix,
                                      const std::string& place);
    void ApplyObjectProps(GameObject& o, const Json& j, const std::string& place, bool isPrefabInstance);
    void AddComponents(GameObject& o, const Json& list, const std::string& prefix, const std::string& place);
    void ApplyOverrides(GameObject& root, const Json& list, const std::string& prefix, const std::string& place);
    bool Deferred(const Json& j, const GameObject& o, const std::string& place) const;
    void Defer(GameObject& o, const Json& j, const std::string& place);
    std::vector<std::unique_ptr<GameObject>> BuildChildren(const Json& j, const std::string& path,
                                                           const std::string& prefix, const std::string& place);
    std::unique_ptr<GameObject> BuildPrefab(const std::string& prefabName, const Json& instance,
                                            const std::string& parentPath, const std::string& prefix,
                                            const std::string& place);
};

/// Binds every reference of `roots` (built under `mount`, when given: its deferred children).
void ResolveRefs(const Loader& l, const std::vector<std::unique_ptr<GameObject>>& roots,
                 const std::vector<std::unique_ptr<GameObject>>* liveRoots, const GameObject* mount = nullptr);

void JsonFieldReader::Fail(const std::string& field, const std::string& reason) const {
    l_.Fail(FieldPlace(field), reason);
}

void JsonFieldReader::RecordOrigin(const RefBase& v, const char* n) {
    // Keyed by address, which holds until ResolveRefs because components live behind unique_ptr.
    // An override of the same field replaces the entry. A typical text is "scene.json: objects[2]:
    // in prefab door.json: object.components[0] (Hinge).fields.target".
    l_.refOrigins[&v] = l_.origin + l_.file + ": " + FieldPlace(n);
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
        // A declared asset hides a library asset of the same name, and one of the wrong type is
        // refused rather than looked up in the library. SetShared gets an untyped pointer, so this
        // comparison is what keeps the types matched.
        if (l_.sceneAssetKinds[name] != v.AssetType())
            Fail(n, "asset '" + Quote(name) + "' is a " + l_.sceneAssetKinds[name] + ", not a " + v.AssetType());
        v.SetShared(local->second);
    } else {
        std::string why;
        auto a = l_.assets.Load(v.AssetType(), name, why);
        if (!a)
            Fail(n, std::string(v.AssetType()) + " '" + Quote(name) + "' not found" +
                        (why.empty() ? "" : " (" + Excerpt(why, 160) + ")"));
        v.SetShared(a);
    }
    v.name = name;
}

// A key missing from this list is refused before anything reads it, so support for a new object
// key starts here. The readers are spread over ApplyObjectProps, Build, BuildPrefab and Deferred.
const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                           "components", "children", "prefab", "overrides", "deferred"};

// Runs on a new object and again on a finished prefab with the keys of its placement. It starts
// from the object's present values, so absent keys change nothing: a prefab on layer 3 placed with
// just a "position" moves and stays on layer 3.
void Loader::ApplyObjectProps(GameObject& o, const Json& j, const std::string& place, bool isPrefabInstance) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key()))
            Fail(place + "." + Quote(it.key()), "unknown object key '" + Quote(it.key()) + "'");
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
    // Only the pose and identity keys are asked for; the rest of `j` is not read here.
    JsonFieldReader r(*this, j, place, "");
    // CheckAllUsed is not called after this, since it would refuse "components", "children" and
    // the other keys read elsewhere; the loop over kObjectKeys has done that check.
    p.Bind(r);
    // Paths are split at '/', so a name that held one could not be reached by a reference or an
    // override.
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
                Fail(cplace + "." + Quote(it.key()),
                     "unknown component key '" + Quote(it.key()) + "' (fields go under \"fields\")");
        std::string type = c["type"];
        auto comp = registry.Create(type);
        if (!comp) Fail(cplace + ".type", "unknown component '" + Quote(type) + "'");
        CountComponent(type, cplace);
        cplace += " (" + type + ")";
        const Json& fields = FieldsOf(c, cplace);
        JsonFieldReader r(*this, fields, cplace + ".fields", prefix);
        comp->Bind(r);
        r.CheckAllUsed("field of " + type);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(cplace + ".enabled", "expected true or false");
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        // Noted before the move below; the address stays the same when ownership passes to the
        // object.
        componentOrigins[comp.get()] = origin + file;
        o.AddComponent(std::move(comp));
    }
}

// `parentPath` is where the object will hang, while `prefix` is what references written in the
// current file are relative to. On a prefab placement, "components" and "children" add to what the
// prefab brought, and overrides come last so that they can reach all of it.
std::unique_ptr<GameObject> Loader::Build(const Json& j, const std::string& parentPath, const std::string& prefix,
                                          const std::string& place) {
    if (!j.is_object()) Fail(place, "expected an object");
    // This is what ends a prefab that places itself, since each round passes through here. The
    // count is not taken back on a failure, because a LoadError ends the whole load.
    if (++depth > SceneLimits::kObjectNesting)
        Fail(place, "objects nest deeper than " + std::to_string(SceneLimits::kObjectNesting) +
                        " (a prefab that contains itself?)");
    std::unique_ptr<GameObject> o;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) Fail(place + ".prefab", "expected a prefab file name, got " + Shown(j["prefab"]));
        o = BuildPrefab(j["prefab"], j, parentPath, prefix, place);
    } else {
        CountObject(place);
        o = std::make_unique<GameObject>();
        ApplyObjectProps(*o, j, place, false);
    }
    std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
    if (j.contains("components")) AddComponents(*o, j["components"], prefix, place + ".components");
    // Deferred also checks the key, so it is asked for active objects too, whose children are then
    // built at once.
    if (Deferred(j, *o, place))
        Defer(*o, j, place);
    else
        for (auto& child : BuildChildren(j, path, prefix, place)) o->AddChild(std::move(child));
    if (j.contains("overrides")) ApplyOverrides(*o, j["overrides"], prefix, place + ".overrides");
    --depth;
    return o;
}

// True when the children should wait. The key is checked even if the answer is false, so a bad one
// is refused whatever the object's state. A non-empty `origin` means a prefab is being read. With
// a file name on an active object the answer is false and BuildChildren reads that file
// immediately.
bool Loader::Deferred(const Json& j, const GameObject& o, const std::string& place) const {
    auto it = j.find("deferred");
    if (it == j.end()) return false;
    if (!it->is_boolean() && !it->is_string())
        Fail(place + ".deferred", "expected true, false or the file of the children, got " + Shown(*it));
    if (!origin.empty() || j.contains("prefab"))
        Fail(place + ".deferred", "only objects written in a scene file can be deferred, not prefabs or what they hold");
    if (it->is_string()) {
        std::string why;
        if (!AssetLibrary::CheckName(it->get_ref<const std::string&>(), why))
            Fail(place + ".deferred", "children file '" + Quote(it->get<std::string>()) + "': " + why);
        if (j.contains("children"))
            Fail(place + ".children", "an object whose children are in a file of their own lists none here");
        return !o.activeSelf() && doc;
    }
    // An active object needs its children at once.
    return it->get<bool>() && !o.activeSelf() && doc;
}

// Serves both an immediate build and the one Defer puts off. The list comes from "children" in
// `j`, or from the file that "deferred" names.
std::vector<std::unique_ptr<GameObject>> Loader::BuildChildren(const Json& j, const std::string& path,
                                                               const std::string& prefix, const std::string& place) {
    std::vector<std::unique_ptr<GameObject>> built;
    auto it = j.find("deferred");
    if (it == j.end() || !it->is_string()) {
        if (!j.contains("children")) return built;
        const Json& kids = j["children"];
        if (!kids.is_array()) Fail(place + ".children", "expected a list of objects");
        for (size_t i = 0; i < kids.size(); ++i)
            built.push_back(Build(kids[i], path, prefix, place + ".children[" + std::to_string(i) + "]"));
        return built;
    }
    // {"children": [...]} in a file of its own: its places are named in that file, and objects
    // deferred inside it keep that document.
    const std::string childrenFile = assets.PathOf(it->get<std::string>());
    std::shared_ptr<const Json> kept;
    try {
        kept = ParseFile(childrenFile, FileCaps::kScene);
    } catch (const LoadError& e) {
        Fail(place + ".deferred", "children " + e.Text());
    }
    // Messages and nested deferrals go by `file` and `doc`, so both switch before the new document
    // is checked and go back after its children are built. If a child is refused they are not
    // restored, as the load ends there.
    const std::string outerFile = file;
    const std::shared_ptr<const Json> outerDoc = doc;
    file = childrenFile;
    doc = kept;
    const Json& d = *kept;
    if (!d.is_object() || !d.contains("children") || !d["children"].is_array())
        Fail("", "a children file is an object with a list of \"children\"");
    for (auto k = d.begin(); k != d.end(); ++k)
        if (k.key() != "children") Fail(Quote(k.key()), "unknown children file key '" + Quote(k.key()) + "'");
    const Json& kids = d["children"];
    for (size_t i = 0; i < kids.size(); ++i) built.push_back(Build(kids[i], path, prefix, "children[" + std::to_string(i) + "]"));
    file = outerFile;
    doc = outerDoc;
    return built;
}

void Loader::Defer(GameObject& o, const Json& j, const std::string& place) {
    // The scene's own assets are the same objects for the children built later.
    o.DeferChildren([doc = doc, j = &j, place, file = file, depth = depth, registry = &registry,
                     assets = &assets, sceneAssets = sceneAssets, kinds = sceneAssetKinds](GameObject& self) {
        // A fresh loader: nesting carries on from the object's depth, while the counts of objects
        // and components start from zero.
        Loader l{*registry, *assets, file};
        l.doc = doc;
        l.depth = depth;
        l.sceneAssets = sceneAssets;
        l.sceneAssetKinds = kinds;
        // Asked for at build time, so a rename or a move since loading is taken into account.
        const std::string path = self.Path();
        std::vector<std::unique_ptr<GameObject>> built;
        try {
            built = l.BuildChildren(*j, path, "", place);
            ResolveRefs(l, built, nullptr, &self);
        } catch (const LoadError& e) {
            // Children may already stand when a reference fails, so they are dropped whole. The
            // error ends here as a warning because the object is already live and the load that
            // made it has returned.
            built.clear();
            Log::Warn("scene", e.Text() + "; '" + path + "' stays without its children");
        } catch (const std::exception& e) {
            built.clear();
            Log::Warn("scene", file + ": the children of '" + path + "' cannot be built (" + Excerpt(e.what(), 160) +
                                   "); it stays without them");
        }
        return built;
    });
}

// Reads the prefab, builds its "object" as if it were written at the placement, then lays the
// placement's own keys over the result. `file` and `origin` name the prefab meanwhile and are
// restored on both the normal and the failing path.
std::unique_ptr<GameObject> Loader::BuildPrefab(const std::string& prefabName, const Json& instance,
                                                const std::string& parentPath, const std::string& prefix,
                                                const std::string& place) {
    std::string outerFile = file, outerOrigin = origin;
    std::string why;
    if (!AssetLibrary::CheckName(prefabName, why)) Fail(place + ".prefab", "prefab '" + Quote(prefabName) + "': " + why);
    std::string path = assets.PathOf(prefabName);
    std::string name = StringOf(instance, "name", place, "an object name");
    // A prefab placed many times is read and parsed once per load.
    auto cached = prefabDocs.find(path);
    if (cached == prefabDocs.end()) {
        try {
            cached = prefabDocs.emplace(path, ParseFile(path, FileCaps::kPrefab)).first;
        } catch (const LoadError& e) {
            Fail(place + ".prefab", "prefab " + e.Text());
        }
    }
    // Stays valid while nested prefabs are added, because prefabDocs holds the document by shared
    // pointer.
    const Json& doc = *cached->second;
    std::unique_ptr<GameObject> o;
    try {
        // A reference names the first placement and its own file; the prefabs between are elided.
        origin = outerOrigin.empty() ? outerFile + ": " + place + ": in prefab "
                 : outerOrigin.ends_with("... in prefab ") ? outerOrigin
                                                           : outerOrigin + "... in prefab ";
        file = path;
        if (!doc.is_object() || !doc.contains("object")) Fail("", "a prefab file needs an \"object\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "object" && it.key() != "assets")
                Fail(Quote(it.key()), "unknown prefab key '" + Quote(it.key()) + "'");
        ReadAssets(doc);
        const Json& rootJson = doc["object"];
        if (!rootJson.is_object()) Fail("object", "expected an object");
        if (name.empty()) name = StringOf(rootJson, "name", "object", "an object name");
        // Becomes the prefix for references inside the prefab. Placed as "Door2" under "Room", its
        // path "Handle" is stored as "Room/Door2/Handle", so two placements do not share targets.
        std::string instancePath = parentPath.empty() ? name : parentPath + "/" + name;
        o = Build(rootJson, parentPath, instancePath, "object");
    } catch (const LoadError& e) {
        // Restored before Fail below, which puts `file` in front of the message and has to name
        // the file holding the placement.
        file = outerFile;
        origin = outerOrigin;
        // Prefabs within prefabs: the message keeps the first and the innermost, not every step between.
        std::string inner = e.Text();
        // For a failure in c.json, placed by b.json, placed by a.json, "a.json: P: in prefab
        // b.json: Q: in prefab c.json: R" becomes "a.json: P: ... in prefab c.json: R". Repeated
        // at each level, this keeps the message short.
        if (size_t first = inner.find("in prefab "); first != std::string::npos) {
            size_t last = inner.rfind("in prefab ");
            if (last != first) inner = inner.substr(0, first) + "... " + inner.substr(last);
        }
        Fail(place, "in prefab " + inner);
    }
    file = outerFile;
    origin = outerOrigin;
    // The instance's own keys win over the prefab's root; the pose and identity keys are read
    // from the instance in place.
    ApplyObjectProps(*o, instance, place, true);
    (void)prefix;
    return o;
}

// Entries apply in list order, so a later one wins over an earlier one for the same field. Paths
// start at the instance, which is not yet attached to its parent; an empty path or "." means the
// instance itself.
void Loader::ApplyOverrides(GameObject& root, const Json& list, const std::string& prefix, const std::string& place) {
    if (!list.is_array()) Fail(place, "expected a list of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& ov = list[i];
        std::string oplace = place + "[" + std::to_string(i) + "]";
        if (!ov.is_object()) Fail(oplace, "expected an object");
        for (auto it = ov.begin(); it != ov.end(); ++it)
            if (it.key() != "path" && it.key() != "component" && it.key() != "fields" && it.key() != "active" &&
                it.key() != "enabled" && it.key() != "tag" && it.key() != "layer")
                Fail(oplace + "." + Quote(it.key()), "unknown override key '" + Quote(it.key()) + "'");
        std::string rel = StringOf(ov, "path", oplace, "a path inside the prefab");
        GameObject* target = rel.empty() || rel == "." ? &root : root.Find(rel);
        if (!target) Fail(oplace + ".path", "no object '" + Quote(rel) + "' in this prefab");
        if (ov.contains("active")) {
            if (!ov["active"].is_boolean()) Fail(oplace + ".active", "expected true or false");
            target->SetActive(ov["active"].get<bool>());
        }
        if (ov.contains("tag")) {
            if (!ov["tag"].is_string()) Fail(oplace + ".tag", "expected a tag name");
            target->tag = ov["tag"].get<std::string>();
        }
        if (ov.contains("layer")) {
            std::optional<int> l = JsonFieldReader::WholeNumber(ov["layer"]);
            if (!l || *l < 0 || *l > 31) Fail(oplace + ".layer", "expected a layer 0..31, got " + Shown(ov["layer"]));
            target->SetLayer(*l);
        }
        if (!ov.contains("component")) {
            if (ov.contains("fields") || ov.contains("enabled"))
                Fail(oplace, "\"fields\" and \"enabled\" need the \"component\" they belong to");
            continue;
        }
        std::string type = StringOf(ov, "component", oplace, "a component type");
        Component* comp = nullptr;
        // With several components of one type, the first in the object's order is the one
        // overridden.
        for (auto& c : target->components())
            if (type == c->TypeName()) {
                comp = c.get();
                break;
            }
        if (!comp)
            Fail(oplace + ".component", "object '" + target->Path() + "' has no component '" + Quote(type) + "'");
        const Json& fields = FieldsOf(ov, oplace);
        // `prefix` is that of the file containing the override, not of the prefab. In a scene it
        // is empty, so "Player" means the scene's Player, while the same text inside the prefab
        // would mean a child of the instance.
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
    // `mount` is given when deferred children are resolved. It is null for a whole scene or a new
    // prefab, whose roots have no place in a tree yet.
    RefResolver(const std::vector<std::unique_ptr<GameObject>>& roots,
                const std::vector<std::unique_ptr<GameObject>>* liveRoots,
                const std::unordered_map<const RefBase*, std::string>& origins,
                const std::unordered_map<const Component*, std::string>& componentOrigins, std::string file,
                const GameObject* mount)
        : roots_(roots), liveRoots_(liveRoots), origins_(origins), componentOrigins_(componentOrigins),
          file_(std::move(file)), mount_(mount) {
        if (!mount_) return;
        // The closing slash keeps a mount "Room" from claiming paths such as "Room2/Door".
        mountPath_ = mount_->Path() + "/";
        if (mount_->runtime()) liveRoots_ = &mount_->runtime()->Roots();
        top_ = mount_;
        while (top_->parent()) top_ = top_->parent();
    }
    std::string error;
    std::string where;

    void Field(const char* n, RefBase& r, const char*) override {
        // An empty path is an unset reference and is left alone. After the first error the
        // remaining fields are passed over, so that error is the one reported.
        if (r.path.empty() || !error.empty()) return;
        GameObject* o = FindPath(r.path);
        std::string reason;
        if (!o)
            reason = "no object '" + Quote(r.path) + "'";
        else if (!r.BindTo(*o))
            reason = "object '" + Quote(r.path) + "' has no " + r.TargetTypeName();
        if (reason.empty()) return;
        // The file and place the path was written in, through the prefabs that placed it.
        auto at = origins_.find(&r);
        error = at != origins_.end() ? at->second + ": " + reason + " (" + where + ")"
                                     : file_ + ": " + where + ", field '" + n + "': " + reason;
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
            // Runs once this component's references are bound, so the check can rely on them.
            // References of components further on in the walk are still unbound.
            if (std::string why = c->CheckLoaded(); !why.empty()) {
                auto at = componentOrigins_.find(c.get());
                error = (at != componentOrigins_.end() ? at->second : file_) + ": " + where + ": " + why;
            }
        }
        for (auto& ch : o.children()) Walk(*ch);
    }

private:
    // New objects are searched first, then the live scene, or the mount's own tree when it is in
    // no scene. For deferred children the mount's path is cut off: under "House/Cellar",
    // "House/Cellar/Door/Knob" is looked up as "Door/Knob" among the new roots.
    GameObject* FindPath(const std::string& path) {
        // Deferred children are not under their object yet: a path below it starts among them.
        if (!mount_) {
            if (GameObject* o = Match(roots_, path)) return o;
        } else if (path.starts_with(mountPath_)) {
            if (GameObject* o = Match(roots_, path.substr(mountPath_.size()))) return o;
        }
        if (liveRoots_) return Match(*liveRoots_, path);
        if (top_) return Match(top_, path);
        return nullptr;
    }
    /// The object at `path` below the first of `roots` named as its first step that has it.
    static GameObject* Match(const std::vector<std::unique_ptr<GameObject>>& roots, const std::string& path) {
        for (auto& r : roots)
            if (GameObject* o = Match(r.get(), path)) return o;
        return nullptr;
    }
    static GameObject* Match(const GameObject* root, const std::string& path) {
        size_t slash = path.find('/');
        // Without a slash the whole path is compared, and the root itself is the answer.
        // "House/Door/Knob" needs a root named House and then goes on with "Door/Knob".
        if (root->name != std::string_view(path).substr(0, slash)) return nullptr;
        return slash == std::string::npos ? const_cast<GameObject*>(root)
                                          : FindBelow(const_cast<GameObject*>(root), std::string_view(path).substr(slash + 1));
    }
    /// GameObject::Find, building the children of a deferred object the path goes below (as
    /// inactive objects: their creation steps wait for their activation).
    static GameObject* FindBelow(GameObject* cur, std::string_view path) {
        // Takes one step per round and ends with null when a step fails or ".." climbs above a
        // root. From House, "Door/../Lamp" goes to Door, back to House and on to Lamp. Among
        // children of the same name the first is followed, with no return to the others.
        while (!path.empty() && cur) {
            size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                cur = cur->parent();
                continue;
            }
            // Runs the function set by Loader::Defer, with its own loader and resolver. A failure
            // there is a warning, so the search then simply finds no child.
            if (cur->HasDeferredChildren()) cur->BuildDeferred();
            GameObject* next = nullptr;
            for (auto& c : cur->children())
                if (c->name == part) {
                    next = c.get();
                    break;
                }
            cur = next;
        }
        return cur;
    }
    const std::vector<std::unique_ptr<GameObject>>& roots_;
    const std::vector<std::unique_ptr<GameObject>>* liveRoots_;
    const std::unordered_map<const RefBase*, std::string>& origins_;
    const std::unordered_map<const Component*, std::string>& componentOrigins_;
    std::string file_;
    const GameObject* mount_ = nullptr;
    const GameObject* top_ = nullptr;  // the mount's top object, when it is in no scene
    std::string mountPath_;
};

/// Binds every reference; a failure is thrown with the file and place it was written in.
void ResolveRefs(const Loader& l, const std::vector<std::unique_ptr<GameObject>>& roots,
                 const std::vector<std::unique_ptr<GameObject>>* liveRoots, const GameObject* mount) {
    RefResolver r(roots, liveRoots, l.refOrigins, l.componentOrigins, l.file, mount);
    for (auto& root : roots) {
        r.Walk(*root);
        // File and place stay empty because the resolver's text already names them.
        if (!r.error.empty()) throw LoadError{"", "", r.error};
    }
}

Loader MakeLoader(const SceneFileContext& ctx, const std::string& file) {
    // A context without a registry or library falls back to the global one. The loader keeps
    // references, so whatever the context points to must outlive the load and the deferred
    // children made by it.
    return Loader{ctx.registry ? *ctx.registry : ComponentRegistry::Global(),
                  ctx.assets ? *ctx.assets : AssetLibrary::Global(), file};
}

}  // namespace

SceneLoadResult LoadSceneText(const std::string& text, const std::string& fileName, const SceneFileContext& ctx) {
    SceneLoadResult out;
    Loader l = MakeLoader(ctx, fileName);
    try {
        const std::shared_ptr<const Json> kept = Loader::ParseKept(text, fileName);
        // Setting `doc` is what permits deferral; Deferred answers false without a document to
        // keep.
        l.doc = kept;
        const Json& doc = *kept;
        if (!doc.is_object()) l.Fail("", "a scene file is an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "assets" && it.key() != "scene")
                l.Fail(Quote(it.key()), "unknown scene key '" + Quote(it.key()) + "'");
        l.ReadAssets(doc);
        static const Json kNoObjects = Json::array();
        auto found = doc.find("objects");
        // A scene without "objects" is valid and empty, not an error.
        const Json& objs = found == doc.end() ? kNoObjects : *found;
        if (!objs.is_array()) l.Fail("objects", "expected a list of objects");
        for (size_t i = 0; i < objs.size(); ++i)
            out.roots.push_back(l.Build(objs[i], "", "", "objects[" + std::to_string(i) + "]"));
        // Waits for all roots, since an object may refer to one further down the list. No live
        // roots are passed, so a scene file cannot refer to objects outside itself while it loads.
        ResolveRefs(l, out.roots, nullptr);
    } catch (const LoadError& e) {
        out.roots.clear();
        out.error = e.Text();
    } catch (const std::exception& e) {
        // Nothing but LoadError is expected here; whatever else goes wrong still only refuses the file.
        out.roots.clear();
        out.error = fileName + ": cannot be loaded (" + Excerpt(e.what(), 160) + ")";
    }
    return out;
}

// Later loads parse their text again; documents held by deferred objects are unaffected.
void ForgetParsedDocuments() { Kept().Clear(); }

SceneLoadResult LoadSceneFile(const std::string& path, const SceneFileContext& ctx) {
    std::string text, why;
    if (!ReadRegularFile(path, FileCaps::kScene, text, why)) {
        SceneLoadResult r;
        r.error = path + ": " + why;
        return r;
    }
    return LoadSceneText(text, path, ctx);
}

// Returns a pointer that the parent or the runtime owns, or null with `error` set. On failure
// nothing has been added to the scene, because the object is attached after its references are
// bound.
GameObject* InstantiatePrefab(Runtime& rt, const std::string& prefabPath, GameObject* parent, Vec3 position,
                              Quat rotation, std::string& error, const SceneFileContext& ctx) {
    Loader l = MakeLoader(ctx, "(instantiate)");
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        // Wrapped as a placement with no other keys, so it passes through the same checks and
        // limits as a prefab written in a scene.
        Json inst = Json::object({{"prefab", prefabPath}});
        // Paths inside resolve against the new object first, then the live scene.
        built.push_back(l.Build(inst, "", "", "prefab"));
        ResolveRefs(l, built, &rt.Roots());
    } catch (const LoadError& e) {
        error = e.Text();
        return nullptr;
    } catch (const std::exception& e) {
        error = prefabPath + ": cannot be loaded (" + Excerpt(e.what(), 160) + ")";
        return nullptr;
    }
    auto obj = std::move(built.front());
    // The given position and rotation replace those of the prefab's root; its scale is kept.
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

// Registers each ".json" file under its name without the extension, so "cellar.json" becomes scene
// "cellar". Nothing is parsed here: a broken file is counted as well and is refused when its scene
// is loaded.
int RegisterSceneFiles(Runtime& rt, const std::string& scenesDir, const SceneFileContext& ctx) {
    namespace fs = std::filesystem;
    int n = 0;
    std::error_code ec;
    // If the folder cannot be opened, `ec` is set and the loop has nothing to visit, which leads
    // to the warning below and a count of 0.
    for (auto& entry : fs::directory_iterator(scenesDir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string path = entry.path().string();
        // The loader holds copies of the path and the context, as it runs after this function has
        // returned. The file is read anew at each load, so edits made meanwhile are picked up; on
        // failure `roots` is left as it was.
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
