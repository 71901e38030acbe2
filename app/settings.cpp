#include "app/settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

GameSettings LoadSettings(const std::string& path) {
    GameSettings s;
    std::string text, why;
    if (!eng::ReadRegularFile(path, eng::FileCaps::kSettings, text, why)) {
        eng::Log::Warn("settings", "settings file '" + path + "' " + why + "; service identifiers stay empty");
        return s;
    }
    try {
        auto j = nlohmann::json::parse(text);
        s.pushApplicationId = j.value("pushApplicationId", std::string());
        s.analyticsGameKey = j.value("analyticsGameKey", std::string());
    } catch (const std::exception& e) {
        eng::Log::Warn("settings", "'" + path + "' refused (" + eng::Excerpt(e.what(), 160) +
                                       "); service identifiers stay empty");
    }
    return s;
}
