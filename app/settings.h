#pragma once
#include <map>
#include <string>

#include "platform/services/ads.h"

/// Values the game takes from its settings file rather than from code: service identifiers,
/// links and how the offline ads behave. A missing or bad file keeps the defaults with a log line.
struct GameSettings {
    std::string pushApplicationId;
    std::string analyticsGameKey;
    /// The main menu's links by name ("rate", "more", "tiktok", "youtube", "insta", "facebook").
    std::map<std::string, std::string> links;
    eng::AdService::Units adUnits;
    eng::AdService::Timing adTiming;
    eng::HouseAdSettings houseAds;
};

GameSettings LoadSettings(const std::string& path);
