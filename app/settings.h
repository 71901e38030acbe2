#pragma once
#include <string>

/// Values the game takes from its settings file rather than from code: service identifiers
/// and links. A missing or bad file keeps the defaults (empty) with a log line.
struct GameSettings {
    std::string pushApplicationId;
    std::string analyticsGameKey;
};

GameSettings LoadSettings(const std::string& path);
