#pragma once
// While it lives, the log stays off standard error and its lines are kept for the test to read.

#include "platform/core/log.h"

namespace test_support {

class QuietLog {
public:
    QuietLog() {
        eng::Log::SetStderr(false);
        eng::Log::BeginCapture();
    }
    ~QuietLog() {
        eng::Log::EndCapture();
        eng::Log::SetStderr(true);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace test_support
