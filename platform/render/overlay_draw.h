#pragma once
// Draws the queued screen-space quads over the frame. Internal to the renderer.

#include <string>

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
    void Flush(GLuint texture, int mode, int& calls);
    GLuint prog_ = 0, vao_ = 0, vbo_ = 0;
    GLint screenLoc_ = -1, texModeLoc_ = -1, texLoc_ = -1;
    std::vector<float> verts_;
};

}  // namespace eng
