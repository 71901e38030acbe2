#pragma once
// Draws the queued screen-space quads over the frame. Internal to the renderer.

#include <array>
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
        int variant;  ///< texture mode, + 3 with a distance field, + 6 raised
        GLint first;
        GLsizei count;
    };
    /// Queues `q` (its picture already resolved to `texture`, 0 for none) as one or more runs.
    void AddQuad(const Quad2D& q, GLuint texture);
    /// Two triangles over the part x0..x1, y0..y1 of `q`, in pixels from its centre.
    void AddPiece(const Quad2D& q, float x0, float y0, float x1, float y1, bool shadeByHeight);
    /// Adds the last `vertices` queued to the current run, or starts a new run.
    void Append(GLuint texture, int variant, GLsizei vertices);
    struct Program {
        GLuint id = 0;
        GLint screen = -1;
        int width = -1, height = -1;  ///< screen size last given to it
        bool failed = false;  ///< could not be built (logged once)
    };
    /// Makes `variant`'s program current, building it on first use; false (logged) when it cannot be built.
    bool Use(int variant, std::string& error);
    static constexpr int kVariants = 9;
    std::array<Program, kVariants> progs_{};
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<float> verts_;
    std::vector<Run> runs_;
};

}  // namespace eng
