#include "platform/render/shaders.h"

namespace eng::shaders {

const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV;
    vColor = aColor;
    vShadow = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Modes: 0 lit, 1 unlit, 2 holo (unlit, masked, glowing), 3 lit transparent.
const char* kSceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
uniform int uMode;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform float uHScroll;
uniform float uTime;
uniform bool uEmission;
uniform vec3 uEmissionColor;
uniform sampler2D uEmissionMap;
uniform float uGlow;
uniform bool uHasAlphaTex;
uniform sampler2D uAlphaTex;
uniform float uAlphaScroll;
uniform float uAlphaScale;
uniform float uSmooth;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform bool uShadows;
uniform bool uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDir[8];
out vec4 fragColor;

float SunShadow(vec3 n) {
    if (!uShadows || !uReceiveShadows) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0015 + 0.002 * (1.0 - max(dot(n, -uSunDir), 0.0));
    float s = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            s += texture(uShadowMap, vec3(p.xy + vec2(float(i), float(j)) * 0.75 * uShadowTexel, p.z - bias));
    return s * 0.25;
}

vec3 PointLights(vec3 n, vec3 v, vec3 albedo) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
        att *= att;
        if (uLightColor[i].w > 0.5) {  // spot
            float c = dot(-l, uLightDir[i].xyz);
            att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.25), c);
        }
        float ndl = max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uSmooth) * uSmooth;
        sum += (albedo * ndl + spec) * uLightColor[i].rgb * att;
    }
    return sum;
}

void main() {
    vec2 uv = vUV * uMainST.xy + uMainST.zw + vec2(uHScroll * uTime, 0.0);
    vec4 base = texture(uMainTex, uv) * uColor * vColor;
    if (uHasAlphaTex) {
        vec4 m = texture(uAlphaTex, vUV * uAlphaScale + vec2(0.0, uAlphaScroll * uTime));
        base.a *= m.r * m.a;
    }
    vec3 emission = vec3(0.0);
    if (uEmission) emission = uEmissionColor * texture(uEmissionMap, uv).rgb * uGlow;
    vec3 color;
    if (uMode == 1 || uMode == 2) {
        color = base.rgb + emission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCamPos - vWorld);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        float ndl = max(dot(n, -uSunDir), 0.0);
        float shadow = ndl > 0.0 ? SunShadow(n) : 1.0;
        vec3 h = normalize(v - uSunDir);
        float spec = pow(max(dot(n, h), 0.0), 8.0 + 120.0 * uSmooth) * uSmooth * 0.4;
        color = base.rgb * (ambient + uSunColor * ndl * shadow) + uSunColor * spec * shadow;
        color += PointLights(n, v, base.rgb) + emission;
    }
    float fog = 1.0 - exp(-uFogDensity * length(uCamPos - vWorld));
    color = mix(color, uFogColor, clamp(fog, 0.0, 1.0) * (uMode == 2 ? 0.3 : 1.0));
    fragColor = vec4(color, base.a);
}
)";

const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* kFullscreenVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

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

// Radial blur of the sky's bright parts toward the sun's screen position.
const char* kShaftFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uSun;
uniform float uStrength;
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
    fragColor = vec4(sum / 12.0 * uStrength, 1.0);
}
)";

const char* kCompositeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uShafts;
uniform float uBloomGain;
uniform float uShaftGain;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUV).rgb;
    c += texture(uBloom, vUV).rgb * uBloomGain;
    c += texture(uShafts, vUV).rgb * uShaftGain;
    fragColor = vec4(c, 1.0);
}
)";

const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape: half width, half height, corner radius, outline width; vLocal: offset from the centre.
const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTex;
uniform int uTexMode;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTexMode == 1) c *= texture(uTex, vUV);
    if (uTexMode == 2) c.a *= texture(uTex, vUV).r;
    float r = min(vShape.z, min(vShape.x, vShape.y));
    if (r > 0.0 || vShape.w > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vec2(r);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float a = clamp(0.5 - dist, 0.0, 1.0);
        if (vShape.w > 0.0) a *= clamp(dist + vShape.w + 0.5, 0.0, 1.0);
        c.a *= a;
    }
    fragColor = c;
}
)";

}  // namespace eng::shaders
