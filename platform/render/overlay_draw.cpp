#include "platform/render/overlay_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/render/shaders.h"

namespace eng {

namespace {
constexpr int kFloatsPerVertex = 16;  // pos 2, uv 2, colour 4, local 2, shape 4, style 2
}

bool OverlayDraw::Init(std::string& error) {
    for (int v = 0; v < kVariants; ++v) {
        std::string header = "#version 300 es\n#define TEX_MODE " + std::to_string(v % 3) + "\n#define SHAPED " +
                             std::to_string(v / 3) + "\n";
        std::string vs = header + shaders::kOverlayVertex, fs = header + shaders::kOverlayFragment;
        Program& p = progs_[v];
        p.id = gl::BuildProgram(vs.c_str(), fs.c_str(), error);
        if (!p.id) return false;
        p.screen = glGetUniformLocation(p.id, "uScreen");
        glUseProgram(p.id);
        glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
    }
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[6] = {2, 2, 4, 2, 4, 2};
    size_t offset = 0;
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(sizes[a]);
    }
    glBindVertexArray(0);
    return true;
}

void OverlayDraw::Free() {
    for (Program& p : progs_) {
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
    capacity_ = 0;
}

void OverlayDraw::AddPiece(const Quad2D& q, float x0, float y0, float x1, float y1, bool shadeByHeight) {
    float hw = q.rect.width * 0.5f, hh = q.rect.height * 0.5f;
    Vec2 c = q.rect.center();
    float cs = std::cos(q.rotation * kDeg2Rad), sn = std::sin(q.rotation * kDeg2Rad);
    const Vec4& uv = q.uv;
    auto put = [&](float lx, float ly) {
        Vec2 p = c + Vec2(lx, ly) - q.pivot;
        p = q.pivot + Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
        float u = Lerp(uv.x, uv.z, lx / (2.0f * hw) + 0.5f), v = Lerp(uv.y, uv.w, ly / (2.0f * hh) + 0.5f);
        // The raised control's top-to-bottom light, as the shaped path has it, carried by the colour.
        float k = shadeByHeight ? Lerp(0.82f, 1.08f, Clamp(ly / std::max(hh, 1.0f), -1.0f, 1.0f) * 0.5f + 0.5f) : 1.0f;
        verts_.insert(verts_.end(), {p.x, p.y, u, v, q.color.r * k, q.color.g * k, q.color.b * k, q.color.a, lx, ly, hw,
                                     hh, q.cornerRadius, q.outline, std::max(q.softness, 1.0f), q.raised ? 1.0f : 0.0f});
    };
    put(x0, y0);
    put(x1, y0);
    put(x1, y1);
    put(x0, y0);
    put(x1, y1);
    put(x0, y1);
}

void OverlayDraw::Append(GLuint texture, int variant, GLsizei vertices) {
    GLint first = GLint(verts_.size() / kFloatsPerVertex) - vertices;
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().variant != variant)
        runs_.push_back({texture, variant, first, 0});
    runs_.back().count += vertices;
}

void OverlayDraw::AddQuad(const Quad2D& q, GLuint texture) {
    float hw = q.rect.width * 0.5f, hh = q.rect.height * 0.5f;
    int mode = texture == 0 ? 0 : q.alphaOnlyTexture ? 2 : 1;
    float radius = std::min(q.cornerRadius, std::min(hw, hh));
    bool shaped = radius > 0.0f || q.outline > 0.0f;
    if (!shaped) {
        AddPiece(q, -hw, -hh, hw, hh, false);
        Append(texture, mode, 6);
        return;
    }
    // Only the rim of a rounded quad needs its distance field: deeper than `inset` from the edge the
    // field gives full cover, no rim and no top lip (a ring gives nothing), so the inside is drawn
    // as a plain quad, far cheaper on a software rasteriser.
    float inset = std::max({radius, 0.5f * std::max(q.softness, 1.0f) + 0.5f, q.raised ? 6.5f : 0.0f,
                            q.outline > 0.0f ? q.outline + 1.0f : 0.0f});
    if (texture != 0 || hw <= inset || hh <= inset) {
        AddPiece(q, -hw, -hh, hw, hh, false);
        Append(texture, mode + 3, 6);
        return;
    }
    float ix = hw - inset, iy = hh - inset;
    auto inside = [&] {
        if (q.outline > 0.0f) return;
        AddPiece(q, -ix, -iy, ix, iy, q.raised);
        Append(0, 0, 6);
    };
    auto rim = [&] {
        AddPiece(q, -hw, -hh, hw, -iy, false);
        AddPiece(q, -hw, iy, hw, hh, false);
        AddPiece(q, -hw, -iy, -ix, iy, false);
        AddPiece(q, ix, -iy, hw, iy, false);
        Append(0, 3, 24);
    };
    // The two parts do not overlap: draw first the one that continues the current run.
    if (!runs_.empty() && runs_.back().texture == 0 && runs_.back().variant == 3) {
        rim();
        inside();
    } else {
        inside();
        rim();
    }
}

int OverlayDraw::Draw(const DrawList2D& list, int width, int height) {
    if (list.quads().empty()) return 0;
    verts_.clear();
    runs_.clear();
    for (const Quad2D& q : list.quads())
        AddQuad(q, q.texture && q.texture->width() > 0 ? gl::TextureId(*q.texture) : 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program& p : progs_) {
        glUseProgram(p.id);
        glUniform2f(p.screen, float(width), float(height));
    }
    glBindVertexArray(vao_);
    gl::StreamUpload(vbo_, capacity_, verts_.data(), verts_.size() * sizeof(float));
    glActiveTexture(GL_TEXTURE0);
    int bound = -1;
    for (const Run& r : runs_) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        if (r.variant != bound) glUseProgram(progs_[size_t(r.variant)].id);
        bound = r.variant;
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return int(runs_.size());
}

}  // namespace eng
