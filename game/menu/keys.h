#pragma once
// Progress store keys of the menus, the settings and the garage.

namespace menu::keys {

inline constexpr const char* ads = "ads";
inline constexpr const char* ilkoyun = "ilkoyun";
inline constexpr const char* TruckLevelNum = "TruckLevelNum";
inline constexpr const char* TruckID = "TruckID";
inline constexpr const char* TruckColor = "TruckColor";
inline constexpr const char* AmbientSound = "AmbientSound";
inline constexpr const char* Shaft = "Shaft";
inline constexpr const char* amplifyColor = "amplifyColor";
inline constexpr const char* Quality = "Quality";
inline constexpr const char* Resolution = "Resolution";
/// Index of the chosen language in assets/lang/languages.json (0 Turkish, 1 English).
inline constexpr const char* Language = "Language";

/// The stored value of a switch that is on; any other value is off.
inline constexpr int kOn = 3;
inline constexpr int kOff = 0;

}  // namespace menu::keys
