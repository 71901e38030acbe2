#pragma once
// A parking level in code: the level manager on "Manager" with its menus, texts, finish-zone
// renderer and sounds, and the vehicle ("Player") with a rigid body.

#include "game/flow/parking_manager.h"
#include "platform/audio/audio.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {

class ParkingTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        auto& holder = Object("Manager");
        holder.tag = "Manager";
        m = &holder.AddComponent<flow::ParkingManager>();
        m->FinishMenu = Object("FinishMenu", false);
        m->TimerCountMen = Object("TimerCountMen", false);
        m->Controller = Object("Controller");
        m->FailedMenu = Object("FailedMenu", false);
        m->Helper = Object("Helper", false);
        m->TimeDownMenu = Object("TimeDownMenu");
        m->star1 = Object("Star1", false);
        m->star2 = Object("Star2", false);
        m->star3 = Object("Star3", false);
        m->CountDownText = TextObject("CountDown");
        m->CollistionCountText = TextObject("Hits");
        m->FinishScoreText = TextObject("Reward");
        m->bestTime = TextObject("BestTime");
        m->currentTime = TextObject("CurrentTime");
        m->_text = TextObject("TimeLimit");
        m->FailReasonText = TextObject("FailReason");
        auto& park = Object("ParkZone").AddComponent<eng::MeshRenderer>();
        park.SetSharedMaterial(0, eng::MakeMaterial(eng::Colors::White));
        m->ParkRenderer = park;
        auto& alarm = Object("Alarm").AddComponent<eng::AudioSource>();
        alarm.playOnAwake = false;
        alarm.clip = eng::AssetRef<eng::AudioClip>(eng::SynthClip("alarm"));
        m->AlarmSound = alarm;
        m->clipSucces = eng::AssetRef<eng::AudioClip>(eng::SynthClip("beep"));
        m->clipLost = eng::AssetRef<eng::AudioClip>(eng::SynthClip("alarm"));
        auto& player = Object("Truck");
        player.tag = "Player";
        body = &player.AddComponent<eng::Rigidbody>();
    }

    eng::Text& TextObject(const std::string& name) { return Object(name).AddComponent<eng::Text>(); }

    /// The vehicle stands in (or leaves) the whole finish zone, as its triggers report it.
    void Park(bool inside) {
        m->t0 = m->t1 = m->t2 = m->t3 = inside;
        m->tFront = m->tBack = inside;
    }
    bool Shown(const eng::Ref<eng::GameObject>& o) const { return o->activeSelf(); }

    flow::ParkingManager* m = nullptr;
    eng::Rigidbody* body = nullptr;
};

}  // namespace flow_test
