/*
 * Turns a joint clip's end event into two animator writes, the reached position and a zero speed,
 * through one shared helper.
 */
#include "game/excavator/reset_speed.h"

#include "game/excavator/excavator_script.h"

namespace excavator {

void ResetSpeed::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, excav);
    ENG_OP_INT(f, BigArmPosition);
    ENG_OP_INT(f, SmallArmPosition);
    ENG_OP_INT(f, ShovelPosition);
}

// Both names are plain strings, so they must match the animator's parameters letter for letter.
void ResetSpeed::Write(const char* position, const char* speed, int pos) {
    eng::Animator& a = *excav->anim;
    a.SetInteger(position, pos);
    a.SetFloat(speed, 0);
}

void ResetSpeed::BigArmPosition(int pos) { Write("BigArmPosition", "BigArmSpeed", pos); }
void ResetSpeed::SmallArmPosition(int pos) { Write("SmallArmPosition", "SmallArmSpeed", pos); }
void ResetSpeed::ShovelPosition(int pos) { Write("ShovelPosition", "ShovelSpeed", pos); }

}  // namespace excavator
