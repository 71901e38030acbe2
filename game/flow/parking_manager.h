#pragma once
// ParkingManager: the level manager of a parking level, on the object tagged "Manager". The level
// is won when the vehicle stands in the finish zone (four parking triggers plus a front and a back
// trigger) for 4 seconds; lost when the time limit runs out or at the fourth obstacle hit. A win
// pays stars, coins and experience by the number of hits, keeps the best time and unlocks the
// next level.

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"

namespace flow {

class ParkingManager : public eng::Component {
    ENG_COMPONENT(ParkingManager)
public:
    bool t1 = false, t2 = false, t3 = false, t0 = false;
    bool tFront = false, tBack = false;
    eng::Ref<eng::GameObject> FinishMenu;
    eng::Ref<eng::GameObject> TimerCountMen;
    eng::Ref<eng::GameObject> Controller;
    eng::Ref<eng::GameObject> FailedMenu;
    int CollisionScore0 = 3, CollisionScore1 = 2, CollisionScore2 = 1, CollisionScore3 = 0;
    bool isFinish = false;
    bool FinisheD = false;
    bool Score = false;
    bool canLoadinnn = true;
    float endTime = 0;
    eng::Ref<eng::Text> CountDownText, CollistionCountText, FinishScoreText;
    int CollisionCount = 0;
    eng::Ref<eng::MeshRenderer> ParkRenderer;
    eng::Ref<eng::GameObject> Helper;
    eng::Ref<eng::AudioSource> AlarmSound;
    eng::Ref<eng::GameObject> star1, star2, star3;
    eng::AssetRef<eng::AudioClip> clipSucces, clipLost;
    eng::Ref<eng::AudioSource> As;
    bool timeLimit = false;
    eng::Ref<eng::GameObject> TimeDownMenu;
    eng::Ref<eng::Text> bestTime, currentTime;
    eng::Ref<eng::Text> _text;
    float seconds = 59;
    float minutes = 0;
    /// The failure panel's line that says why the level was lost.
    eng::Ref<eng::Text> FailReasonText;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    /// Finish-menu button: next level ("TruckLevelID" + 1) and reload.
    void levelbasarili();
    /// Shows the finish menu and hides the countdown.
    void finishx();
    /// Loss by time; also called by TimeDown. Does nothing once the result is decided.
    void TimeFailed();
    std::string ReadBestTime();
    std::string ReadCurrentTIme();
    /// The finish panel's time lines: the time taken, and on timed levels the time left and the best.
    std::string TimeTakenLine() const;
    std::string TimeLeftLine();

    /// An obstacle hit: adds it to the count and the totals and sounds the alarm.
    void RecordHit();
    /// Shows the hit count; the fourth hit fails the level.
    void ShowHits();
    /// How far the vehicle is through the 4-second hold in the zone, 0..1; 0 outside it.
    float HoldProgress() const;
    /// True once the level is won or lost.
    bool Decided() const { return FinisheD || failed_; }

private:
    eng::Sequence StartUp();
    eng::Sequence FinishCheck();
    void InZone();
    void OutOfZone();
    void TimeLimitStep();
    void ShowCountdown(bool show);
    void GiveReward();
    void UpdateBestTime(int level);
    void CountPassed();
    void FailByHits();
    void PlayResult(const eng::AssetRef<eng::AudioClip>& clip);
    void FreezePlayer();
    void Fail(const std::string& reason);
    bool failed_ = false;
    double startedAt_ = 0;  // game time the level began: the time taken stands still while paused
};

}  // namespace flow
