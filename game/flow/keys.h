#pragma once
// Progress store keys of the game flow, written once so every component spells them the same.

namespace flow::keys {

inline constexpr const char* TruckLevelID = "TruckLevelID";
inline constexpr const char* TruckLevelNum = "TruckLevelNum";
inline constexpr const char* Star = "Star";
inline constexpr const char* TruckMinutes = "TruckMinutes";
inline constexpr const char* TruckSeconds = "TruckSeconds";
inline constexpr const char* sayi = "sayi";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* LevelXP = "LevelXP";
inline constexpr const char* TotalPassed = "TotalPassed";
inline constexpr const char* PassedLevels = "PassedLevels";
inline constexpr const char* TotalFailed = "TotalFailed";
inline constexpr const char* TotalCollisions = "TotalCollisions";

}  // namespace flow::keys
