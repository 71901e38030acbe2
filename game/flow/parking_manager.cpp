/*
 * Decides a parking level and pays out the result. Each frame OnFrame turns the six trigger flags
 * into either InZone, which starts a delayed FinishCheck, or OutOfZone, which pushes the deadline
 * forward; then it steps the time limit. A win passes from FinishCheck through GiveReward and
 * CountPassed to the finish menu, while losses come through TimeFailed or FailByHits. FinisheD and
 * failed_ record the outcome, and Decided ends the frame work after either. Results go to the
 * progress store, where the level-select screen finds the stars, best times and unlock counter.
 */
#include "game/flow/parking_manager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "game/flow/keys.h"
#include "game/flow/paint.h"
#include "game/flow/success.h"
#include "game/flow/time_text.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"
#include "platform/ui/strings.h"

namespace flow {

namespace {
// FinishCheck, endTime and HoldProgress share this wait, so the win, the countdown and the bar
// stay in step. The "3" written to CountDownText is its first truncated value and has to change
// with it.
constexpr double kFinishWait = 4.0;  // seconds the vehicle must stand in the zone
// Finish checks start under this name, so a loss can cancel the waiting ones with StopSequence.
constexpr const char* kFinishCheck = "FinishCheck";

// Totals stop at the 32-bit limits instead of wrapping.
void AddInt(eng::ProgressStore& store, const std::string& key, int delta) { store.AddInt(key, delta); }
}  // namespace

void ParkingManager::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, t1);
    ENG_FIELD(f, t2);
    ENG_FIELD(f, t3);
    ENG_FIELD(f, t0);
    ENG_FIELD(f, tFront);
    ENG_FIELD(f, tBack);
    ENG_FIELD(f, FinishMenu);
    ENG_FIELD(f, TimerCountMen);
    ENG_FIELD(f, Controller);
    ENG_FIELD(f, FailedMenu);
    ENG_FIELD(f, CollisionScore0);
    ENG_FIELD(f, CollisionScore1);
    ENG_FIELD(f, CollisionScore2);
    ENG_FIELD(f, CollisionScore3);
    ENG_FIELD(f, isFinish);
    ENG_FIELD(f, FinisheD);
    ENG_FIELD(f, Score);
    ENG_FIELD(f, canLoadinnn);
    ENG_FIELD(f, endTime, "s");
    ENG_FIELD(f, CountDownText);
    ENG_FIELD(f, CollistionCountText);
    ENG_FIELD(f, FinishScoreText);
    ENG_FIELD(f, CollisionCount);
    ENG_FIELD(f, ParkRenderer);
    ENG_FIELD(f, Helper);
    ENG_FIELD(f, AlarmSound);
    ENG_FIELD(f, star1);
    ENG_FIELD(f, star2);
    ENG_FIELD(f, star3);
    ENG_FIELD(f, clipSucces);
    ENG_FIELD(f, clipLost);
    ENG_FIELD(f, As);
    ENG_FIELD(f, timeLimit);
    ENG_FIELD(f, TimeDownMenu);
    ENG_FIELD(f, bestTime);
    ENG_FIELD(f, currentTime);
    ENG_FIELD(f, _text);
    ENG_FIELD(f, seconds, "s");
    ENG_FIELD(f, minutes, "min");
    ENG_FIELD(f, FailReasonText);
    ENG_OP(f, levelbasarili);
    ENG_OP(f, finishx);
    ENG_OP(f, TimeFailed);
}

// --- Start ---

void ParkingManager::OnStart() {
    startedAt_ = time().time;
    StartSequence("StartUp", StartUp());
}

eng::Sequence ParkingManager::StartUp() {
    // The result sounds' source is the manager's own, so it exists even when the menus are unset.
    auto& source = gameObject().AddComponent<eng::AudioSource>();
    source.spatialBlend = 0.0f;
    source.playOnAwake = false;
    source.loop = false;
    As = source;
    if (auto* menu = TimeDownMenu.TryGet()) menu->SetActive(timeLimit);
    endTime = float(time().time + kFinishWait);
    CountDownText->text = "3";
    co_await eng::WaitSeconds(0.03);
}

// --- Every frame ---

void ParkingManager::OnFrame() {
    if (Decided()) return;
    if (t0 && t1 && t2 && t3 && tFront && tBack)
        InZone();
    else
        OutOfZone();
    if (timeLimit) TimeLimitStep();
}

// Runs on every frame in the zone, so many checks may be waiting at once; the first to succeed
// sets Score, and the rest then end without paying.
void ParkingManager::InZone() {
    StartSequence(kFinishCheck, FinishCheck());
    isFinish = true;
    PaintColor(*ParkRenderer, eng::Colors::Green);
    if (canLoadinnn) ShowCountdown(true);
    // endTime stands still inside the zone, so the number falls: 2.5 seconds left shows 2, and a
    // passed deadline shows 0.
    const double left = std::max(0.0, std::trunc(endTime - time().time));
    CountDownText->text = fmt::format("{}", int(left));
}

