/*
 * Builds shader programs, uploads textures, streams buffers and creates framebuffers for the
 * renderer, while keeping counts of GPU memory. A generation number ties each GPU texture to the
 * context it was made in: raising it makes TextureId create a new texture on next use and stops
 * old ones from deleting names in the wrong context. The texture total follows uploads and
 * destruction here, whereas the mesh total changes only through AddMeshBytes. The functions that
 * issue GL calls need a current context, and several leave their object bound.
 */
#include "platform/render/gl_util.h"

#include <algorithm>
#include <vector>

namespace eng::gl {

namespace {

int gGeneration = 1;
size_t gTextureBytes = 0;
size_t gMeshBytes = 0;

struct GpuTexture {
    GLuint id = 0;
    int generation = 0;
    size_t bytes = 0;
    // A texture name from an earlier context may belong to another object in the present one, so
    // it is deleted only within its own generation. The byte count is given back either way.
    ~GpuTexture() {
        if (id && generation == gGeneration) glDeleteTextures(1, &id);
        gTextureBytes -= bytes;
    }
};

/// `object` when its status is good; else 0, with its info log in `error` and the object deleted.
GLuint Checked(GLuint object, GLenum status, void (*getIv)(GLuint, GLenum, GLint*),
               void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*destroy)(GLuint), std::string& error) {
    GLint ok = 0;
    getIv(object, status, &ok);
    if (ok) return object;
    // A longer log is cut to fit, and `error` is written only on failure.
    char log[2048] = {0};
    getLog(object, sizeof log, nullptr, log);
    error = log;
    destroy(object);
    return 0;
}

GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return Checked(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, error);
}

}  // namespace

int ContextGeneration() { return gGeneration; }
size_t TextureBytes() { return gTextureBytes; }
size_t MeshBytes() { return gMeshBytes; }
// The sum is done signed so that a negative delta, for buffers being freed, lowers the total.
void AddMeshBytes(long long delta) { gMeshBytes = size_t(static_cast<long long>(gMeshBytes) + delta); }
void NewContextGeneration() { ++gGeneration; }

GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // The vertex shader already compiled, so it must be released when the fragment shader
        // fails.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program is deleted, so the
    // program stays usable.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return Checked(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, error);
}

// Returns at once when the copy belongs to this generation and matches the texture's version. A
// changed version reuses the same GL name, while a missing or stale copy is replaced first. Past
// the early return, the texture is left bound to GL_TEXTURE_2D.
GLuint TextureId(Texture& t) {
    auto* gpu = static_cast<GpuTexture*>(t.gpu.get());
    if (gpu && gpu->generation == gGeneration && t.gpuVersion == t.version()) return gpu->id;
    if (!gpu || gpu->generation != gGeneration) {
        auto fresh = std::make_shared<GpuTexture>();
        fresh->generation = gGeneration;
        glGenTextures(1, &fresh->id);
        gpu = fresh.get();
        // Replacing the pointer lets go of the stale copy; `gpu` stays valid because t.gpu now
        // shares ownership of the new one.
        t.gpu = fresh;
    }
    glBindTexture(GL_TEXTURE_2D, gpu->id);
    // Rows go up from v = 0 at the bottom, as texture coordinates expect.
    int w = t.width(), h = t.height();
    const size_t row = size_t(w) * size_t(t.channels());
    std::vector<uint8_t> flipped(t.pixels().size());
    // Source rows run from the top down, so with h = 4 the first uploaded row is source row 3.
    for (int y = 0; y < h; ++y) std::copy_n(&t.pixels()[size_t(h - 1 - y) * row], row, &flipped[size_t(y) * row]);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-byte-per-pixel row 5 wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.isMask())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    bool mips = !t.pointFilter && !t.isMask() && w > 4 && h > 4;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    gTextureBytes -= gpu->bytes;
    // A full mip chain adds about a third: 256x256 with 4 channels is 262144 bytes, counted as
    // 349525. The old size is taken off first so that a repeated upload is not counted twice.
    gpu->bytes = row * size_t(h) * (mips ? 4 : 3) / 3;
    gTextureBytes += gpu->bytes;
    // A mipmap filter on a texture without mipmaps would make it incomplete, so it is chosen only
    // when they were generated.
    GLint minF = t.pointFilter ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.pointFilter ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.gpuVersion = t.version();
    t.ReleasePixels();  // a picture from a file is read again if it is needed
    return gpu->id;
}

void StreamUpload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Doubling limits reallocations as data grows: from 1000, a need for 1100 gives 2000, and
        // a need for 5000 gives 5000. The old contents are discarded, so callers must pass the
        // whole data each time.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

bool Target::Make(int w, int h, bool withColor, bool withDepth, int msaaSamples, bool depthAsTexture) {
    // Must come before the fields are overwritten, since Free uses the old depthTexture to choose
    // how to delete `depth`.
    Free();
    width = w;
    height = h;
    samples = msaaSamples;
    depthTexture = depthAsTexture;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Multisampled colour goes to a renderbuffer, which shaders cannot sample; `color` stays 0 in
    // that case.
    if (withColor && samples > 0) {
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    } else if (withColor) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    if (withDepth && depthAsTexture) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling compares a reference depth with the stored one and passes when it is less or
        // equal, as a shadow sampler expects.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        // With no colour attachment, drawing and reading colour are switched off for this
        // framebuffer.
        if (!withColor) {
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
    } else if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Binds the default framebuffer, not the one bound before the call. On failure the objects
    // remain until Free or the next Make.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void Target::Free() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (depth) depthTexture ? glDeleteTextures(1, &depth) : glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second Free harmless.
    fbo = color = depth = msColor = 0;
    width = height = 0;
}

}  // namespace eng::gl
