/*
 * Supplies the GLSL text for the passes of a frame: shadow depth, scene, sky, the bright, blur and
 * shaft steps of the glow effects, and the 2D overlay. The scene and overlay texts carry no
 * #version line, because their variant is chosen by defines placed ahead of them; the other
 * programs begin with their own and compile as they stand. In GLSL ES an undefined name in an
 * evaluated #if is an error, so NUM_LIGHTS must be defined even when it is 0, and PCF_TAPS
 * whenever SHADOWS is. The shadow and scene vertex shaders share attribute locations 0 and 4 and
 * the uLightViewProj uniform, so one set of buffers can feed both.
 */
#include "platform/render/shaders.h"

namespace eng::shaders {

// The scene program is compiled per variant: the caller puts "#version 300 es" and the
// defines (LIT, SHADOWS, MAIN_TEX, ALPHA_TEX, EMISSION, EMISSION_MAP, HOLO, NUM_LIGHTS 0 or the most)
// first, then kSceneLamps, so each variant carries only the work its materials need.

// The lamps of a batch and the light of one of them, for both stages. uLightPos: position and
// 1 / range; uLightDir: spot axis and cutoff (a zero axis and -2 for a point light, whose cone
// factor is then 1).
const char* kSceneLamps = R"(
precision highp float;
#if NUM_LIGHTS > 0
uniform highp int uLightCount;
uniform vec4 uLightPos[NUM_LIGHTS];
uniform vec4 uLightColor[NUM_LIGHTS];
uniform vec4 uLightDir[NUM_LIGHTS];
vec3 LampLight(int i, vec3 p, vec3 n) {
    vec3 d = uLightPos[i].xyz - p;
    float inv = inversesqrt(max(dot(d, d), 1e-8));
    float att = max(1.0 - dot(d, d) * inv * uLightPos[i].w, 0.0);
    att *= att;
    float c = -dot(d, uLightDir[i].xyz) * inv;
    att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.25), c);
    return uLightColor[i].rgb * (max(dot(n, d) * inv, 0.0) * att);
}
#endif
)";
// Lamps are split by index between the stages: with uLightCount 2 and uVertexLightCount 3, lamps 0
// and 1 are left to the fragment shader and 2, 3 and 4 are summed here into vLamps. The two counts
// together must not exceed NUM_LIGHTS, the size of the arrays. LampLight fades with the square of
// the remaining range, so a lamp of range 10 seen from 5 away keeps (1 - 0.5)² = 0.25. Fog grows
// as 1 - exp(-density * distance): density 0.01 at distance 100 gives about 0.63.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;      // per instance, locations 4..7
layout(location = 8) in mat3 aNormalMat;  // per instance, locations 8..10
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec3 vWorld;
out float vFog;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
#ifdef SHADOWS
out vec3 vShadow;  // shadow map coordinates and depth, 0..1 (the sun's projection is orthographic)
#endif
#if NUM_LIGHTS > 0
// Lamps [uLightCount, uLightCount + uVertexLightCount) are lit here, per vertex.
uniform highp int uVertexLightCount;
out vec3 vLamps;
#endif
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = aNormalMat * aNormal;
    vUV = aUV;
    vColor = aColor;
    vFog = clamp(1.0 - exp(-uFogDensity * length(uCamPos - w.xyz)), 0.0, 1.0);
#ifdef SHADOWS
    vShadow = (uLightViewProj * w).xyz * 0.5 + 0.5;
#endif
#if NUM_LIGHTS > 0
    vec3 lamps = vec3(0.0);
    if (uVertexLightCount > 0) {
        vec3 n = normalize(vNormal);
        for (int i = uLightCount; i < uLightCount + uVertexLightCount; ++i) lamps += LampLight(i, w.xyz, n);
    }
    vLamps = lamps;
#endif
    gl_Position = uViewProj * w;
}
)";

