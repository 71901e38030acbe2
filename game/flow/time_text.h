#pragma once
// The game's time texts: best times on the level-select screen and the finish menu, the
// countdown of a time limit, and the running level timer.

#include <optional>
#include <string>

namespace flow {

/// A float as the game prints numbers: 5.0 -> "5", 7.6 -> "7.6".
std::string NumberText(float v);
/// NumberText with a "0" in front when v < 10: 5.0 -> "05", 12.0 -> "12".
std::string PaddedNumber(float v);
/// Seconds rounded down, "0" in front when the unrounded value is below 10: 7.6 -> "07".
std::string PaddedWholeSeconds(float seconds);
/// "MM:SS" of a stored best time: (5.0, 7.6) -> "05:07", (0, 0) -> "00:00".
std::string BestTimeText(float minutes, float seconds);
/// Running timer text "{0:00} : {1:00} : {2:00}" of minutes, seconds and hundredths:
/// 75.437 -> "01 : 15 : 43".
std::string TimerText(int minutes, int seconds, int fraction);

/// One frame of a time-limit countdown of `minutes` and `seconds` (the seconds run from 59 down,
/// then a minute is taken). Returns the new display text, or nothing when the display stays.
/// `padded`: "0" in front of parts below 10 ("01:05"); otherwise plain ("1:5").
std::optional<std::string> CountdownStep(float& minutes, float& seconds, float frameSeconds, bool padded);
/// True when the countdown has run out.
inline bool TimeUp(float minutes, float seconds) { return minutes <= 0 && seconds <= 0; }

}  // namespace flow
