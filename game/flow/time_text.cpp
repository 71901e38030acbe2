/*
 * Turns times into display text and steps the countdown that shares those formats. CountdownStep
 * changes the caller's minutes and seconds in place, so that pair carries the state between frames
 * and is what TimeUp reads.
 */
#include "game/flow/time_text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace flow {

std::string NumberText(float v) {
    if (v == 0.0f) return "0";  // no "-0"
    return fmt::format("{}", v);
}

std::string PaddedNumber(float v) { return (v < 10.0f ? "0" : "") + NumberText(v); }

std::string PaddedWholeSeconds(float seconds) {
    return (seconds < 10.0f ? "0" : "") + NumberText(std::floor(seconds));
}

std::string BestTimeText(float minutes, float seconds) {
    return PaddedNumber(minutes) + ":" + PaddedWholeSeconds(seconds);
}

std::string TimerText(int minutes, int seconds, int fraction) {
    return fmt::format("{:02} : {:02} : {:02}", minutes, seconds, fraction);
}

std::optional<std::string> CountdownStep(float& minutes, float& seconds, float frameSeconds, bool padded) {
    constexpr float kMinuteSeconds = 59.0f;
    if (seconds > 0) {
        seconds -= frameSeconds;
        // The last frame may take the seconds below 0; the display stays at 0.
        const float shown = std::max(seconds, 0.0f);
        if (padded) return PaddedNumber(minutes) + ":" + PaddedWholeSeconds(shown);
        return NumberText(minutes) + ":" + NumberText(std::floor(shown));
    }
    // Taking a minute uses up a call without subtracting frame time. From 1 min 0.01 s with 0.02 s
    // frames, the first call shows "1:0", the second sets 0 min 59 s and returns nothing, and the
    // third counts down from 59.
    seconds = kMinuteSeconds;
    if (minutes >= 1) {
        minutes -= 1;
        return std::nullopt;
    }
    minutes = 0;
    seconds = 0;
    // Both parts are 0 here, so the text is "0:00" whatever `padded` says.
    return fmt::format("{:.0f}:0{:.0f}", minutes, seconds);
}

}  // namespace flow
