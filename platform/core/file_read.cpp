/*
 * Loads a whole file into a string under a byte limit and shortens long text for messages. The
 * read opens the path first and then inspects the open descriptor, so the type and size tests
 * concern the same file that is read. A failure sets the error text and skips later steps, yet
 * still passes through the shared cleanup at the end. On success the error string is left
 * untouched.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

// Uses a larger unit only for exact multiples: 65536 gives "64 KiB", while 1536 stays "1536
// bytes".
std::string Bytes(size_t n) {
    if (n >= (1u << 20) && n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
    if (n >= (1u << 10) && n % (1u << 10) == 0) return std::to_string(n >> 10) + " KiB";
    return std::to_string(n) + " bytes";
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type check follows.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ok = false;
    } else if (size_t(st.st_size) > maxBytes) {
        error = "is larger than " + Bytes(maxBytes);
        ok = false;
    }
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t got = 0;
        // One byte past the cap tells a file that grew since fstat.
        while (ok) {
            // A 100-byte file fills the buffer, which then grows to 4196 so that a further read
            // can return 0 and confirm the end. At maxBytes + 1 the buffer stops growing and the
            // next line leaves the loop.
            if (got == out.size()) out.resize(std::min(maxBytes + 1, out.size() + 4096));
            if (got == out.size()) break;
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot be read (") + std::strerror(errno) + ")";
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                got += size_t(n);
            }
        }
        if (ok && got > maxBytes) {
            error = "is larger than " + Bytes(maxBytes);
            ok = false;
        }
        out.resize(ok ? got : 0);
    }
    ::close(fd);
    return ok;
}

// The byte at `cut` is the first one dropped. With a limit of 48 and a two-byte character at
// offsets 47 and 48, the cut moves back to 47. The marker comes on top of the limit.
std::string Excerpt(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace eng