void ParkingManager::OutOfZone() {
    // Checks already waiting stay; each re-tests isFinish when it wakes.
    isFinish = false;
    TimerCountMen->SetActive(false);
    // Moving the deadline along on each frame outside makes the countdown start from the full wait
    // on entry.
    endTime = float(time().time + kFinishWait);
    CountDownText->text = "3";
    PaintColor(*ParkRenderer, eng::Colors::White);
}

float ParkingManager::HoldProgress() const {
    if (FinisheD) return 1.0f;
    if (!isFinish || failed_) return 0.0f;
    // With 1 second left this gives 1 - 1/4 = 0.75; the clamp covers a deadline that passes before
    // the check wakes.
    return float(std::clamp(1.0 - (endTime - time().time) / kFinishWait, 0.0, 1.0));
}

void ParkingManager::TimeLimitStep() {
    if (auto display = CountdownStep(minutes, seconds, time().deltaTime, true)) _text->text = *display;
    if (TimeUp(minutes, seconds)) TimeFailed();
}

void ParkingManager::ShowCountdown(bool show) {
    TimerCountMen->SetActive(show);
    CountDownText->gameObject().SetActive(show);
}

// --- Results ---

void ParkingManager::TimeFailed() {
    // A second call, or one after a win, must not count another failure.
    if (Decided()) return;
    failed_ = true;
    StopSequence(kFinishCheck);
    PlayResult(clipLost);
    Fail(eng::Tr("fail_time_out"));
    AddInt(Get<eng::ProgressStore>(), keys::TotalFailed, 1);
    ShowCountdown(false);
    SetEnabled(false);
    _text->text = "00:00";
}

eng::Sequence ParkingManager::FinishCheck() {
    co_await eng::WaitSeconds(kFinishWait);
    // isFinish may have been cleared by leaving the zone during the wait; Score marks a reward
    // already paid.
    if (!isFinish || Score || failed_) co_return;
    FinisheD = true;
    Score = true;
    GiveReward();
    CountPassed();
    FinishMenu->SetActive(true);
    ShowCountdown(false);
    Controller->SetActive(false);
}

// Pays by CollisionCount, which indexes the rows directly: with the default scores, one hit pays 2
// coins and 2 experience, shows "$2", activates star2 and stores 2 stars.
void ParkingManager::GiveReward() {
    struct Row {
        int score;
        std::string text;
        eng::Ref<eng::GameObject>* star;
        int stars;
        const eng::AssetRef<eng::AudioClip>* clip;
    };
    // Must stay ahead of rows[CollisionCount], as the table has just four entries.
    if (CollisionCount < 0 || CollisionCount > 3) return;
    const Row rows[] = {
        {CollisionScore0, std::to_string(CollisionScore0), &star3, 3, &clipSucces},
        {CollisionScore1, "$" + std::to_string(CollisionScore1), &star2, 2, &clipSucces},
        {CollisionScore2, " " + std::to_string(CollisionScore2), &star1, 1, &clipSucces},
        {CollisionScore3, std::to_string(CollisionScore3), nullptr, 0, &clipLost},
    };
    const Row& row = rows[CollisionCount];
    auto& store = Get<eng::ProgressStore>();
    const int level = store.GetInt(keys::TruckLevelID);
    AddInt(store, keys::Coins, row.score);
    FinishScoreText->text = row.text;
    if (row.star) (*row.star)->SetActive(true);
    // A three-hit win earns none and leaves any stars stored earlier.
    if (row.stars > 0) store.SetInt(eng::CompositeKey(keys::Star, level), row.stars);
    PlayResult(*row.clip);
    // Comes before TimeLeftLine, which reads the stored best back and so takes this run into
    // account.
    UpdateBestTime(level);
    AddInt(store, keys::LevelXP, row.score);
    currentTime->text = TimeTakenLine();
    bestTime->text = TimeLeftLine();
    FreezePlayer();
}

// Against a stored 1:20, a remaining 1:35 rewrites only the seconds, 2:05 rewrites both although 5
// is below 20, and 0:50 changes nothing. The stored values are read once up front, so one run
// takes at most one of the two branches.
void ParkingManager::UpdateBestTime(int level) {
    // The best is the largest remaining time of the time limit.
    auto& store = Get<eng::ProgressStore>();
    const std::string minutesKey = eng::CompositeKey(keys::TruckMinutes, level);
    const std::string secondsKey = eng::CompositeKey(keys::TruckSeconds, level);
    const float storedMinutes = store.GetFloat(minutesKey);
    const float storedSeconds = store.GetFloat(secondsKey);
    if (storedMinutes == minutes && storedSeconds != seconds && storedSeconds < seconds)
        store.SetFloat(secondsKey, seconds);
    if (storedMinutes < minutes) {
        store.SetFloat(minutesKey, minutes);
        store.SetFloat(secondsKey, seconds);
    }
}

