// glTF binary models through tinygltf. tinygltf parses the container and the JSON; every
// index and byte range it leaves to the reader is checked here before any data is touched.

#include "platform/render/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image.h>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "platform/core/assets.h"
#include "platform/core/file_read.h"

namespace eng {

// The first match in file order wins when names repeat, and an empty name finds the first unnamed
// node.
int Model::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return int(i);
    return -1;
}

// Walks from the node up to its root, putting each parent's matrix on the left, so the result is
// root * ... * parent * local. An index outside the list gives the identity. The walk ends because
// Nodes() refuses cycles.
Mat4 Model::NodeToModel(int node) const {
    Mat4 m(1.0f);
    for (int n = node; n >= 0 && n < int(nodes.size()); n = nodes[size_t(n)].parent) m = nodes[size_t(n)].local * m;
    return m;
}

// Counts vertex floats, 4-byte indices and texture pixels; names and nodes are left out. Textures
// are taken from the model's own list, so one used by several materials counts once.
size_t Model::MemoryBytes() const {
    size_t bytes = 0;
    for (const auto& mesh : meshes)
        for (const auto& p : mesh.primitives) bytes += p.vertices.size() * sizeof(float) + p.indices.size() * 4;
    // A full mipmap chain adds a quarter, a sixteenth and so on, about 4/3 in total: 1024 x 1024
    // with 4 channels comes to 5592405 bytes.
    for (const auto& t : textures)
        if (t) bytes += size_t(t->width()) * size_t(t->height()) * size_t(t->channels()) * 4 / 3;  // with its mipmaps
    return bytes;
}

namespace {

/// Decodes embedded PNG/JPEG images to RGBA8 (tinygltf's own decoder is off: stb lives in texture.cpp).
bool DecodeImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels whatever the file holds; n receives the file's own count
    // and is not used further. Images() relies on exactly width * height * 4 bytes.
    stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &n, 4);
    if (!data) {
        if (err) *err += std::string("image cannot be decoded: ") + stbi_failure_reason();
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The pixels are copied out because stb owns its buffer, which is freed right after.
    image->image.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

// Approximates the sRGB curve by a plain 2.2 gamma, so 0.5 becomes about 0.73. Clamping first
// keeps negative factors out of pow.
float ToSrgb(double linear) { return float(std::pow(std::clamp(linear, 0.0, 1.0), 1.0 / 2.2)); }

/// X mirrors between glTF's right-handed axes and the game's.
const Mat4 kMirror = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));

// Converts a parsed glTF file into a Model. Images must run before Materials, which looks textures
// up in the output. Each step appends or fills its output in file order, so the file's indices
// stay valid in the model. Both references must outlive the reader.
struct Reader {
    const tinygltf::Model& g;
    Model& out;
    // The first failure's text. TextureOf can report trouble only through this, since its null
    // result also means "no texture".
    std::string fault;

    // Returns false so that a check can end with "return Fail(...)". Later messages do not replace
    // the first, which is closest to the cause.
    bool Fail(const std::string& why) {
        if (fault.empty()) fault = why;
        return false;
    }

