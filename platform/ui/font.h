#pragma once
// Text in DejaVu Sans through stb_truetype: glyph atlases baked at the exact pixel size
// asked for (so text is sharp at any scale), UTF-8 decoding and line layout.
// Internal to the interface layer.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw2d.h"

namespace eng {

struct GlyphBox {
    ScreenRect rect;  ///< pixels, relative to the text origin (top-left of the first line, y up)
    Vec4 uv;
};

struct TextLayout {
    std::vector<GlyphBox> glyphs;
    std::shared_ptr<Texture> atlas;
    Vec2 size{0.0f};  ///< width of the widest line, height of all lines, pixels
    int lines = 0;
};

class FontCache {
public:
    FontCache();
    ~FontCache();
    /// True when the font files could be read.
    bool ok() const;
    /// True when the regular (or bold) face draws `codePoint`: it is in the baked ranges and in the font.
    bool HasGlyph(uint32_t codePoint, bool bold);
    /// Lays out UTF-8 `text` at `pixelSize`; lines wider than `wrapWidth` (> 0) break at spaces.
    /// Each line is placed by `align` (0 left, 0.5 centre, 1 right) within the widest line or wrapWidth.
    TextLayout Layout(const std::string& text, float pixelSize, bool bold, float wrapWidth, float align);

    struct Face;
    struct Atlas;

private:
    Atlas& AtlasFor(int pixelSize, bool bold);
    void ForgetLeastUsed();
    std::unique_ptr<Face> regular_, bold_;
    std::map<std::pair<int, bool>, std::unique_ptr<Atlas>> atlases_;
    long uses_ = 0;
};

/// Code points of a UTF-8 string; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace eng
