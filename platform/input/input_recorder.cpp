/*
 * Turns live input into a timed text script that ParseInputScript can read back. The callbacks
 * write nothing themselves: keys and pointer presses wait as text lines, while mouse motion and
 * scroll are summed. BeginFrame then writes the batch under one frame time. Finish flushes what is
 * left, adds the stop event and closes the file.
 */
#include "platform/input/input_recorder.h"

#include <cstdio>

#include "platform/core/log.h"

namespace eng {

namespace {
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    return buf;
}
}  // namespace

InputRecorder::InputRecorder(Runtime& rt, Input& input, const std::string& path) : rt_(rt), input_(input) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::Warn("record", "cannot write the recording '" + path + "'");
        return;
    }
    std::fprintf(file_, "# A recorded play session (santiye --record).\n");
    input_.SetObserver(this);
}

InputRecorder::~InputRecorder() { Finish(); }

bool InputRecorder::Finish() {
    // A repeat call, such as the destructor's after an explicit Finish, just returns the stored
    // result.
    if (!file_) return finishedOk_;
    input_.SetObserver(nullptr);
    BeginFrame(0);
    std::fprintf(file_, "%.3f stop\n", rt_.time().realTime);
    // A write refused on the way (a full disk) leaves the stream's error flag set.
    bool ok = !std::ferror(file_);
    // fclose stands first so that the file is closed even when ok is already false; it also
    // flushes the buffer, so it can fail by itself.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    finishedOk_ = ok;
    return ok;
}

void InputRecorder::OnKey(Key k, bool down) {
    pending_.push_back(std::string("key ") + (down ? "down " : "up ") + std::string(KeyName(k)));
}

void InputRecorder::OnMouseMotion(Vec2 delta) { motion_ += delta; }

void InputRecorder::OnScroll(float notches) { scroll_ += notches; }

void InputRecorder::OnPointer(Vec2 p, PointerPhase phase) {
    if (phase == PointerPhase::Move) {
        if (!pointerDown_) return;
        moved_ = true;  // only the last move of a frame is kept
        lastMove_ = p;
        return;
    }
    // The held-back move goes out before the press or release: down, move, move, up within one
    // frame is kept as down, last move, up.
    if (moved_) {
        pending_.push_back("pointer move " + Number(lastMove_.x) + " " + Number(lastMove_.y));
        moved_ = false;
    }
    pointerDown_ = phase == PointerPhase::Down;
    pending_.push_back(std::string("pointer ") + (pointerDown_ ? "down " : "up ") + Number(p.x) + " " + Number(p.y));
}

void InputRecorder::BeginFrame(double) {
    if (!file_) return;
    if (moved_) {
        pending_.push_back("pointer move " + Number(lastMove_.x) + " " + Number(lastMove_.y));
        moved_ = false;
    }
    if (motion_ != Vec2(0.0f)) pending_.push_back("mouse " + Number(motion_.x) + " " + Number(motion_.y));
    if (scroll_ != 0) pending_.push_back("scroll " + Number(scroll_));
    motion_ = Vec2(0.0f);
    scroll_ = 0;
    for (const std::string& line : pending_) std::fprintf(file_, "%.3f %s\n", rt_.time().realTime, line.c_str());
    pending_.clear();
}

}  // namespace eng
