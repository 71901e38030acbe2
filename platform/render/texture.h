#pragma once
// Textures: RGBA8 pictures in memory, loaded from PNG files or made in code.
// The renderer uploads them on first use and again after a change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class Texture {
public:
    static constexpr const char* kAssetType = "Texture";

    Texture() = default;
    /// A picture of `width` x `height` pixels; `rgba` holds 4 bytes per pixel, top row first.
    Texture(int width, int height, std::vector<uint8_t> rgba);
    /// A picture of one colour.
    static std::shared_ptr<Texture> Solid(Color c, int width = 4, int height = 4);
    /// A coverage mask (glyphs): one byte per pixel, top row first, sampled as its red channel, without
    /// mipmaps (it is drawn at the size it was made for). A quarter of an RGBA picture's memory.
    static std::shared_ptr<Texture> Mask(int width, int height, std::vector<uint8_t> coverage);

    std::string name;
    /// Nearest-pixel sampling instead of linear filtering.
    bool pointFilter = false;
    /// Texture coordinates outside 0..1 repeat (true) or clamp to the edge (false).
    bool repeat = true;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Bytes per pixel of pixels(): 4 (RGBA), or 1 for a mask.
    int channels() const { return mask_ ? 1 : 4; }
    bool isMask() const { return mask_; }
    const std::vector<uint8_t>& pixels() const {
        if (!pixelsHere_) Restore();
        return pixels_;
    }
    /// A picture loaded from a file gives up its pixels once the renderer holds them (ReleasePixels);
    /// they are read from the file again when asked for (a new GL context, GetPixel). False then.
    bool pixelsInMemory() const { return pixelsHere_; }
    /// Frees the pixels of a picture that came unchanged from a file; false (kept) for any other.
    bool ReleasePixels();
    /// Replaces the picture with an RGBA one; the renderer uploads it again.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Colour of one pixel (x right, y down from the top row); transparent black outside. A mask's
    /// pixel reads as its coverage in every channel.
    Color GetPixel(int x, int y) const;
    /// Sets one pixel; a mask takes the colour's alpha as its coverage.
    void SetPixel(int x, int y, Color c);
    /// Changes with every edit of the pixels (upload cache key).
    int version() const { return version_; }

    /// Slot for the renderer's GPU copy; released with the texture.
    std::shared_ptr<void> gpu;
    int gpuVersion = -1;

private:
    friend std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string* error);
    /// Decodes the file kept by a load that left it for later, or reads the released one again
    /// (transparent pixels if that fails).
    void Restore() const;
    int width_ = 0, height_ = 0;
    bool mask_ = false;
    mutable bool pixelsHere_ = true;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string encoded_;  // the image file, while its pixels are not decoded yet
    std::string source_;           // the file the pixels came from, while they are unchanged
    int version_ = 0;
};

/// Runs that draw nothing need no pixels: while on, LoadTexture checks each image's header and
/// size and keeps the file, and the pixels are decoded when first asked for. Off by default.
void DecodeTexturesOnUse(bool on);

/// Longest side of a loaded picture (pixels).
constexpr int kMaxTextureSide = 4096;

/// Loads a PNG (or JPEG, TGA, BMP) file into a texture; nullptr with `error` set on failure.
/// A relative path is read from the asset library's root; the file is capped (FileCaps::kTexture)
/// and so is the picture's size (kMaxTextureSide).
std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string* error = nullptr);

/// Writes RGBA pixels (top row first) to a PNG file; false when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
