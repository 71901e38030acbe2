#include "app/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

GameSettings LoadSettings(const std::string& path) {
    GameSettings s;
    std::ifstream f(path);
    if (!f) {
        eng::Log::Warn("settings", "no settings file '" + path + "'; service identifiers stay empty");
        return s;
    }
    try {
        auto j = nlohmann::json::parse(f);
        s.pushApplicationId = j.value("pushApplicationId", std::string());
        s.analyticsGameKey = j.value("analyticsGameKey", std::string());
    } catch (const std::exception& e) {
        eng::Log::Warn("settings", "'" + path + "' refused (" + e.what() + "); service identifiers stay empty");
    }
    return s;
}
