#include "platform/render/overlay_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/shaders.h"

namespace eng {

namespace {
constexpr int kFloatsPerVertex = 16;  // pos 2, uv 2, colour 4, local 2, shape 4, style 2
}

bool OverlayDraw::Init(std::string& error) {
    // Plain quads are drawn by every interface; the other kinds are built when first drawn, since each
    // program costs the driver about a megabyte.
    if (!Use(0, error)) return false;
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

bool OverlayDraw::Use(int variant, std::string& error) {
    Program& p = progs_[size_t(variant)];
    if (!p.id && !p.failed) {
        std::string header = "#version 300 es\n#define TEX_MODE " + std::to_string(variant % 3) + "\n#define SHAPED " +
                             std::to_string(variant / 3) + "\n";
        std::string vs = header + shaders::kOverlayVertex, fs = header + shaders::kOverlayFragment;
        p.id = gl::BuildProgram(vs.c_str(), fs.c_str(), error);
        p.failed = p.id == 0;
        if (p.failed) {
            Log::Warn("render", "interface program " + std::to_string(variant) + " failed: " + error);
            return false;
        }
        p.screen = glGetUniformLocation(p.id, "uScreen");
        glUseProgram(p.id);
        glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
        p.width = -1;
    }
    if (!p.id) return false;
    glUseProgram(p.id);
    return true;
}

void OverlayDraw::Free() {
    for (Program& p : progs_) {
        if (p.id) glDeleteProgram(p.id);
        p = Program();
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
    // Soft edges and rings run the distance field alone; a raised control adds its light and rim.
    int field = mode + (q.raised ? 6 : 3);
    // Only the rim needs the field. Along a straight side it changes within a band of the edge (the
    // soft fade, a ring's width, a raised control's rim; its top lip only on the upper half, so
    // the band is deeper there), and a corner needs its whole square. Deeper in, the field gives
    // full cover (a ring gives nothing), so the inside is drawn as plain quads, far cheaper on a
    // software rasteriser.
    float low = std::max({0.5f * std::max(q.softness, 1.0f) + 0.5f, q.raised ? 3.0f : 0.0f,
                          q.outline > 0.0f ? q.outline + 1.0f : 0.0f});
    float high = std::max(low, q.raised ? 6.5f : 0.0f);  // the upper half's band
    float lowCorner = std::max(radius, low), highCorner = std::max(radius, high);
    if (texture != 0 || hw <= highCorner || 2.0f * hh <= lowCorner + highCorner) {
        AddPiece(q, -hw, -hh, hw, hh, false);
        Append(texture, field, 6);
        return;
    }
    // Rows from the bottom: the lower corners, the sides (split where the upper half starts), the upper corners.
    float y0 = -hh + lowCorner, y1 = hh - highCorner, mid = std::clamp(0.0f, y0, y1);
    float lx = hw - lowCorner, hx = hw - highCorner;
    auto inside = [&] {
        if (q.outline > 0.0f) return;
        GLsizei n = 12;
        AddPiece(q, -(hw - low), y0, hw - low, mid, q.raised);
        AddPiece(q, -(hw - high), mid, hw - high, y1, q.raised);
        if (lowCorner > low) {
            AddPiece(q, -lx, -hh + low, lx, y0, q.raised);
            n += 6;
        }
        if (highCorner > high) {
            AddPiece(q, -hx, y1, hx, hh - high, q.raised);
            n += 6;
        }
        Append(0, 0, n);
    };
    auto rim = [&] {
        AddPiece(q, -hw, -hh, -lx, y0, false);  // corners
        AddPiece(q, lx, -hh, hw, y0, false);
        AddPiece(q, -hw, y1, -hx, hh, false);
        AddPiece(q, hx, y1, hw, hh, false);
        AddPiece(q, -lx, -hh, lx, -hh + low, false);  // bottom and top
        AddPiece(q, -hx, hh - high, hx, hh, false);
        AddPiece(q, -hw, y0, -(hw - low), mid, false);  // the sides' lower and upper parts
        AddPiece(q, hw - low, y0, hw, mid, false);
        AddPiece(q, -hw, mid, -(hw - high), y1, false);
        AddPiece(q, hw - high, mid, hw, y1, false);
        Append(0, field, 60);
    };
    // The parts do not overlap: draw first the one that continues the current run.
    if (!runs_.empty() && runs_.back().texture == 0 && runs_.back().variant == field) {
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
    glBindVertexArray(vao_);
    gl::StreamUpload(vbo_, capacity_, verts_.data(), verts_.size() * sizeof(float));
    glActiveTexture(GL_TEXTURE0);
    int bound = -1;
    std::string error;
    for (const Run& r : runs_) {
        Program& p = progs_[size_t(r.variant)];
        if (r.variant != bound) {
            bound = r.variant;
            if (!Use(r.variant, error)) continue;  // logged once; its quads are left out
            if (p.width != width || p.height != height) glUniform2f(p.screen, float(width), float(height));
            p.width = width;
            p.height = height;
        } else if (!p.id) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return int(runs_.size());
}

}  // namespace eng
