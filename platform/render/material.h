#pragma once
// Materials: colour, main texture with offset and scale, emission switched by the
// keyword "_EMISSION", and named colour, float and texture properties.
//
// Well-known names map onto the fields: "_Color" -> color, "_MainTex" -> mainTexture,
// "_EmissionColor" -> emissionColor, "_EmissionMap" -> emissionMap. Other names are
// kept in lists; the shader reads "_HScrollSpeed" (main texture scroll in u, per
// second), "_ScrollSpeed" (alpha texture scroll in v, per second), "_Scale" (alpha
// texture tiling), "_GlowIntensity" (emission gain) and "_AlphaTexture" (alpha mask).
// Sky materials use "_SkyColor", "_HorizonColor" and "_GroundColor".

#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/render/texture.h"

namespace eng {

class Material {
public:
    static constexpr const char* kAssetType = "Material";

    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    /// A copy with its own properties (a renderer's own instance of a shared asset).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    /// "Standard" (lit), "Unlit", "Transparent" (lit, alpha blended), "Holo" (unlit, additive glow), "Sky".
    std::string shader = "Standard";
    Color color = Colors::White;
    AssetRef<Texture> mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    Color emissionColor = Colors::Black;
    AssetRef<Texture> emissionMap;
    /// Shininess of the specular highlight, 0 (matte) .. 1 (polished).
    float smoothness = 0.2f;
    /// 0 (paint, rubber, wood) .. 1 (bare metal): metals tint their highlight and lose their diffuse light.
    float metallic = 0.0f;
    /// Tangent-space normal map (glTF convention), its strength, and the metallic (b) and
    /// roughness (g) map and the ambient occlusion map (r) with its strength 0..1.
    AssetRef<Texture> normalMap;
    float normalScale = 1.0f;
    AssetRef<Texture> metallicRoughnessMap;
    AssetRef<Texture> occlusionMap;
    float occlusionStrength = 1.0f;

    // --- Named properties ---
    void SetColor(const std::string& prop, Color c);
    /// Colour property; white for "_Color" unset elsewhere, black for unknown names.
    Color GetColor(const std::string& prop) const;
    void SetFloat(const std::string& prop, float v);
    /// Float property; 0 for unknown names.
    float GetFloat(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t);
    /// Texture property; nullptr when unset.
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    bool HasProperty(const std::string& prop) const;

    // --- Keywords ("_EMISSION") ---
    void EnableKeyword(const std::string& k);
    void DisableKeyword(const std::string& k);
    bool IsKeywordEnabled(const std::string& k) const;

    /// Declares the fields a scene file sets when it defines a material.
    void Bind(FieldVisitor& f);

    struct FloatProperty {
        std::string name;
        float value = 0;
        void Bind(FieldVisitor& f);
    };
    struct ColorProperty {
        std::string name;
        Color value = Colors::White;
        void Bind(FieldVisitor& f);
    };
    struct TextureProperty {
        std::string name;
        AssetRef<Texture> value;
        void Bind(FieldVisitor& f);
    };
    std::vector<FloatProperty> floats;
    std::vector<ColorProperty> colors;
    std::vector<TextureProperty> textures;
    std::vector<std::string> keywords;
};

/// A material of one colour with the given shader.
std::shared_ptr<Material> MakeMaterial(Color c, const std::string& shader = "Standard");

}  // namespace eng
