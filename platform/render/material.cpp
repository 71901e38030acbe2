/*
 * Keeps a material's values under property names. The colour and texture accessors test a few
 * fixed names first, which live in fields, and then scan the list for that type, so a setter and
 * its getter must route a name alike. Float names have no fixed cases: smoothness and metallic are
 * reached as fields only. Setters overwrite an entry or append one, so they add no duplicates,
 * while Bind hands the same lists to the visitor directly.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace eng {

namespace {
// Templated on the list so that a const list yields a const pointer. The first match wins; the
// pointer goes stale once its list grows.
template <class V>
auto* FindProp(V& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

void Material::SetColor(const std::string& prop, Color c) {
    if (prop == "_Color") {
        color = c;
    } else if (prop == "_EmissionColor") {
        emissionColor = c;
    } else if (auto* p = FindProp(colors, prop)) {
        p->value = c;
    } else {
        colors.push_back({prop, c});
    }
}

Color Material::GetColor(const std::string& prop) const {
    if (prop == "_Color") return color;
    if (prop == "_EmissionColor") return emissionColor;
    if (auto* p = FindProp(colors, prop)) return p->value;
    return Colors::Black;
}

void Material::SetFloat(const std::string& prop, float v) {
    if (auto* p = FindProp(floats, prop))
        p->value = v;
    else
        floats.push_back({prop, v});
}

// A stored zero and an unknown name look the same here; HasProperty tells them apart.
float Material::GetFloat(const std::string& prop) const {
    auto* p = FindProp(floats, prop);
    return p ? p->value : 0.0f;
}

void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture> t) {
    if (prop == "_MainTex") {
        mainTexture = AssetRef<Texture>(std::move(t));
    } else if (prop == "_EmissionMap") {
        emissionMap = AssetRef<Texture>(std::move(t));
    } else if (auto* p = FindProp(textures, prop)) {
        // A null texture keeps its entry, so HasProperty still reports the name.
        p->value = AssetRef<Texture>(std::move(t));
    } else {
        textures.push_back({prop, AssetRef<Texture>(std::move(t))});
    }
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
    if (prop == "_MainTex") return mainTexture.shared();
    if (prop == "_EmissionMap") return emissionMap.shared();
    auto* p = FindProp(textures, prop);
    return p ? p->value.shared() : nullptr;
}

// The four fixed names count as present even when no texture is set for them.
bool Material::HasProperty(const std::string& prop) const {
    static const char* kBuiltIn[] = {"_Color", "_EmissionColor", "_MainTex", "_EmissionMap"};
    for (const char* b : kBuiltIn)
        if (prop == b) return true;
    return FindProp(floats, prop) || FindProp(colors, prop) || FindProp(textures, prop);
}

void Material::EnableKeyword(const std::string& k) {
    if (!IsKeywordEnabled(k)) keywords.push_back(k);
}

// Removes every equal entry, so duplicates that came in through Bind go too; an absent keyword
// changes nothing.
void Material::DisableKeyword(const std::string& k) { std::erase(keywords, k); }

bool Material::IsKeywordEnabled(const std::string& k) const {
    return std::find(keywords.begin(), keywords.end(), k) != keywords.end();
}

void Material::Bind(FieldVisitor& f) {
    ENG_FIELD(f, shader);
    ENG_FIELD(f, color);
    ENG_FIELD(f, mainTexture);
    ENG_FIELD(f, mainTextureOffset);
    ENG_FIELD(f, mainTextureScale);
    ENG_FIELD(f, emissionColor);
    ENG_FIELD(f, emissionMap);
    ENG_FIELD(f, smoothness);
    ENG_FIELD(f, metallic);
    ENG_FIELD(f, normalMap);
    ENG_FIELD(f, normalScale);
    ENG_FIELD(f, metallicRoughnessMap);
    ENG_FIELD(f, occlusionMap);
    ENG_FIELD(f, occlusionStrength);
    ENG_FIELD(f, floats);
    ENG_FIELD(f, colors);
    ENG_FIELD(f, textures);
    ENG_FIELD(f, keywords);
}

void Material::FloatProperty::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, value);
}

void Material::ColorProperty::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, value);
}

void Material::TextureProperty::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, value);
}

// The shader name is stored unchecked.
std::shared_ptr<Material> MakeMaterial(Color c, const std::string& shader) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shader = shader;
    return m;
}

}  // namespace eng
