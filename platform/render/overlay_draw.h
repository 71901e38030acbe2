#pragma once
// Draws the queued screen-space quads over the frame. Internal to the renderer.

#include <string>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/gl_util.h"

namespace eng {

class OverlayDraw {
public:
    bool Init(std::string& error);
    void Free();
    /// Draws `list` in order onto the bound framebuffer of `width` x `height` pixels; returns draw calls.
    int Draw(const DrawList2D& list, int width, int height);

private:
    /// Quads in a row that share a texture and mode: one draw call.
    struct Run {
        GLuint texture;
        int mode;
        GLint first;
        GLsizei count;
    };
    void AddQuad(const Quad2D& q);
    GLuint prog_ = 0, vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    GLint screenLoc_ = -1, texModeLoc_ = -1, texLoc_ = -1;
    std::vector<float> verts_;
    std::vector<Run> runs_;
};

}  // namespace eng
