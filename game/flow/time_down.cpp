/*
 * Each frame takes the frame time off minutes and seconds through CountdownStep, refreshes the
 * label when a text comes back, then tests the same pair with TimeUp and reports the failure.
 */
#include "game/flow/time_down.h"

#include "game/flow/parking_manager.h"
#include "game/flow/time_text.h"

namespace flow {

void TimeDown::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, _text);
    ENG_FIELD(f, seconds, "s");
    ENG_FIELD(f, minutes, "min");
}

void TimeDown::OnFrame() {
    if (auto display = CountdownStep(minutes, seconds, time().deltaTime, false)) _text->text = *display;
    if (TimeUp(minutes, seconds)) ReportTimeUp();
}

void TimeDown::ReportTimeUp() {
    // Reported once: every later frame is time up too.
    if (reported_) return;
    // Set before the lookup, so an object without a ParkingManager is not searched again every
    // frame.
    reported_ = true;
    if (auto* manager = gameObject().GetComponent<ParkingManager>()) manager->TimeFailed();
}

}  // namespace flow