// Lit variants work in linear light, then tone-map and convert to display values; unlit ones add
// their colours as they are. Fog is mixed in after that, so uFogColor is a display colour for
// both. uSunDir points the way the light travels, hence its negation. The green channel of uMRMap
// scales roughness: uSmooth 0.5 with 0.5 in the map gives 1 - 0.5 * 0.5 = 0.75. Normal mapping
// fades with distance: uDetail (20, 0.2) at 17 metres leaves (20 - 17) * 0.2 = 0.6 of its
// strength. The shadow bias grows from 0.0012 facing the sun towards 0.0037 at grazing angles,
// against self-shadowing.
const char* kSceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vFog;
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
#endif
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform float uHScroll;
uniform float uTime;
uniform vec3 uEmissionColor;
uniform sampler2D uEmissionMap;
uniform float uGlow;
uniform sampler2D uAlphaTex;
uniform float uAlphaScroll;
uniform float uAlphaScale;
uniform float uSmooth;
uniform float uMetallic;
uniform sampler2D uNormalMap;
uniform float uNormalScale;
uniform sampler2D uMRMap;
uniform sampler2D uOcclusionMap;
uniform float uOcclusion;
uniform float uExposure;
uniform vec2 uDetail;  // where the detailed shading ends, metres from the eye, and 1 / its fade
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
#if NUM_LIGHTS > 0
in vec3 vLamps;  // the batch's other lamps, lit per vertex
#endif
out vec4 fragColor;

// Lit colours are summed in linear light; pictures and material colours are sRGB. Both curves are
// close polynomial fits of the sRGB transfer functions: pow() per pixel is costly on software GL.
vec3 ToLinear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
vec3 ToDisplay(vec3 c) {
    vec3 s1 = sqrt(max(c, vec3(0.0))), s2 = sqrt(s1), s3 = sqrt(s2);
    return max(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0);
}
// Filmic curve (ACES fitted): highlights roll off instead of clipping.
vec3 ToneMap(vec3 x) { return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

#ifdef SHADOWS
float SunShadow(float ndl) {
    // Outside the map the look-up lands on its border, which casts nothing.
    vec3 p = vShadow;
    float z = p.z - (0.0012 + 0.0025 * (1.0 - ndl));
#if PCF_TAPS >= 4
    // Four bilinear comparisons around the point: a 4x4-texel soft edge.
    vec2 o = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), z));
    s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), z));
    s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), z));
    return s * 0.25;
#else
    return texture(uShadowMap, vec3(p.xy, z));
#endif
}
#endif

#ifdef NORMAL_MAP
// Tangent frame from screen derivatives: no tangents needed in the vertex data.
vec3 MappedNormal(vec3 n, vec2 uv, float detail) {
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float len = max(dot(t, t), dot(b, b));
    if (len < 1e-20) return n;
    float inv = inversesqrt(len);
    vec3 tn = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
    tn.xy *= uNormalScale * detail;
    return normalize(mat3(t * inv, b * inv, n) * tn);
}
#endif

#if NUM_LIGHTS > 0
// The batch's first uLightCount lamps, per pixel.
vec3 LocalLights(vec3 n, vec3 albedo) {
    vec3 sum = vLamps;
    for (int i = 0; i < uLightCount; ++i) sum += LampLight(i, vWorld, n);
    return sum * albedo;
}
#endif

