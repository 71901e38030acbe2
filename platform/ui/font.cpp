/*
 * Turns UTF-8 text into positioned glyph quads and the texture they are cut from, using one
 * regular and one bold font. Layout decodes the string, breaks it into lines, and places each
 * glyph from an atlas that AtlasFor bakes per pixel size and weight. Baked atlases stay in a
 * bounded cache ordered by a use counter, and a full cache drops the one unused longest. The code
 * range table ties the steps together: it decides what gets packed, how packed entries map back to
 * code points, and what HasGlyph can confirm.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "platform/core/log.h"

namespace eng {

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Atlases kept at once; resizing a window walks through many sizes.
constexpr size_t kMaxAtlases = 24;

struct CodeRange {
    int first, count;
};
// ASCII, Latin-1, Latin Extended-A (ğ ı ş İ...), dashes, quotes and bullets, euro sign, arrows, turning
// arrows (↺ ↻), triangles, check and cross marks (✓ ✕).
constexpr CodeRange kRanges[] = {{32, 95},    {160, 96},  {256, 128},  {0x2010, 24}, {0x20AC, 1},
                                 {0x2190, 4}, {0x21BA, 2}, {0x25B2, 11}, {0x2713, 4}};

}  // namespace

// stbtt_fontinfo keeps a pointer into `data`, so the bytes must stay in place for as long as
// `info` is used. A missing or empty file leaves `data` empty, and the && chain then stops before
// parsing.
struct FontCache::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    explicit Face(const char* path) {
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        auto size = f ? std::streamoff(f.tellg()) : 0;
        data.resize(size_t(std::max<std::streamoff>(size, 0)));
        f.seekg(0);
        ok = !data.empty() && f.read(reinterpret_cast<char*>(data.data()), size) &&
             stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
};

struct FontCache::Atlas {
    // Held by shared_ptr, so a copy taken elsewhere keeps the texture alive after the cache drops
    // this atlas.
    std::shared_ptr<Texture> texture;
    std::unordered_map<uint32_t, stbtt_packedchar> glyphs;
    int width = 0, height = 0;
    float ascent = 0, lineHeight = 0;
    long lastUse = 0;
};

// Malformed input yields U+FFFD and advances a single byte, so decoding picks up again at the next
// valid lead byte. Example: C4 9F has extra = 1, so C4 & 1F = 4, and (4 << 6) | 1F = 0x11F, which
// is ğ.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Covers stray continuation bytes and sequences cut off by the end of the string; the
        // reads below rely on it to stay in range.
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            auto b = uint8_t(s[i + size_t(k)]);
            bad = bad || (b >> 6) != 2;
            cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        i += bad ? 1 : size_t(extra) + 1;
    }
    return out;
}

FontCache::FontCache() : regular_(std::make_unique<Face>(kRegularPath)) {
    if (!regular_->ok) Log::Warn("ui", std::string("cannot read the font ") + kRegularPath + ": texts are not drawn");
}

FontCache::~FontCache() = default;

bool FontCache::ok() const { return regular_->ok; }

bool FontCache::HasGlyph(uint32_t codePoint, bool bold) {
    // A newline needs no glyph because BreakLines consumes it before any lookup.
    if (codePoint == '\n') return true;
    bool packed = false;
    for (const CodeRange& r : kRanges)
        if (codePoint >= uint32_t(r.first) && codePoint < uint32_t(r.first + r.count)) packed = true;
    if (bold && !bold_) bold_ = std::make_unique<Face>(kBoldPath);
    Face& face = bold ? *bold_ : *regular_;
    // Both conditions matter: the face may have glyphs outside the packed ranges, and a packed
    // range may hold code points the face lacks, for which stb returns index 0.
    return packed && face.ok && stbtt_FindGlyphIndex(&face.info, int(codePoint)) != 0;
}

void FontCache::ForgetLeastUsed() {
    auto oldest = std::min_element(atlases_.begin(), atlases_.end(),
                                   [](auto& a, auto& b) { return a.second->lastUse < b.second->lastUse; });
    if (oldest != atlases_.end()) atlases_.erase(oldest);
}

FontCache::Atlas& FontCache::AtlasFor(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = atlases_.find(key); it != atlases_.end()) {
        it->second->lastUse = ++uses_;
        return *it->second;
    }
    // Evicting before the insert keeps the cache at kMaxAtlases or fewer.
    if (atlases_.size() >= kMaxAtlases) ForgetLeastUsed();
    if (bold && !bold_) bold_ = std::make_unique<Face>(kBoldPath);  // read on first use
    Face& face = bold && bold_->ok ? *bold_ : *regular_;
    auto atlas = std::make_unique<Atlas>();
    atlas->width = px <= 24 ? 512 : px <= 64 ? 1024 : 2048;
    std::vector<stbtt_packedchar> packed;
    std::vector<unsigned char> bitmap;
    // Tries growing heights until everything fits: at 18 px that is 512x128, then 512x256 and so
    // on. Each try starts from a cleared bitmap and packing state.
    for (atlas->height = atlas->width / 4; atlas->height <= 4096; atlas->height *= 2) {
        bitmap.assign(size_t(atlas->width) * size_t(atlas->height), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap.data(), atlas->width, atlas->height, 0, 1, nullptr)) break;
        // Must come before packing. Small sizes are rasterised at double horizontal resolution,
        // which keeps glyphs at fractional x positions smoother.
        stbtt_PackSetOversampling(&pc, px < 20 ? 2 : 1, 1);
        // Sized in full before the loop because each range stores a pointer into it. 128 slots per
        // range is enough as long as no count in kRanges exceeds 128.
        packed.assign(size_t(std::size(kRanges)) * 128, {});
        std::vector<stbtt_pack_range> ranges;
        size_t offset = 0;
        for (const CodeRange& r : kRanges) {
            ranges.push_back({STBTT_POINT_SIZE(float(px)), r.first, nullptr, r.count, &packed[offset], 0, 0});
            offset += size_t(r.count);
        }
        bool fits = stbtt_PackFontRanges(&pc, face.data.data(), 0, ranges.data(), int(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        if (fits) break;
    }
    // Walks kRanges in the same order as the packing loop, so the running offset pairs each entry
    // with its code point.
    size_t offset = 0;
    for (const CodeRange& r : kRanges)
        for (int i = 0; i < r.count; ++i) atlas->glyphs[uint32_t(r.first + i)] = packed[offset++];
    atlas->texture = Texture::Mask(atlas->width, atlas->height, std::move(bitmap));
    atlas->texture->repeat = false;
    // Em-based like STBTT_POINT_SIZE above, so line metrics and glyphs share one scale. `desc` is
    // negative below the baseline, hence the subtraction.
    float scale = stbtt_ScaleForMappingEmToPixels(&face.info, float(px));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
    atlas->ascent = float(asc) * scale;
    atlas->lineHeight = float(asc - desc + gap) * scale;
    atlas->lastUse = ++uses_;
    return *(atlases_[key] = std::move(atlas));
}

namespace {

struct Lines {
    std::vector<std::vector<uint32_t>> text{1};
    std::vector<float> widths{0.0f};
};

/// Breaks code points into lines at newlines, and at the last space before `wrapWidth` (> 0).
template <class Advance>
Lines BreakLines(const std::vector<uint32_t>& cps, float wrapWidth, const Advance& advance) {
    Lines out;
    auto width = [&](const std::vector<uint32_t>& line) {
        float w = 0;
        for (uint32_t c : line) w += advance(c);
        return w;
    };
    // Index just past the last space of the current line; 0 means there is nowhere to break, so an
    // overlong word stays whole.
    size_t lastSpace = 0;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            out.text.emplace_back();
            out.widths.push_back(0.0f);
            lastSpace = 0;
            continue;
        }
        auto& line = out.text.back();
        line.push_back(cp);
        out.widths.back() += advance(cp);
        if (cp == ' ') lastSpace = line.size();
        // With 10 px glyphs and a wrap of 45, "ab cd" reaches 50 at d with lastSpace 3, giving
        // "ab" and "cd", 20 each. A space that itself overflows waits for the next character.
        if (wrapWidth > 0 && out.widths.back() > wrapWidth && lastSpace > 0 && lastSpace < line.size()) {
            std::vector<uint32_t> rest(line.begin() + long(lastSpace), line.end());
            line.resize(lastSpace - 1);  // the space at the break goes
            out.widths.back() = width(line);
            out.widths.push_back(width(rest));
            // Comes last because growing out.text can invalidate `line`, and `rest` is empty once
            // moved.
            out.text.push_back(std::move(rest));
            lastSpace = 0;
        }
    }
    return out;
}

}  // namespace

TextLayout FontCache::Layout(const std::string& text, float pixelSize, bool bold, float wrapWidth, float align) {
    TextLayout out;
    // Checking the regular face is enough, since AtlasFor falls back to it when the bold one
    // failed to load.
    if (!ok() || text.empty()) return out;
    int px = std::clamp(int(std::lround(pixelSize)), 1, 256);
    Atlas& a = AtlasFor(px, bold);
    out.atlas = a.texture;
    auto glyph = [&](uint32_t cp) {
        auto it = a.glyphs.find(cp);
        // '?' lies in the first packed range. U+FFFD lies in none, so malformed bytes show as '?'.
        return it == a.glyphs.end() ? &a.glyphs['?'] : &it->second;
    };
    Lines lines = BreakLines(DecodeUtf8(text), wrapWidth, [&](uint32_t cp) { return glyph(cp)->xadvance; });
    float widest = *std::max_element(lines.widths.begin(), lines.widths.end());
    float boxWidth = wrapWidth > 0 ? wrapWidth : widest;
    out.size = {widest, a.lineHeight * float(lines.text.size())};
    out.lines = int(lines.text.size());
    for (size_t l = 0; l < lines.text.size(); ++l) {
        // `align` is the share of free space put on the left: a 120 px line in a 200 px box at 0.5
        // starts at 40. Rounding starts the line on a whole pixel.
        float x = std::round((boxWidth - lines.widths[l]) * align), y = 0;
        float baseline = -(a.ascent + a.lineHeight * float(l));
        for (uint32_t cp : lines.text[l]) {
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(glyph(cp), a.width, a.height, 0, &x, &y, &q, 0);
            if (q.x1 <= q.x0) continue;  // spaces advance only
            // stb measures y downwards from the baseline while the layout has y up, so y1 gives
            // the bottom edge and the v coordinates are flipped to match.
            out.glyphs.push_back({{q.x0, baseline - q.y1, q.x1 - q.x0, q.y1 - q.y0}, {q.s0, 1.0f - q.t1, q.s1, 1.0f - q.t0}});
        }
    }
    return out;
}

}  // namespace eng