    /// The bytes of an accessor as `count` elements of `comps` components, after range checks.
    bool Range(int accessor, int wantType, const std::vector<int>& componentTypes, const unsigned char*& data,
               size_t& stride, size_t& count, int& componentType, const std::string& what) {
        // Each index is tested before it is followed: accessor, then buffer view, then buffer. The
        // byte arithmetic below relies on all three.
        if (accessor < 0 || accessor >= int(g.accessors.size()))
            return Fail(what + ": accessor " + std::to_string(accessor) + " out of range");
        const auto& a = g.accessors[size_t(accessor)];
        std::string at = what + " (accessor " + std::to_string(accessor) + ")";
        if (a.type != wantType) return Fail(at + ": wrong element type");
        bool typeOk = false;
        for (int t : componentTypes) typeOk |= a.componentType == t;
        if (!typeOk) return Fail(at + ": unsupported component type");
        // A sparse accessor replaces some elements from a second table, so reading its base data
        // alone would give wrong values.
        if (a.sparse.isSparse) return Fail(at + ": sparse accessors are not supported");
        if (a.bufferView < 0 || a.bufferView >= int(g.bufferViews.size()))
            return Fail(at + ": buffer view " + std::to_string(a.bufferView) + " out of range");
        const auto& view = g.bufferViews[size_t(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= int(g.buffers.size()))
            return Fail(at + ": buffer " + std::to_string(view.buffer) + " out of range");
        const auto& buffer = g.buffers[size_t(view.buffer)].data;
        int compSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
        int comps = tinygltf::GetNumComponentsInType(uint32_t(a.type));
        if (compSize <= 0 || comps <= 0) return Fail(at + ": bad element layout");
        size_t element = size_t(compSize) * size_t(comps);
        // A stride of 0 means tightly packed: 12 bytes for a vector of three floats. Interleaved
        // data gives a larger one.
        stride = view.byteStride ? view.byteStride : element;
        if (stride < element) return Fail(at + ": stride smaller than its element");
        count = a.count;
        // The length is compared with what remains after the offset, because adding the two could
        // wrap around.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
            return Fail(at + ": buffer view outside its buffer");
        // An empty accessor has no last element, and count - 1 would wrap.
        if (count > 0) {
            // End of the last element within the view: three packed float vectors end at 12 * 2 +
            // 12 = 36. This sum can wrap for a huge count, so the test below also bounds the
            // offset and the count on their own.
            size_t last = a.byteOffset + stride * (count - 1) + element;
            if (a.byteOffset > view.byteLength || (count - 1) > (view.byteLength / stride) || last > view.byteLength)
                return Fail(at + ": data outside its buffer view");
        }
        // Points into the parsed file's buffer, so it is valid only while that lives, and it may
        // be unaligned.
        data = buffer.data() + view.byteOffset + a.byteOffset;
        componentType = a.componentType;
        return true;
    }

    // Reads an accessor into a packed float array whatever its stride, and returns the component
    // count in comps.
    bool Floats(int accessor, int type, std::vector<float>& values, int& comps, const std::string& what) {
        const unsigned char* data = nullptr;
        size_t stride = 0, count = 0;
        int ct = 0;
        const std::vector<int> types = {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
        if (!Range(accessor, type, types, data, stride, count, ct, what)) return false;
        bool normalized = g.accessors[size_t(accessor)].normalized;
        // Plain integers have no 0..1 scale, while the conversions below divide by the type's
        // maximum.
        if (ct != TINYGLTF_COMPONENT_TYPE_FLOAT && !normalized) return Fail(what + ": integer data must be normalised");
        comps = tinygltf::GetNumComponentsInType(uint32_t(type));
        // Range has tied count to bytes that are present, so the allocation stays in proportion to
        // the file.
        values.resize(count * size_t(comps));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < comps; ++c) {
                const unsigned char* p = data + i * stride;
                float v = 0;
                if (ct == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                    // Copied rather than cast, since the address need not be aligned for a float.
                    std::memcpy(&v, p + c * 4, 4);
                } else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                    // Maps 0..255 onto 0..1, so 128 becomes about 0.502; shorts do the same with
                    // 65535.
                    v = float(p[c]) / 255.0f;
                } else {
                    uint16_t s;
                    std::memcpy(&s, p + c * 2, 2);
                    v = float(s) / 65535.0f;
                }
                values[i * size_t(comps) + size_t(c)] = v;
            }
        return true;
    }

