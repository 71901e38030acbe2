/*
 * Copies the excavator's mode into its on-screen buttons every frame, so a mode change by key or
 * button needs no notification to reach them.
 */
#include "game/excavator/mode_keys.h"

#include "game/excavator/excavator_script.h"

namespace excavator {

void ModeKeys::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, excavator);
    ENG_FIELD(f, driveButtons);
    ENG_FIELD(f, armButtons);
}

void ModeKeys::OnFrame() {
    const bool drive = excavator->InDriveMode;
    for (auto& b : driveButtons)
        if (auto* button = b.TryGet()) button->showKeysActive = drive;
    for (auto& b : armButtons)
        if (auto* button = b.TryGet()) button->showKeysActive = !drive;
}

}  // namespace excavator
