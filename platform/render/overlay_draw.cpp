#include "platform/render/overlay_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/render/shaders.h"

namespace eng {

namespace {
constexpr int kFloatsPerVertex = 16;  // pos 2, uv 2, colour 4, local 2, shape 4, style 2
}

bool OverlayDraw::Init(std::string& error) {
    prog_ = gl::BuildProgram(shaders::kOverlayVertex, shaders::kOverlayFragment, error);
    if (!prog_) return false;
    screenLoc_ = glGetUniformLocation(prog_, "uScreen");
    texModeLoc_ = glGetUniformLocation(prog_, "uTexMode");
    texLoc_ = glGetUniformLocation(prog_, "uTex");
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
    if (prog_) glDeleteProgram(prog_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    prog_ = vao_ = vbo_ = 0;
    capacity_ = 0;
}

void OverlayDraw::AddQuad(const Quad2D& q) {
    float hw = q.rect.width * 0.5f, hh = q.rect.height * 0.5f;
    Vec2 c = q.rect.center();
    float cs = std::cos(q.rotation * kDeg2Rad), sn = std::sin(q.rotation * kDeg2Rad);
    auto put = [&](float lx, float ly, float u, float v) {
        Vec2 p = c + Vec2(lx, ly) - q.pivot;
        p = q.pivot + Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
        verts_.insert(verts_.end(), {p.x, p.y, u, v, q.color.r, q.color.g, q.color.b, q.color.a, lx, ly, hw, hh,
                                     q.cornerRadius, q.outline, std::max(q.softness, 1.0f), q.raised ? 1.0f : 0.0f});
    };
    const Vec4& uv = q.uv;
    put(-hw, -hh, uv.x, uv.y);
    put(hw, -hh, uv.z, uv.y);
    put(hw, hh, uv.z, uv.w);
    put(-hw, -hh, uv.x, uv.y);
    put(hw, hh, uv.z, uv.w);
    put(-hw, hh, uv.x, uv.w);
}

int OverlayDraw::Draw(const DrawList2D& list, int width, int height) {
    if (list.quads().empty()) return 0;
    verts_.clear();
    runs_.clear();
    for (const Quad2D& q : list.quads()) {
        GLuint tex = q.texture && q.texture->width() > 0 ? gl::TextureId(*q.texture) : 0;
        int mode = tex == 0 ? 0 : q.alphaOnlyTexture ? 2 : 1;
        GLint first = GLint(verts_.size() / kFloatsPerVertex);
        if (runs_.empty() || runs_.back().texture != tex || runs_.back().mode != mode) runs_.push_back({tex, mode, first, 0});
        AddQuad(q);
        runs_.back().count += 6;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(prog_);
    glUniform2f(screenLoc_, float(width), float(height));
    glUniform1i(texLoc_, 0);
    glBindVertexArray(vao_);
    gl::StreamUpload(vbo_, capacity_, verts_.data(), verts_.size() * sizeof(float));
    glActiveTexture(GL_TEXTURE0);
    for (const Run& r : runs_) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glUniform1i(texModeLoc_, r.mode);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return int(runs_.size());
}

}  // namespace eng