    // Here out is the caller's index list and hides the member of the same name. All index widths
    // are widened to 32 bits.
    bool Indices(int accessor, size_t vertexCount, std::vector<uint32_t>& out, const std::string& what) {
        if (accessor < 0) {  // not indexed: every three vertices make a triangle
            for (size_t i = 0; i < vertexCount; ++i) out.push_back(uint32_t(i));
            return true;
        }
        const unsigned char* data = nullptr;
        size_t stride = 0, count = 0;
        int ct = 0;
        const std::vector<int> types = {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT};
        if (!Range(accessor, TINYGLTF_TYPE_SCALAR, types, data, stride, count, ct, what + " indices")) return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* p = data + i * stride;
            uint32_t v = 0;
            if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                v = p[0];
            } else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                uint16_t s;
                std::memcpy(&s, p, 2);
                v = s;
            } else {
                std::memcpy(&v, p, 4);
            }
            // With 3 vertices, 0 to 2 are accepted and 3 is refused; an index beyond them would
            // make the draw read outside the vertex data.
            if (v >= vertexCount) return Fail(what + ": index " + std::to_string(v) + " past the last vertex");
            // The file's order is kept. Mirroring x reverses the cross product of a triangle's
            // edges, which turns glTF's counter-clockwise fronts into the winding used by the
            // generated meshes.
            out[i] = v;
        }
        return true;
    }

    // Merges the separate attribute arrays into one interleaved vertex array and gathers the
    // bounds on the way. POSITION is required and sets the vertex count; normals, texture
    // coordinates and colours are optional.
    bool Primitive(const tinygltf::Primitive& p, ModelPrimitive& prim, const std::string& what) {
        // A mode of -1 is accepted as triangles too.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return Fail(what + ": only triangles are supported");
        // Gives -1 for an absent attribute, which the optional reads below take as "skip".
        auto attr = [&](const char* n) {
            auto it = p.attributes.find(n);
            return it == p.attributes.end() ? -1 : it->second;
        };
        std::vector<float> pos, nrm, uv, col;
        int comps = 0;
        if (attr("POSITION") < 0) return Fail(what + ": no POSITION");
        if (!Floats(attr("POSITION"), TINYGLTF_TYPE_VEC3, pos, comps, what + " POSITION")) return false;
        size_t n = pos.size() / 3;
        if (attr("NORMAL") >= 0 && !Floats(attr("NORMAL"), TINYGLTF_TYPE_VEC3, nrm, comps, what + " NORMAL")) return false;
        if (attr("TEXCOORD_0") >= 0 && !Floats(attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, uv, comps, what + " TEXCOORD_0"))
            return false;
        int colComps = 0;
        if (int c = attr("COLOR_0"); c >= 0) {
            // Colours may have three or four components, so the accessor is peeked at first. A bad
            // index or another type falls back to four, and Floats then reports the fault.
            int type = c < int(g.accessors.size()) ? g.accessors[size_t(c)].type : TINYGLTF_TYPE_VEC4;
            if (type != TINYGLTF_TYPE_VEC3) type = TINYGLTF_TYPE_VEC4;
            if (!Floats(c, type, col, colComps, what + " COLOR_0")) return false;
        }
        // An empty array means the attribute is absent. The others must match the vertex count,
        // since the loop below indexes them all by vertex.
        if ((!nrm.empty() && nrm.size() != n * 3) || (!uv.empty() && uv.size() != n * 2) ||
            (!col.empty() && col.size() != n * size_t(colComps)))
            return Fail(what + ": attributes of different lengths");
        if (!Indices(p.indices, n, prim.indices, what)) return false;
        if (prim.indices.size() % 3 != 0) return Fail(what + ": index count not a multiple of 3");
        // A negative material index passes and is kept: it means the primitive names no material.
        if (p.material >= int(g.materials.size())) return Fail(what + ": material " + std::to_string(p.material) + " out of range");
        prim.material = p.material;
        prim.vertices.resize(n * ModelPrimitive::kFloatsPerVertex);
        // The bounds start inside out so that the first vertex sets both ends; a primitive without
        // vertices leaves them that way.
        prim.boundsMin = Vec3(1e30f);
        prim.boundsMax = Vec3(-1e30f);
        for (size_t i = 0; i < n; ++i) {
            float* v = &prim.vertices[i * ModelPrimitive::kFloatsPerVertex];
            // Positions and normals are mirrored in x alike, matching the node matrices from
            // LocalOf.
            Vec3 pp(-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
            // Without normals in the file, every vertex gets one pointing straight up.
            Vec3 nn = nrm.empty() ? Vec3(0, 1, 0) : Vec3(-nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]);
            v[0] = pp.x, v[1] = pp.y, v[2] = pp.z;
            v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
            // glTF's v runs down the picture; the game's textures have v = 0 at the bottom row.
            v[6] = uv.empty() ? 0.0f : uv[i * 2];
            v[7] = uv.empty() ? 0.0f : 1.0f - uv[i * 2 + 1];
            // Missing colours become white and a missing alpha becomes 1, so multiplying by the
            // vertex colour changes nothing.
            for (int c = 0; c < 4; ++c)
                v[8 + c] = col.empty() ? 1.0f : c < colComps ? col[i * size_t(colComps) + size_t(c)] : 1.0f;
            prim.boundsMin = glm::min(prim.boundsMin, pp);
            prim.boundsMax = glm::max(prim.boundsMax, pp);
        }
        return true;
    }

    // A negative index gives null without a fault, as the slot is simply unused. A broken
    // reference also gives null but sets fault, so callers must test that afterwards.
    std::shared_ptr<Texture> TextureOf(int index, const std::string& what) {
        if (index < 0) return nullptr;
        if (index >= int(g.textures.size())) {
            Fail(what + ": texture " + std::to_string(index) + " out of range");
            return nullptr;
        }
        // A glTF texture names an image, and Images() adds one texture per image, so the source
        // index fits the output list directly. Textures that name the same image share one object.
        int source = g.textures[size_t(index)].source;
        if (source < 0 || source >= int(out.textures.size()) || !out.textures[size_t(source)]) {
            Fail(what + ": texture " + std::to_string(index) + " has no image");
            return nullptr;
        }
        return out.textures[size_t(source)];
    }

    bool Images() {
        for (size_t i = 0; i < g.images.size(); ++i) {
            const auto& im = g.images[i];
            // Also catches an image entry whose pixels were never decoded.
            if (im.width <= 0 || im.height <= 0 || im.image.size() != size_t(im.width) * size_t(im.height) * 4)
                return Fail("image " + std::to_string(i) + " has no pixels");
            // The game's textures keep the top row first, as the file does.
            auto t = std::make_shared<Texture>(im.width, im.height, im.image);
            t->name = im.name.empty() ? "image" + std::to_string(i) : im.name;
            out.textures.push_back(t);
        }
        return true;
    }

    // Only the horizontal wrap and the magnification filter are read, and mirrored repeat counts
    // as repeat. The settings sit on the image's texture, so where several glTF textures use one
    // image, the last one applied decides.
    void Sampler(int texture, Texture& t) {
        int s = g.textures[size_t(texture)].sampler;
        // Without a sampler the texture keeps its default settings.
        if (s < 0 || s >= int(g.samplers.size())) return;
        t.repeat = g.samplers[size_t(s)].wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        t.pointFilter = g.samplers[size_t(s)].magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
    }

    bool Materials() {
        for (size_t i = 0; i < g.materials.size(); ++i) {
            const auto& gm = g.materials[i];
            std::string what = "material '" + gm.name + "'";
            auto m = std::make_shared<Material>();
            m->name = gm.name;
            const auto& pbr = gm.pbrMetallicRoughness;
            // glTF's factors are linear; the game's material colours are sRGB, as scene files give them.
            if (pbr.baseColorFactor.size() == 4)
                m->color = Color(ToSrgb(pbr.baseColorFactor[0]), ToSrgb(pbr.baseColorFactor[1]),
                                 ToSrgb(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3]));
            m->metallic = Clamp01(float(pbr.metallicFactor));
            // Smoothness is the complement of roughness: 0.3 becomes 0.7.
            m->smoothness = 1.0f - Clamp01(float(pbr.roughnessFactor));
            m->mainTexture = TextureOf(pbr.baseColorTexture.index, what);
            m->metallicRoughnessMap = TextureOf(pbr.metallicRoughnessTexture.index, what);
            m->normalMap = TextureOf(gm.normalTexture.index, what);
            m->normalScale = float(gm.normalTexture.scale);
            m->occlusionMap = TextureOf(gm.occlusionTexture.index, what);
            m->occlusionStrength = Clamp01(float(gm.occlusionTexture.strength));
            m->emissionMap = TextureOf(gm.emissiveTexture.index, what);
            // Must come before the loop below, which follows texture and image indices unchecked
            // and relies on TextureOf having accepted them.
            if (!fault.empty()) return false;
            for (int t : {pbr.baseColorTexture.index, gm.normalTexture.index, gm.occlusionTexture.index,
                          gm.emissiveTexture.index, pbr.metallicRoughnessTexture.index})
                if (t >= 0) Sampler(t, *out.textures[size_t(g.textures[size_t(t)].source)]);
            // A map switches emission on even when its factor is zero; with neither a map nor a
            // positive factor the keyword stays off.
            if (gm.emissiveFactor.size() == 3 &&
                (gm.emissiveFactor[0] > 0 || gm.emissiveFactor[1] > 0 || gm.emissiveFactor[2] > 0 || m->emissionMap)) {
                m->emissionColor = Color(ToSrgb(gm.emissiveFactor[0]), ToSrgb(gm.emissiveFactor[1]), ToSrgb(gm.emissiveFactor[2]), 1);
                m->EnableKeyword("_EMISSION");
            }
            // Other alpha modes keep the default shader.
            if (gm.alphaMode == "BLEND") m->shader = "Transparent";
            out.materials.push_back(m);
        }
        return true;
    }

    // Adds one mesh per glTF mesh, so a node's mesh index needs no translation. The names in the
    // message text only serve to locate a fault.
    bool Meshes() {
        for (size_t i = 0; i < g.meshes.size(); ++i) {
            ModelMesh mesh;
            mesh.name = g.meshes[i].name;
            for (size_t p = 0; p < g.meshes[i].primitives.size(); ++p) {
                ModelPrimitive prim;
                std::string what = "mesh '" + mesh.name + "' primitive " + std::to_string(p);
                if (!Primitive(g.meshes[i].primitives[p], prim, what)) return false;
                mesh.primitives.push_back(std::move(prim));
            }
            out.meshes.push_back(std::move(mesh));
        }
        return true;
    }

    // A node gives either a full matrix or separate translation, rotation and scale, each
    // optional. The parts are multiplied in that order, so a point is scaled first and moved last.
    static Mat4 LocalOf(const tinygltf::Node& n) {
        Mat4 m(1.0f);
        if (n.matrix.size() == 16) {
            // Both glTF and glm store matrices by column, so the numbers are copied straight
            // across.
            for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[size_t(i)]);
        } else {
            if (n.translation.size() == 3) m = glm::translate(m, Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
            if (n.rotation.size() == 4)
                m *= glm::mat4_cast(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
            if (n.scale.size() == 3) m = glm::scale(m, Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
        }
        // The mirror is its own inverse, so in a chain of nodes the inner pairs cancel and parent
        // * child still holds. A translation of (1, 2, 3) becomes (-1, 2, 3).
        return kMirror * m * kMirror;
    }

    bool Nodes() {
        // Sized up front because a node may list children that come later, and their parent is
        // written by index.
        out.nodes.resize(g.nodes.size());
        for (size_t i = 0; i < g.nodes.size(); ++i) {
            const auto& n = g.nodes[i];
            ModelNode& node = out.nodes[i];
            node.name = n.name;
            node.local = LocalOf(n);
            if (n.mesh >= int(g.meshes.size())) return Fail("node '" + n.name + "': mesh " + std::to_string(n.mesh) + " out of range");
            node.mesh = n.mesh;
            for (int c : n.children) {
                if (c < 0 || c >= int(g.nodes.size())) return Fail("node '" + n.name + "': child " + std::to_string(c) + " out of range");
                // The parent stays negative until some node claims the child, so a child listed
                // twice by one node is refused here as well.
                if (out.nodes[size_t(c)].parent >= 0 || c == int(i)) return Fail("node '" + n.name + "': child " + std::to_string(c) + " has two parents");
                out.nodes[size_t(c)].parent = int(i);
                node.children.push_back(c);
            }
        }
        // A cycle leaves some node with no way up to a root.
        for (size_t i = 0; i < out.nodes.size(); ++i) {
            int n = int(i);
            for (size_t steps = 0; n >= 0; ++steps) {
                // A path without a cycle visits each node at most once, so more steps than nodes
                // proves a loop. NodeToModel depends on this check to finish.
                if (steps > out.nodes.size()) return Fail("node '" + out.nodes[i].name + "' is its own ancestor");
                n = out.nodes[size_t(n)].parent;
            }
        }
        return true;
    }
};

}  // namespace

