#pragma once
// Small OpenGL ES 3 helpers: programs, textures uploaded from Texture, render targets.
// Internal to the renderer.

#include <GLES3/gl3.h>

#include <string>

#include "platform/render/texture.h"

namespace eng::gl {

/// Generation of the live GL context; GPU copies made under another generation are stale.
int ContextGeneration();
/// Starts a new generation (a context was created or destroyed).
void NewContextGeneration();

/// Bytes of the live textures (with their mipmaps) and of the vertex and index buffers of meshes.
size_t TextureBytes();
size_t MeshBytes();
void AddMeshBytes(long long delta);

/// Compiles and links a program; 0 with `error` on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error);

/// The GL texture for `t`, uploaded (again) when new or changed.
GLuint TextureId(Texture& t);

/// Uploads a whole buffer of per-frame data, reusing its storage while it is big enough.
void StreamUpload(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

/// A framebuffer with a colour texture (or multisampled renderbuffer) and optional depth.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0, msColor = 0;
    int width = 0, height = 0, samples = 0;
    bool depthTexture = false;  // depth as a sampled texture (shadow map)
    /// (Re)creates at this size; returns false when the framebuffer is incomplete.
    bool Make(int w, int h, bool withColor, bool withDepth, int msaaSamples, bool depthAsTexture = false);
    void Free();
};

}  // namespace eng::gl
