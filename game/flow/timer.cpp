#include "game/flow/timer.h"

#include <cmath>

#include "game/flow/time_text.h"

namespace flow {

void Timer::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, timerLabel);
    ENG_FIELD(f, timecount, "s");
    ENG_FIELD(f, minutes);
    ENG_FIELD(f, seconds);
    ENG_FIELD(f, fraction);
}

void Timer::OnStart() { starttime = time().time; }

void Timer::OnFrame() {
    SplitElapsed(time().time - starttime);
    ShowTime();
}

void Timer::SplitElapsed(double elapsed) {
    // Split in double: a float loses the hundredths after a few hours of play.
    timecount = float(elapsed);
    minutes = int(std::floor(elapsed / 60.0));
    seconds = int(std::floor(std::fmod(elapsed, 60.0)));
    fraction = int(std::floor(std::fmod(elapsed * 100.0, 100.0)));
}

void Timer::ShowTime() { timerLabel->text = TimerText(minutes, seconds, fraction); }

}  // namespace flow