void main() {
    vec2 uv = vUV * uMainST.xy + uMainST.zw + vec2(uHScroll * uTime, 0.0);
    vec4 base = uColor;
#ifdef MAIN_TEX
    base *= texture(uMainTex, uv);
#endif
#ifdef ALPHA_TEX
    vec4 m = texture(uAlphaTex, vUV * uAlphaScale + vec2(0.0, uAlphaScroll * uTime));
    base.a *= m.r * m.a;
#endif
    vec3 emission = vec3(0.0);
#ifdef EMISSION
    emission = uEmissionColor * uGlow;
#ifdef EMISSION_MAP
    emission *= texture(uEmissionMap, uv).rgb;
#endif
#endif
#ifdef LIT
    // Vertex colours are linear (baked occlusion of the models).
    vec3 albedo = ToLinear(base.rgb) * vColor.rgb;
    base.a *= vColor.a;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCamPos - vWorld;
    float eyeDistance = length(toEye);
    vec3 v = toEye / max(eyeDistance, 1e-6);
#ifdef NORMAL_MAP
    n = MappedNormal(n, uv, clamp((uDetail.x - eyeDistance) * uDetail.y, 0.0, 1.0));
#endif
    float smoothness = uSmooth, metallic = uMetallic, ao = 1.0;
#ifdef MR_MAP
    vec4 mr = texture(uMRMap, uv);
    smoothness = 1.0 - (1.0 - uSmooth) * mr.g;
    metallic *= mr.b;
#endif
#ifdef OCCLUSION_MAP
    ao = mix(1.0, texture(uOcclusionMap, uv).r, uOcclusion);
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * ao;
    float ndl = max(dot(n, -uSunDir), 0.0);
    float shadow = 1.0;
#ifdef SHADOWS
    if (ndl > 0.0) shadow = SunShadow(ndl);
#endif
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    // Metals keep a little diffuse light: there is no environment map for them to mirror.
    vec3 diffuse = albedo * (1.0 - 0.75 * metallic);
    vec3 h = normalize(v - uSunDir);
    float shininess = exp2(10.0 * smoothness + 1.0);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) * 0.04;
    float rim = 1.0 - max(dot(n, v), 0.0), rim2 = rim * rim;
    float fresnel = rim2 * rim2 * rim * smoothness;
    vec3 color = diffuse * (ambient + uSunColor * ndl * shadow) + f0 * specular * uSunColor * ndl * shadow +
                 (f0 + (1.0 - f0) * fresnel) * ambient * smoothness + ToLinear(emission);
#if NUM_LIGHTS > 0
    color += LocalLights(n, diffuse);
#endif
    color = ToDisplay(ToneMap(color * uExposure));
#else
    vec3 color = base.rgb * vColor.rgb + emission;
    base.a *= vColor.a;
#endif
    float fog = vFog;  // per vertex: fog changes slowly across a triangle
#ifdef HOLO
    fog *= 0.3;
#endif
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// Projects each instance into the sun's view. uLightViewProj must hold the same matrix that the
// scene program receives, because SunShadow compares the depth stored here with one computed from
// that uniform; if the two differ, shadows detach from their casters. Normals, UVs and colours are
// not read, so those attributes may stay unbound for this pass.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPos, 1.0); }
)";

// The body is empty because depth is written by the fixed pipeline from gl_Position and no colour
// is wanted. No texture or alpha is looked at, so whatever is drawn with this program casts a
// solid shadow, even where its material is see-through.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Builds one oversized triangle without vertex data; the draw call has to ask for three vertices.
// IDs 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3) in clip
// space. The part inside the screen then has vUV running exactly from 0 to 1, with v = 0 at the
// bottom, and there is no diagonal seam as with two triangles. Depth is 1, the far plane, so a
// pass that tests depth must accept equal values to show over a cleared buffer.
const char* kFullscreenVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and the far plane and takes the difference as the view ray;
// both points need their own divide by w before subtracting. The exponents below 1 make the
// gradient change fastest near the horizon: at d.y = 0.5 the sky is already 0.5^0.6, about 0.66,
// of the way to uTop. The sun is two lobes: power 900 falls to half about 2 degrees from the
// centre and forms the disc, power 12 does so at about 19 degrees and forms the glow. No tone
// mapping follows, so the colours are written as given.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uGround, pow(-d.y, 0.4));
    float s = max(dot(d, -uSunDir), 0.0);
    c += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.25);
    fragColor = vec4(c, 1.0);
}
)";

// Judges brightness by the strongest channel, not by luminance, so a pure blue light glows as
// readily as a white one. The 0.25 wide ramp avoids a hard edge that would flicker as a pixel
// crosses the threshold: with uThreshold 0.8 a value of 0.8 gives nothing, 0.925 passes half, and
// 1.0 passes about 0.9 of its colour. Scaling the whole colour keeps its hue.
const char* kBrightFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uTex;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTex, vUV).rgb;
    float l = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * smoothstep(uThreshold, uThreshold + 0.25, l), 1.0);
}
)";

