/*
 * Keeps pictures as bytes, top row first, and saves memory by dropping pixels that a file can
 * supply again. LoadTexture checks the size in the header, then decodes at once or, with
 * g_decodeOnUse on, stores the undecoded file. GetPixel, SetPixel and pixels() call Restore when
 * the pixels are absent; it decodes the stored bytes or, after ReleasePixels, reads source_ again.
 * Edits clear source_, which pins the pixels in memory as the only copy, and raise version_ so
 * that a GPU copy can be seen to be stale.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/assets.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace eng {

namespace {
// Adds a half to round to nearest: 0.5 becomes 128 and 1.0 becomes 255.
uint8_t ToByte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }
bool g_decodeOnUse = false;
}  // namespace

void DecodeTexturesOnUse(bool on) { g_decodeOnUse = on; }

// Const because it only brings back what the texture already stands for; version_ stays as it is,
// so no new upload is triggered. The flag is set even when reading fails, so a missing file is
// tried and reported once, not on each access.
void Texture::Restore() const {
    pixelsHere_ = true;
    std::string bytes = std::move(encoded_), why;
    encoded_.clear();
    if (bytes.empty() && !ReadRegularFile(source_, FileCaps::kTexture, bytes, why))
        Log::Warn("render", "cannot read image '" + source_ + "' again: it " + why + "; drawn transparent");
    int w = 0, h = 0, n = 0;
    stbi_uc* data =
        bytes.empty() ? nullptr
                      : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    // Zero-filled at the known size before anything is copied, so a failed or mismatched decode
    // still leaves a buffer that GetPixel and SetPixel can index.
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    if (data && w == width_ && h == height_) std::copy_n(data, pixels_.size(), pixels_.begin());
    if (!data && !bytes.empty())
        Log::Warn("render", "cannot read image '" + name + "': " + stbi_failure_reason() + "; drawn transparent");
    else if (data && (w != width_ || h != height_))
        Log::Warn("render", "image '" + source_ + "' changed its size on disk; drawn transparent");
    stbi_image_free(data);
}

bool Texture::ReleasePixels() {
    // Pixels made in code or edited have no source_ and could not be recovered, so they stay.
    if (source_.empty() || !pixelsHere_ || mask_) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    pixelsHere_ = false;
    return true;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) { SetPixels(width, height, std::move(rgba)); }

std::shared_ptr<Texture> Texture::Solid(Color c, int width, int height) {
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return std::make_shared<Texture>(width, height, std::move(px));
}

std::shared_ptr<Texture> Texture::Mask(int width, int height, std::vector<uint8_t> coverage) {
    auto t = std::make_shared<Texture>();
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    // Short input is padded with zero coverage and surplus is cut, so the buffer matches the size.
    coverage.resize(size_t(t->width_) * size_t(t->height_));
    t->pixels_ = std::move(coverage);
    t->mask_ = true;
    ++t->version_;
    return t;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    encoded_.clear();
    source_.clear();
    pixelsHere_ = true;
    mask_ = false;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    rgba.resize(size_t(width_) * size_t(height_) * 4);
    pixels_ = std::move(rgba);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colors::Clear;
    if (!pixelsHere_) Restore();
    if (mask_) {
        float v = pixels_[size_t(y) * size_t(width_) + size_t(x)] / 255.0f;
        return {v, v, v, v};
    }
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Has to precede clearing source_, which Restore may need to read the other pixels back.
    if (!pixelsHere_) Restore();
    source_.clear();  // no longer the file's picture
    if (mask_) {
        pixels_[size_t(y) * size_t(width_) + size_t(x)] = ToByte(c.a);
        ++version_;
        return;
    }
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version_;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string* error) {
    std::string full = AssetLibrary::Global().PathOf(path);
    std::string bytes, why;
    if (!ReadRegularFile(full, FileCaps::kTexture, bytes, why)) {
        if (error) *error = "cannot read image '" + full + "': it " + why;
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = int(bytes.size());
    // A small file may claim a huge picture; the size is checked before any pixel is decoded.
    if (stbi_info_from_memory(raw, size, &w, &h, &n) && (w > kMaxTextureSide || h > kMaxTextureSide)) {
        if (error)
            *error = "image '" + full + "' is " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels, more than " + std::to_string(kMaxTextureSide) + " on a side";
        return nullptr;
    }
    // If the header could not be read, w and h are still 0 and the full decode below reports the
    // reason.
    if (g_decodeOnUse && w > 0 && h > 0) {
        auto t = std::make_shared<Texture>();
        t->width_ = w;
        t->height_ = h;
        t->encoded_ = std::move(bytes);
        t->pixelsHere_ = false;
        t->source_ = full;
        t->name = path;
        ++t->version_;
        return t;
    }
    stbi_uc* data = stbi_load_from_memory(raw, size, &w, &h, &n, 4);
    if (!data) {
        if (error) *error = "cannot read image '" + full + "': " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    auto t = std::make_shared<Texture>(w, h, std::move(px));
    t->name = path;
    // Set after construction, because the constructor goes through SetPixels, which clears
    // source_.
    t->source_ = full;
    return t;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // A buffer shorter than the stated size is refused, since the encoder would read past its end.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    int bytes = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &bytes);
    if (!png) return false;
    // Written here rather than by stb, which does not report a refused write (a full disk).
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(png, 1, size_t(bytes), f) == size_t(bytes);
    // Closing flushes the last buffered bytes, so a full disk may show only here. fclose comes
    // first in the condition so that the file is closed even after a short write.
    if (f) ok = std::fclose(f) == 0 && ok;
    STBIW_FREE(png);
    return ok;
}

}  // namespace eng
