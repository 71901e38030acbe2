#pragma once
// Silences the process's standard error for a scope. Sound and video libraries that SDL loads
// (ALSA, Wayland) print their own lines there while SDL tries each driver in turn; the platform
// says what it found in one line of its own instead.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace eng {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace eng