// Ids count from 0 and the counter from 1: winning id 4 with the counter at 5 moves it to 6, while
// replaying id 2 adds to TotalPassed alone.
void ParkingManager::CountPassed() {
    // Only the newest unlocked level unlocks the next one.
    auto& store = Get<eng::ProgressStore>();
    AddInt(store, keys::TotalPassed, 1);
    if (store.GetInt(keys::TruckLevelID) + 1 == store.GetInt(keys::TruckLevelNum)) {
        AddInt(store, keys::TruckLevelNum, 1);
        AddInt(store, keys::PassedLevels, 1);
    }
}

std::string ParkingManager::ReadBestTime() {
    auto& store = Get<eng::ProgressStore>();
    const int level = store.GetInt(keys::TruckLevelID);
    return "Best Time : " + BestTimeText(store.GetFloat(eng::CompositeKey(keys::TruckMinutes, level)),
                                         store.GetFloat(eng::CompositeKey(keys::TruckSeconds, level)));
}

std::string ParkingManager::ReadCurrentTIme() { return "CurrentTime : " + BestTimeText(minutes, seconds); }

std::string ParkingManager::TimeTakenLine() const {
    const double taken = std::max(0.0, time().time - startedAt_);
    return eng::TrFormat("time_taken", {BestTimeText(float(std::floor(taken / 60.0)), float(std::fmod(taken, 60.0)))});
}

std::string ParkingManager::TimeLeftLine() {
    if (!timeLimit) return "";
    auto& store = Get<eng::ProgressStore>();
    const int level = store.GetInt(keys::TruckLevelID);
    return eng::TrFormat("time_left_line", {BestTimeText(minutes, seconds),
                                            BestTimeText(store.GetFloat(eng::CompositeKey(keys::TruckMinutes, level)),
                                                         store.GetFloat(eng::CompositeKey(keys::TruckSeconds, level)))});
}

void ParkingManager::Fail(const std::string& reason) {
    if (auto* text = FailReasonText.TryGet()) {
        text->key.clear();  // the reason stays, whatever the scene's placeholder said
        text->text = reason;
    }
    FailedMenu->SetActive(true);
}

// --- Obstacle hits ---

void ParkingManager::RecordHit() {
    // Has to happen before ShowHits, which displays and judges the count raised here.
    CollisionCount += 1;
    AddInt(Get<eng::ProgressStore>(), keys::TotalCollisions, 1);
    if (auto* alarm = AlarmSound.TryGet()) alarm->Play();
}

void ParkingManager::ShowHits() {
    CollistionCountText->text = std::to_string(CollisionCount);
    // Three hits can still win, through the last row of GiveReward.
    if (CollisionCount >= 4) FailByHits();
}

void ParkingManager::FailByHits() {
    failed_ = true;
    StopSequence(kFinishCheck);
    Fail(eng::TrFormat("fail_hits", {std::to_string(CollisionCount)}));
    Controller->SetActive(false);
    FreezePlayer();
    AddInt(Get<eng::ProgressStore>(), keys::TotalFailed, 1);
    Destroy();
}

// --- Helpers ---

void ParkingManager::levelbasarili() {
    // Without a Success object, or before the last level, control falls through to the next id.
    if (auto* results = runtime().FindObjectOfType<Success>(); results && results->OnLastLevel()) {
        results->ShowEnding();
        return;
    }
    // The id must be stored before the reload, since the level loader reads it to choose the root.
    AddInt(Get<eng::ProgressStore>(), keys::TruckLevelID, 1);
    runtime().LoadScene(runtime().ActiveSceneName());
}

void ParkingManager::finishx() {
    FinishMenu->SetActive(true);
    ShowCountdown(false);
}

// Stays silent when the source or the clip is unset, so a level without sounds still finishes.
void ParkingManager::PlayResult(const eng::AssetRef<eng::AudioClip>& clip) {
    auto* source = As.TryGet();
    if (source && clip) source->PlayOneShot(clip);
}

void ParkingManager::FreezePlayer() {
    auto* player = runtime().FindWithTag("Player");
    auto* body = player ? player->GetComponent<eng::Rigidbody>() : nullptr;
    // Once kinematic, the vehicle is no longer moved by physics forces; a missing player or body
    // is skipped.
    if (body) body->isKinematic = true;
}

}  // namespace flow