// Blurs along one axis per draw, so a full blur takes two draws, with uStep one texel wide and
// then one texel high. The offsets 1.38 and 3.23 fall between texels on purpose: with linear
// filtering each fetch blends two neighbours, and five fetches cover nine texels. Point sampling
// would lose that. The weights sum to 0.227 + 2 * 0.316 + 2 * 0.07 = 0.999, so a flat area keeps
// its brightness; change them together or the glow gains or loses energy with each pass.
const char* kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTex, vUV).rgb * 0.227;
    c += (texture(uTex, vUV + uStep * 1.38).rgb + texture(uTex, vUV - uStep * 1.38).rgb) * 0.316;
    c += (texture(uTex, vUV + uStep * 3.23).rgb + texture(uTex, vUV - uStep * 3.23).rgb) * 0.07;
    fragColor = vec4(c, 1.0);
}
)";

// Radial blur of the bright parts toward the sun's screen position, with the bloom added: what the
// effects add to the frame, at the effect targets' size.
const char* kShaftFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uTex;
uniform sampler2D uBloom;
uniform vec2 uSun;
uniform float uShaftGain;
uniform float uBloomGain;
out vec4 fragColor;
void main() {
    vec2 d = (uSun - vUV) / 24.0;
    vec2 p = vUV;
    vec3 sum = vec3(0.0);
    float w = 1.0;
    for (int i = 0; i < 24; ++i) {
        sum += texture(uTex, p).rgb * w;
        w *= 0.95;
        p += d;
    }
    fragColor = vec4(sum / 12.0 * uShaftGain + texture(uBloom, vUV).rgb * uBloomGain, 1.0);
}
)";

// The effects scaled up onto the frame, added to it by the blend.
const char* kAddFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uTex;
uniform float uGain;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uTex, vUV).rgb * uGain, 1.0);
}
)";

// The overlay programs are compiled per kind of quad: the caller puts "#version 300 es" and
// TEX_MODE (0 plain, 1 picture, 2 glyph mask) and SHAPED (0 none; 1 rounded corners, rings, soft
// edges; 2 that and a raised control's light and rim) first.
// A plain quad or a glyph then runs no distance field and no texture fetch it does not need.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aStyle;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;  // the inside of a raised control carries its light from top to bottom
out vec2 vLocal;
flat out vec4 vShape;
flat out vec2 vStyle;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vStyle = aStyle;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape: half width, half height, corner radius, outline width; vLocal: offset from the centre;
// vStyle: edge softness in pixels, 1 for a raised control (shaded top to bottom, with a rim).
const char* kOverlayFragment = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec2 vStyle;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if TEX_MODE == 1
    c *= texture(uTex, vUV);
#elif TEX_MODE == 2
    c.a *= texture(uTex, vUV).r;
#endif
#if SHAPED
    float r = min(vShape.z, min(vShape.x, vShape.y));
    vec2 q = abs(vLocal) - vShape.xy + vec2(r);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float a = clamp(0.5 - dist / vStyle.x, 0.0, 1.0);
    if (vShape.w > 0.0) a *= clamp(dist + vShape.w + 0.5, 0.0, 1.0);
    c.a *= a;
#if SHAPED == 2
    {
        // Lit from above: lighter at the top, darker at the foot, a darker rim and a bright top lip.
        float t = clamp(vLocal.y / max(vShape.y, 1.0), -1.0, 1.0);
        c.rgb *= mix(0.82, 1.08, t * 0.5 + 0.5);
        float rim = smoothstep(-2.5, -1.0, dist);
        c.rgb *= 1.0 - 0.28 * rim;
        float lip = (1.0 - smoothstep(-4.5, -2.5, dist)) * smoothstep(-6.0, -3.0, dist) * step(0.0, t);
        c.rgb = mix(c.rgb, vec3(1.0), 0.35 * lip * t);
    }
#endif
#endif
    fragColor = c;
}
)";

}  // namespace eng::shaders
