/*
 * Turns a JSON settings file into a GameSettings value that starts from the defaults and is
 * overwritten key by key. An unreadable or malformed file ends in a warning and a returned value,
 * not in an exception from the parser. The ads block goes through helpers that check type and
 * range, so one bad entry there does not stop the rest from being read.
 */
#include "app/settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace {

using nlohmann::json;

/// A number from `j[key]` within lo..hi; anything else keeps `value` with a log line.
template <class T> void Number(const json& j, const char* key, T lo, T hi, T& value) {
    // A missing key is normal and keeps the default without a warning.
    if (!j.contains(key)) return;
    const json& v = j[key];
    // The range is checked as a double before the conversion to T, so 5000000000 for an int
    // setting is refused instead of overflowing. A fraction within range passes and is cut for an
    // int: 2.7 becomes 2.
    if (!v.is_number() || v.get<double>() < double(lo) || v.get<double>() > double(hi)) {
        eng::Log::Warn("settings", std::string("ads.") + key + " must be a number from " + std::to_string(lo) +
                                       " to " + std::to_string(hi) + "; keeping " + std::to_string(value));
        return;
    }
    value = v.get<T>();
}

// A value of the wrong type counts as missing and gives an empty string, without a warning.
std::string Text(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

void ReadAds(const json& a, GameSettings& s) {
    if (!a.is_object()) return;
    s.adUnits.banner = Text(a, "bannerUnitId");
    s.adUnits.interstitial = Text(a, "interstitialUnitId");
    s.adUnits.rewarded = Text(a, "rewardedUnitId");
    Number(a, "loadSeconds", 0.0, 60.0, s.houseAds.loadSeconds);
    Number(a, "failEvery", 0, 1000, s.houseAds.failEvery);
    Number(a, "interstitialCloseDelay", 0.0, 30.0, s.adTiming.interstitialCloseDelay);
    Number(a, "rewardedSeconds", 0.5, 60.0, s.adTiming.rewardedSeconds);
    // The list is read last, so leaving here skips no other setting.
    if (!a.contains("houseAds") || !a["houseAds"].is_array()) return;
    for (const json& h : a["houseAds"]) {
        if (!h.is_object()) continue;
        eng::HouseAd ad{Text(h, "title"), Text(h, "line")};
        // A color needs at least three numbers; further elements are ignored and alpha is set to
        // 1. Otherwise the ad keeps its default color.
        if (h.contains("color") && h["color"].is_array() && h["color"].size() >= 3) {
            const json& c = h["color"];
            if (c[0].is_number() && c[1].is_number() && c[2].is_number())
                ad.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
        }
        s.houseAds.ads.push_back(std::move(ad));
    }
}

}  // namespace

GameSettings LoadSettings(const std::string& path) {
    GameSettings s;
    std::string text, why;
    if (!eng::ReadRegularFile(path, eng::FileCaps::kSettings, text, why)) {
        eng::Log::Warn("settings", "settings file '" + path + "' " + why + "; service identifiers stay empty");
        return s;
    }
    // Besides bad syntax, value() throws when the key holds another type or the root is no object.
    // Settings read before the throw stay in s, and later ones keep their defaults.
    try {
        auto j = json::parse(text);
        s.pushApplicationId = j.value("pushApplicationId", std::string());
        s.analyticsGameKey = j.value("analyticsGameKey", std::string());
        if (j.contains("links") && j["links"].is_object())
            for (auto& [name, url] : j["links"].items())
                if (url.is_string()) s.links[name] = url.get<std::string>();
        if (j.contains("ads")) ReadAds(j["ads"], s);
    } catch (const std::exception& e) {
        eng::Log::Warn("settings", "'" + path + "' refused (" + eng::Excerpt(e.what(), 160) +
                                       "); service identifiers stay empty");
    }
    return s;
}
