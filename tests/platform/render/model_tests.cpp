// The glTF loader: a small .glb made here (a parent and a child node, one mesh of two primitives,
// two materials, an embedded picture) is read into game axes; damaged files are refused with
// their name and the fault, never a crash.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/core.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "render_fixture.h"

namespace eng {
namespace {

using nlohmann::json;

/// Builds a .glb in memory: JSON chunk and one binary chunk, both padded to 4 bytes.
struct GlbFixture {
    // Has no "buffers" entry: Bytes() adds it to a copy from the final size of bin, so views can
    // still be added after Good() has returned.
    json doc;
    std::vector<uint8_t> bin;

    // Appends the bytes to bin on a 4-byte boundary, records a view of them and returns its index.
    // The padding belongs to no view. In Good() the first indices take 6 bytes from offset 144 and
    // end at 150, so the next positions start at 152.
    int AddView(const void* data, size_t bytes) {
        while (bin.size() % 4) bin.push_back(0);
        // Read only after the padding has gone in; taken earlier, the view would begin on padding
        // bytes.
        size_t offset = bin.size();
        auto* p = static_cast<const uint8_t*>(data);
        bin.insert(bin.end(), p, p + bytes);
        // The first push_back turns the missing entry into an array, so no set-up is needed before
        // the first view.
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        return int(doc["bufferViews"].size()) - 1;
    }
    // `comps` must agree with `type`, as the count comes from it: 9 floats as VEC3 with 3
    // components make 3 vertices. Nothing here checks that they match.
    int AddAccessor(const std::vector<float>& v, const char* type, int comps) {
        int view = AddView(v.data(), v.size() * 4);
        doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5126}, {"count", v.size() / size_t(comps)}, {"type", type}});
        return int(doc["accessors"].size()) - 1;
    }
    int AddIndices(const std::vector<uint16_t>& v) {
        int view = AddView(v.data(), v.size() * 2);
        doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
        return int(doc["accessors"].size()) - 1;
    }

    /// Two triangles in two primitives, a 2x2 picture as base colour of the second material.
    static GlbFixture Good() {
        GlbFixture f;
        f.doc["asset"] = {{"version", "2.0"}};
        // The order of these calls fixes the view and accessor numbers, and the damage cases rely
        // on them: accessor 0 is these positions and view 1 is the normals. Add new data after the
        // existing calls, or those cases damage something else.
        int pos = f.AddAccessor({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
        int nrm = f.AddAccessor({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
        // The third v, 0.25, is neither 0 nor 1, so a flipped v (0.75) can be told from an
        // unflipped one.
        int uv = f.AddAccessor({0, 0, 1, 0, 0, 0.25f}, "VEC2", 2);
        int col = f.AddAccessor({0.5f, 0.5f, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "VEC4", 4);
        int idx = f.AddIndices({0, 1, 2});
        // This triangle gets no normals, which makes the loader supply its own.
        int pos2 = f.AddAccessor({0, 0, 2, 0, 1, 2, 1, 0, 2}, "VEC3", 3);
        int idx2 = f.AddIndices({0, 1, 2});
        std::vector<uint8_t> png = Png();
        int img = f.AddView(png.data(), png.size());
        // json::array states that the outer level is a list; with bare braces the library would
        // have to deduce from the contents whether an array or an object is meant.
        f.doc["images"] = json::array({{{"bufferView", img}, {"mimeType", "image/png"}, {"name", "checker"}}});
        // The loader test expects this sampler to arrive as point filtering without repeat.
        f.doc["samplers"] = json::array({{{"magFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}}});
        f.doc["textures"] = json::array({{{"source", 0}, {"sampler", 0}}});
        // Paint uses plain factors and no emission, while Lamp points every map at the one
        // texture. Between them they cover the keyword both off and on.
        f.doc["materials"] = json::array({
            {{"name", "Paint"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.5, 0.0, 1.0}}, {"metallicFactor", 0.25}, {"roughnessFactor", 0.4}}}},
            {{"name", "Lamp"}, {"emissiveFactor", {1.0, 0.9, 0.2}}, {"normalTexture", {{"index", 0}, {"scale", 0.5}}},
             {"occlusionTexture", {{"index", 0}, {"strength", 0.7}}},
             {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicRoughnessTexture", {{"index", 0}}}}}},
        });
        f.doc["meshes"] = json::array({{{"name", "Parts"}, {"primitives", json::array({
            {{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}, {"COLOR_0", col}}}, {"indices", idx}, {"material", 0}},
            {{"attributes", {{"POSITION", pos2}}}, {"indices", idx2}, {"material", 1}},
        })}}});
        // The mesh hangs on the child, so reaching its place takes both translations: x is 1 + 2 =
        // 3 in the file's axes.
        f.doc["nodes"] = json::array({
            {{"name", "Root"}, {"children", {1}}, {"translation", {1.0, 2.0, 3.0}}},
            {{"name", "Arm"}, {"mesh", 0}, {"translation", {2.0, 0.0, 0.0}}},
        });
        f.doc["scenes"] = json::array({{{"nodes", {0}}}});
        f.doc["scene"] = 0;
        return f;
    }

    // Gets encoded PNG bytes by writing a temporary file with WritePng and reading it back. The
    // file is removed before the return.
    static std::vector<uint8_t> Png() {
        // One file per process: ctest runs the cases side by side.
        std::string path =
            (std::filesystem::temp_directory_path() / ("santiye-model-" + std::to_string(::getpid()) + ".png")).string();
        // Four RGBA pixels: red and green, then blue and white.
        WritePng(path, 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
        std::ifstream in(path, std::ios::binary);
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return bytes;
    }

    // Works on copies of doc and bin, so the fixture is unchanged and any edit made before the
    // call ends up in the file. The buffer length given in the JSON is that of bin before its
    // final padding.
    std::vector<uint8_t> Bytes() {
        json d = doc;
        d["buffers"] = json::array({{{"byteLength", bin.size()}}});
        // Padded with spaces rather than zeros, because trailing spaces leave the chunk valid
        // JSON.
        std::string text = d.dump();
        while (text.size() % 4) text += ' ';
        std::vector<uint8_t> b = bin;
        while (b.size() % 4) b.push_back(0);
        std::vector<uint8_t> out;
        // 28 is the 12-byte file header plus two chunk headers of 8 bytes each.
        out.reserve(28 + text.size() + b.size());
        // Writes the low byte first whatever the host's byte order. Version 2 becomes 2, 0, 0, 0
        // from offset 4, which is why the WrongVersion case need only change b[4].
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
        };
        for (char ch : std::string("glTF")) out.push_back(uint8_t(ch));
        u32(2);
        // The length covers the whole file, this header included: 1000 bytes of JSON and 200 of
        // data give 12 + 8 + 1000 + 8 + 200 = 1228.
        u32(uint32_t(12 + 8 + text.size() + 8 + b.size()));
        u32(uint32_t(text.size()));
        u32(0x4E4F534A);  // JSON
        out.insert(out.end(), text.begin(), text.end());
        u32(uint32_t(b.size()));
        u32(0x004E4942);  // BIN
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

TEST(ModelLoaderTest, ReadsHierarchyPrimitivesAndMaterialsInGameAxes) {
    std::string error;
    auto m = LoadModelFromMemory(GlbFixture::Good().Bytes(), "fixture.glb", &error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->nodes.size(), 2u);
    // Nodes are expected in file order, so the indices written in the fixture still hold after
    // loading.
    int root = m->FindNode("Root"), arm = m->FindNode("Arm");
    ASSERT_EQ(root, 0);
    ASSERT_EQ(arm, 1);
    EXPECT_EQ(m->FindNode("Missing"), -1);
    EXPECT_EQ(m->nodes[1].parent, 0);
    EXPECT_EQ(m->nodes[0].children, std::vector<int>{1});
    // glTF's +X is the game's -X: translations are mirrored, and the child sits at the sum.
    Vec3 armAt = Vec3(m->NodeToModel(arm)[3]);
    EXPECT_NEAR(armAt.x, -3.0f, 1e-5f);
    EXPECT_NEAR(armAt.y, 2.0f, 1e-5f);
    EXPECT_NEAR(armAt.z, 3.0f, 1e-5f);

    ASSERT_EQ(m->meshes.size(), 1u);
    ASSERT_EQ(m->meshes[0].primitives.size(), 2u);
    const ModelPrimitive& p0 = m->meshes[0].primitives[0];
    ASSERT_EQ(p0.VertexCount(), 3u);
    // Vertices lie interleaved in one float array, so vertex n starts at n * kFloatsPerVertex. The
    // checks below fix parts of the layout: position x at 0, normal y at 4, texture v at 7 and the
    // first colour channel at 8.
    const float* v1 = &p0.vertices[ModelPrimitive::kFloatsPerVertex];
    EXPECT_FLOAT_EQ(v1[0], -1.0f);  // position x mirrored
    EXPECT_FLOAT_EQ(v1[7], 1.0f);   // v flipped: the picture's top row is v = 1
    const float* v2 = &p0.vertices[2 * ModelPrimitive::kFloatsPerVertex];
    // 1 - 0.25, from the third vertex.
    EXPECT_FLOAT_EQ(v2[7], 0.75f);
    EXPECT_FLOAT_EQ(p0.vertices[8], 0.5f);  // vertex colour (baked occlusion)
    // The index order is expected to stay as in the file, although mirroring x reverses the turn
    // of the triangle.
    EXPECT_EQ(p0.indices, (std::vector<uint32_t>{0, 1, 2}));
    // Bounds are taken after mirroring: x values 0, 1, 0 become 0, -1, 0, so the minimum is -1.
    EXPECT_FLOAT_EQ(p0.boundsMin.x, -1.0f);
    EXPECT_FLOAT_EQ(p0.boundsMax.y, 1.0f);
    const ModelPrimitive& p1 = m->meshes[0].primitives[1];
    EXPECT_EQ(p1.material, 1);
    EXPECT_FLOAT_EQ(p1.vertices[4], 1.0f);  // no normals in the file: up

    ASSERT_EQ(m->materials.size(), 2u);
    const Material& paint = *m->materials[0];
    EXPECT_EQ(paint.name, "Paint");
    // The expected number is 0.5 to the power 1/2.2. The piecewise sRGB formula gives about 0.735,
    // which is outside this tolerance.
    EXPECT_NEAR(paint.color.g, 0.7297f, 1e-3f);  // linear 0.5 as sRGB
    EXPECT_FLOAT_EQ(paint.color.r, 1.0f);
    EXPECT_FLOAT_EQ(paint.metallic, 0.25f);
    // Smoothness is one minus the file's roughness of 0.4.
    EXPECT_FLOAT_EQ(paint.smoothness, 0.6f);
    EXPECT_FALSE(paint.IsKeywordEnabled("_EMISSION"));
    const Material& lamp = *m->materials[1];
    EXPECT_TRUE(lamp.IsKeywordEnabled("_EMISSION"));
    // The same curve applied to the emissive green: 0.9 to the power 1/2.2.
    EXPECT_NEAR(lamp.emissionColor.g, 0.9532f, 1e-3f);
    ASSERT_TRUE(lamp.mainTexture);
    EXPECT_EQ(lamp.mainTexture->width(), 2);
    EXPECT_EQ(lamp.mainTexture->GetPixel(1, 0).g, 1.0f);  // top row: red, green
    EXPECT_TRUE(lamp.mainTexture->pointFilter);
    EXPECT_FALSE(lamp.mainTexture->repeat);
    EXPECT_TRUE(lamp.normalMap);
    EXPECT_FLOAT_EQ(lamp.normalScale, 0.5f);
    EXPECT_TRUE(lamp.occlusionMap);
    EXPECT_FLOAT_EQ(lamp.occlusionStrength, 0.7f);
    EXPECT_TRUE(lamp.metallicRoughnessMap);
    // The right side is the vertex data alone: two primitives of three vertices, 4 bytes a float.
    // The strict comparison means something besides the vertices must be counted.
    EXPECT_GT(m->MemoryBytes(), 2u * 3u * ModelPrimitive::kFloatsPerVertex * 4u);
}

struct BadCase {
    // Serves as the test's name and as part of the temporary file's name, so it must be unique and
    // hold only letters, digits or underscores.
    const char* name;
    // A function, so the file is built when its case runs and not when the list of cases is made.
    std::function<std::vector<uint8_t>()> bytes;
    const char* fault;  // part of the message
};

// Applies the edit before the bytes are laid out, so the chunk lengths and padding still fit and
// the edit is the only damage. Cases that break the container itself change the result of Bytes()
// instead.
std::vector<uint8_t> Edited(const std::function<void(GlbFixture&)>& edit) {
    GlbFixture f = GlbFixture::Good();
    edit(f);
    return f.Bytes();
}

class ModelLoaderRefusesTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ModelLoaderRefusesTest, NamesTheFileAndTheFault) {
    // The case name and process id keep cases running side by side from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() /
                        (std::string("bad-") + GetParam().name + "-" + std::to_string(::getpid()) + ".glb")).string();
    {
        std::vector<uint8_t> b = GetParam().bytes();
        // The inner scope closes the stream, so everything is on disk before LoadModel opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    std::string error;
    auto m = LoadModel(path, &error);
    // Removed ahead of the checks, so a failing case leaves no file behind.
    std::remove(path.c_str());
    EXPECT_FALSE(m);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Each case has one fault and expects words particular to it. Six bytes with the right magic are
// still reported under "magic", as the header is too short. A count of 400 positions needs 4800
// bytes from a 36-byte view. NodeCycle makes Root a child of Arm, which is already Root's child.
INSTANTIATE_TEST_SUITE_P(
    Damaged, ModelLoaderRefusesTest,
    ::testing::Values(
        BadCase{"Truncated", [] { auto b = GlbFixture::Good().Bytes(); b.resize(b.size() / 2); return b; }, "truncated"},
        BadCase{"TruncatedHeader", [] { return std::vector<uint8_t>{'g', 'l', 'T', 'F', 2, 0}; }, "magic"},
        BadCase{"WrongMagic", [] { auto b = GlbFixture::Good().Bytes(); b[0] = 'G'; return b; }, "magic"},
        BadCase{"WrongVersion", [] { auto b = GlbFixture::Good().Bytes(); b[4] = 1; return b; }, "version 1"},
        BadCase{"BufferIndexOutOfRange",
                [] { return Edited([](GlbFixture& f) { f.doc["bufferViews"][0]["buffer"] = 5; }); }, "buffer 5 out of range"},
        BadCase{"ViewPastItsBuffer",
                [] { return Edited([](GlbFixture& f) { f.doc["bufferViews"][1]["byteLength"] = 1 << 20; }); }, "outside its buffer"},
        BadCase{"AccessorPastItsView",
                [] { return Edited([](GlbFixture& f) { f.doc["accessors"][0]["count"] = 400; }); }, "outside its buffer view"},
        BadCase{"IndexPastLastVertex",
                [] {
                    return Edited([](GlbFixture& f) {
                        // The primitive has three vertices, so 2 is the last valid index and 9 is
                        // past it.
                        std::vector<uint16_t> bad = {0, 1, 9};
                        // Appending a new accessor leaves the numbers of the others alone; only
                        // the index value is wrong, not its view or count.
                        f.doc["meshes"][0]["primitives"][0]["indices"] = f.AddIndices(bad);
                    });
                },
                "past the last vertex"},
        BadCase{"MaterialOutOfRange",
                [] { return Edited([](GlbFixture& f) { f.doc["meshes"][0]["primitives"][1]["material"] = 7; }); }, "material 7"},
        BadCase{"NodeCycle", [] { return Edited([](GlbFixture& f) { f.doc["nodes"][1]["children"] = {0}; }); }, "node"},
        BadCase{"NotJson", [] {
                    auto b = GlbFixture::Good().Bytes();
                    // Offset 20 is where the JSON text starts, after the 12-byte file header and
                    // the 8-byte chunk header. The lengths stay right, so the fault is met in the
                    // text itself.
                    std::memset(b.data() + 20, '{', 8);
                    return b;
                }, "model"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// Files the fuzzer found: one makes the parser throw rather than report, one has a BIN chunk whose
// length reaches past the file (the parser would read beyond it).
struct FoundFile {
    const char* name;
    // Looked up in the test data folder of the source tree.
    const char* file;
    const char* says;
};

class FoundFileTest : public ::testing::TestWithParam<FoundFile> {};

TEST_P(FoundFileTest, IsRefusedWithTheFileNamed) {
    std::ifstream in(std::string(SANTIYE_SOURCE_DIR "/tests/platform/render/data/") + GetParam().file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened also reads as no bytes; without this check, a missing data
    // file could pass for a refused model.
    ASSERT_FALSE(bytes.empty());
    std::string error;
    // The name handed in differs from the file's own, so the message must take it from this
    // argument.
    EXPECT_FALSE(LoadModelFromMemory(bytes, "found.glb", &error));
    EXPECT_NE(error.find("found.glb"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(ModelLoader, FoundFileTest,
                         ::testing::Values(FoundFile{"ParserThrows", "throws-out-of-range.glb", "cannot be parsed"},
                                           FoundFile{"BinChunkPastTheEnd", "bin-chunk-past-end.glb", "BIN chunk runs past"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelLoaderTest, MissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(LoadModel("/nonexistent/truck.glb", &error));
    EXPECT_NE(error.find("/nonexistent/truck.glb"), std::string::npos);
}

TEST(ModelLoaderTest, ShippedModelsLoadWithTheirNamedNodes) {
    struct Want {
        const char* file;
        // Nodes that must be present; the model may hold others.
        std::vector<const char*> nodes;
    };
    const std::vector<Want> shipped = {
        {"models/truck.glb", {"Body", "Wheel"}},
        {"models/trailer.glb", {"Deck", "Headboard", "Coupling", "Leg"}},
        {"models/cargo.glb", {"Crate", "Pallet", "Sacks", "Pipe"}},
        {"models/crane.glb", {"Carrier", "Wheel", "UpperWorks", "BoomBase", "Section1", "Section2", "Section3", "Section4",
                              "BoomHead", "LuffBarrel", "LuffRod", "CraneCab", "OutriggerBeam", "Jack", "Pad", "HookBlock", "Hook"}},
        {"models/site.glb", {"FencePanel", "Barrier", "Cone", "LampPost", "Container", "SiteCabin", "TowerCrane",
                             "Scaffolding", "GravelPile", "Tree", "Sign", "Office", "Warehouse", "Store"}},
    };
    for (const Want& w : shipped) {
        std::string error;
        auto m = LoadModel(std::string(SANTIYE_SOURCE_DIR) + "/assets/" + w.file, &error);
        ASSERT_TRUE(m) << error;
        for (const char* n : w.nodes) {
            int i = m->FindNode(n);
            ASSERT_GE(i, 0) << w.file << " has no node " << n;
            // Stops the test before a negative mesh index is used to look up the mesh below.
            ASSERT_GE(m->nodes[size_t(i)].mesh, 0) << n;
            EXPECT_FALSE(m->meshes[size_t(m->nodes[size_t(i)].mesh)].primitives.empty()) << n;
        }
    }
}

class ModelRenderTest : public test::RenderFixture {};

TEST_F(ModelRenderTest, NodeIsDrawnInItsObjectsSpaceWithItsMaterial) {
    // A 2x2 m quad built from the fixture's first primitive, scaled up, in front of the camera.
    std::string error;
    auto m = LoadModelFromMemory(GlbFixture::Good().Bytes(), "fixture.glb", &error);
    ASSERT_TRUE(m) << error;
    AddCamera({0, 0, 5}, {0, 0, 0});
    AddSun({0.2f, -0.3f, -1.0f}, false);
    auto& o = rt.CreateObject("Part");
    o.transform().SetPosition({0, 0, 0});
    auto& r = o.AddComponent<MeshRenderer>();
    r.model = AssetRef<Model>(m);
    // Arm sits at (-3, 2, 3) within the model, yet the triangle is expected at the object's
    // origin: the node's own placement is left out.
    r.node = "Arm";
    // Scales the unit triangle to 4 m. The second primitive moves from z = 2 to z = 8, behind the
    // camera at z = 5, so only the painted one can be seen.
    r.size = Vec3(4.0f);
    rt.Frame(0.02);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(px, w, h));
    // The triangle spans game x 0..-4 (mirrored), y 0..4, its front toward +Z: seen from +Z, -X is on the right.
    test::Mean inside = test::MeanAround(px, w, h, {float(w) * 0.5f + 40.0f, float(h) * 0.5f + 25.0f}, 2);
    EXPECT_GT(inside.r, inside.b + 0.2f);  // orange paint
    EXPECT_GT(inside.r, 0.3f);
    // The same height on the other side of the origin, where the triangle would show if x were not
    // mirrored.
    test::Mean outside = test::MeanAround(px, w, h, {float(w) * 0.5f - 60.0f, float(h) * 0.5f + 25.0f}, 2);
    EXPECT_LT(outside.r, inside.r - 0.1f);
}

}  // namespace
}  // namespace eng