// Checks the container's header and chunk lengths by hand, lets the parser read it, then has
// Reader build the model. On failure it returns null and, if error is given, fills it with a
// message that carries the name.
std::shared_ptr<Model> LoadModelFromMemory(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Model> {
        if (error) *error = "model '" + name + "': " + why;
        return nullptr;
    };
    // The header is 12 bytes: magic, version and total length at 0, 4 and 8. Testing the size
    // first keeps the reads below in bounds.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) return fail("not a glTF binary (no 'glTF' magic)");
    uint32_t version = 0, length = 0;
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&length, bytes.data() + 8, 4);
    if (version != 2) return fail("glTF version " + std::to_string(version) + ", not 2");
    // Bytes beyond the stated length are tolerated; missing ones are not.
    if (length > bytes.size()) return fail("truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(length) + " bytes");
    // The parser's own check of the BIN chunk forgets the chunk's 8-byte header and would read past
    // the end of the file, so the chunks are walked here first.
    if (length >= 20) {
        uint32_t jsonLength = 0;
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        // 12 bytes of file header and 8 of chunk header precede the JSON, so 100 bytes of JSON put
        // the next chunk at 120. The 64-bit sum cannot wrap for a large stated length.
        uint64_t binAt = 20ull + jsonLength;
        if (binAt > length) return fail("the JSON chunk runs past the end of the file");
        // A file may end after the JSON; the BIN header is read only when all 8 of its bytes are
        // there.
        if (binAt + 8 <= length) {
            uint32_t binLength = 0;
            std::memcpy(&binLength, bytes.data() + binAt, 4);
            // With the chunk at 120 and 64 bytes of data, the file must be at least 192 bytes
            // long.
            if (binAt + 8 + binLength > length) return fail("the BIN chunk runs past the end of the file");
        }
    }

    // The parser reports most faults, but some damaged files make it (or a lookup after it) throw:
    // those are refusals too.
    try {
        tinygltf::TinyGLTF loader;
        // Must be set before loading, because the built-in decoder is compiled out.
        loader.SetImageLoader(DecodeImage, nullptr);
        tinygltf::Model g;
        std::string err, warn;
        if (!loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), unsigned(bytes.size()), "", tinygltf::REQUIRE_VERSION))
            return fail(err.empty() ? "cannot be parsed" : err);
        auto model = std::make_shared<Model>();
        model->name = name;
        Reader r{g, *model, {}};
        // The steps stop at the first failure, and the partly filled model is dropped with its
        // pointer. A finished model keeps its own data and does not refer to the parsed file,
        // which ends with this block.
        if (!r.Images() || !r.Materials() || !r.Meshes() || !r.Nodes()) return fail(r.fault);
        return model;
    } catch (const std::exception& e) {
        return fail(std::string("cannot be parsed: ") + e.what());
    }
}

// Resolves the path through the asset library, reads the file under the model size cap and parses
// it from memory.
std::shared_ptr<Model> LoadModel(const std::string& path, std::string* error) {
    std::string full = AssetLibrary::Global().PathOf(path);
    std::string text, why;
    if (!ReadRegularFile(full, FileCaps::kModel, text, why)) {
        if (error) *error = "model '" + full + "': " + why;
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Messages carry the full path, while a loaded model is renamed to the path the caller asked
    // for.
    auto m = LoadModelFromMemory(bytes, full, error);
    if (m) m->name = path;
    return m;
}

}  // namespace eng
