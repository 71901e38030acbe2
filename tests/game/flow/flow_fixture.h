#pragma once
// The least scene for the game-flow tests: a runtime with a progress store in a temp folder,
// a local analytics service writing to a temp file, and a captured log.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/ui/strings.h"
#include "tests/support/quiet_log.h"

namespace flow_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "flow-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Lines of a text file.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FlowTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    FlowTest() : store(dir.File("progress.db")), analytics(dir.File("analytics.jsonl")) {}

    void SetUp() override {
        rt.SetService<eng::ProgressStore>(&store);
        rt.SetService<eng::AnalyticsService>(&analytics);
        // The texts the flow writes come from the shipped table, in Turkish.
        eng::Strings::Global().LoadFolder(std::string(SANTIYE_SOURCE_DIR) + "/assets/lang");
        eng::Strings::Global().Select(0);
    }

    /// Analytics events written so far, one JSON text per line.
    std::vector<std::string> Events() const { return ReadLines(analytics.LogPath()); }

    /// An inactive-able root with a name, for level roots, panels and markers.
    eng::GameObject& Object(const std::string& name, bool active = true) {
        auto& o = rt.CreateObject(name);
        o.SetActive(active);
        return o;
    }

    TempDir dir;
    eng::ProgressStore store;
    eng::LocalAnalytics analytics;
    eng::Runtime rt;  // last: its objects go before the store and the services
};

}  // namespace flow_test
