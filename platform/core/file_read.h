#pragma once
// Bounded reads of data files. Only regular files are read, never more than a cap: a FIFO, a
// device such as /dev/zero or a folder is refused at once instead of blocking or filling memory.

#include <cstddef>
#include <string>

namespace eng {

/// Caps on the files the game reads (bytes). docs/scene-format.md lists them.
struct FileCaps {
    static constexpr size_t kScene = 16u << 20;
    static constexpr size_t kPrefab = 4u << 20;
    static constexpr size_t kClip = 32u << 20;
    static constexpr size_t kTexture = 16u << 20;
    static constexpr size_t kModel = 32u << 20;
    static constexpr size_t kInputScript = 4u << 20;
    static constexpr size_t kSettings = 64u << 10;
};

/// Reads the whole regular file at `path` into `out` when it holds at most `maxBytes`.
/// Returns false with `error` set ("is not a regular file", "is larger than ...", the system's
/// reason) otherwise; `out` is then empty.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

/// Cuts `text` to at most `maxBytes` on a UTF-8 boundary for messages, marking the cut with
/// "..." and the full size.
std::string Excerpt(const std::string& text, size_t maxBytes = 48);

}  // namespace eng
