#pragma once
// The compact crane's upper works: slewing, luffing, the raisable sliding cabin,
// the four-section telescopic boom with its drums and distance display, power with
// the boom rest, panel and work lights, the pull on the carrier's engine pitch and
// the operator's information panel. Keyboard paths check the interlocks; the touch
// flags set from the joysticks "vincana" and "vincyan" check fewer.

#include <string_view>
#include <vector>

#include "game/crane/zelk_compact_support.h"
#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace crane {

class ZelkCompactCar;

class ZelkCompactCrane : public eng::Component {
    ENG_COMPONENT(ZelkCompactCrane)
public:
    eng::Key startCrane = eng::Key::None;
    bool onCraneCom_Bool = false;
    eng::Ref<eng::Transform> boomStand;
    eng::Ref<eng::Transform> rotCrane;
    eng::Key leftRotKey = eng::Key::None, rightRotKey = eng::Key::None, aBRot = eng::Key::None;
    float speedRot = 0;
    eng::Key forArrowKey = eng::Key::None, backArrowKey = eng::Key::None, aBKeyArrowFor = eng::Key::None;
    float speedArrowFor = 0;
    int disArrowInt = 0;
    eng::Ref<eng::Transform> checkDis1, checkDis2;
    eng::Ref<eng::Transform> rotCable1, rotCable2;
    bool rotCable2_Bool = false;
    float speedRotCable = 0;
    eng::Ref<eng::Transform> arrow1;
    eng::Vec3 minArrow1{0}, maxArrow1{0};
    eng::Ref<eng::Transform> arrow2;
    eng::Vec3 minArrow2{0}, maxArrow2{0};
    eng::Ref<eng::Transform> arrow3;
    eng::Vec3 minArrow3{0}, maxArrow3{0};
    eng::Ref<eng::Transform> arrow4;
    eng::Vec3 minArrow4{0}, maxArrow4{0};
    eng::Key upArrow = eng::Key::None, downArrow = eng::Key::None, AB_UpEndDown = eng::Key::None;
    eng::Ref<eng::Transform> arrowUp;
    float minValuearrowUp = 0, maxValuearrowUp = 0;
    float speedArrowUp = 0;
    float arrowUp_Float = 0;
    eng::Ref<eng::Transform> pisC1, pisC2;
    float displayArrow = 0;
    float speedArrowDislpay = 0;
    eng::Key upArrowCabin = eng::Key::None, downArrowCabin = eng::Key::None, AB_UpEndDownCabin = eng::Key::None;
    eng::Ref<eng::Transform> arrowCabin;
    float minValuearrowCabin = 0, maxValuearrowCabin = 0;
    float speedArrowCabin = 0;
    eng::Key arrowCabinForKey = eng::Key::None, arrowCabinBackKey = eng::Key::None, AB_CabinFor = eng::Key::None;
    eng::Ref<eng::Transform> arrowCabinFor;
    eng::Vec3 AF_min{0}, AF_max{0};
    float speedArrowCabinFor = 0;
    eng::Ref<eng::Transform> cabin;
    eng::Ref<eng::Transform> pisA1, pisA2, pisB1, pisB2;
    std::vector<eng::Ref<eng::Light>> lightCrane;
    float speedLight = 0;
    std::vector<eng::Ref<eng::Image>> panelCrane;
    eng::Ref<eng::Image> panelRot;
    eng::Ref<eng::Image> aR, aF, aU;
    eng::Ref<eng::Image> hD, cargoA, cargoB;
    eng::Ref<eng::Text> displayRot;
    eng::Ref<eng::Text> distanceArrow;
    eng::Ref<eng::Image> powerCrane;
    eng::Ref<eng::Image> arrowUpIm;
    eng::Ref<eng::Image> panelInfo;
    eng::Ref<eng::Text> panelInfoText;
    float minPanelInfo = 0, maxPanelInfo = 0;
    float speedOpenPanel = 0;
    eng::Ref<ZelkCompactSupport> scriptC;
    eng::Ref<eng::GameObject> hookC1;
    bool govdesol = false, govdesag = false;
    bool anakolindir = false, anakolkaldir = false;
    bool koluzat = false, kolkisalt = false;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    // Control flag pairs of the on-screen buttons.
    void butongovdesol() { govdesol = true; }
    void butongovdesoldur() { govdesol = false; }
    void butongovdesag() { govdesag = true; }
    void butongovdesagdur() { govdesag = false; }
    void butonanakolindir() { anakolindir = true; }
    void butonanakolindirdur() { anakolindir = false; }
    void butonanakolkaldir() { anakolkaldir = true; }
    void butonanakolkaldirdur() { anakolkaldir = false; }
    void butonkoluzat() { koluzat = true; }
    void butonkoluzatdur() { koluzat = false; }
    void butonkolkisalt() { kolkisalt = true; }
    void butonkolkisaltdur() { kolkisalt = false; }

    /// One frame of touch slewing (no interlock).
    void kod_sol();
    void kod_sag();
    /// One frame of touch luffing; raising needs the hook released.
    void kod_kolindir();
    void kod_kolkaldir();
    /// One frame of touch telescoping toward the min (home) or max sections; hook released only.
    void kod_koduzat();
    void kod_kodukisalt();
    /// One frame of keyboard slewing, the slewing dial and "CENTER"/"NO".
    void RotationCrane();
    /// One frame of keyboard telescoping, the end-of-frame record and the distance display.
    void ArrowForward();
    /// One frame of keyboard luffing and the luffing dial (0..110).
    void ArrowUp();
    /// One frame of the cabin raise and its lower limit (7 while slid out, else 0).
    void ArrowCabin();
    /// One frame of the cabin slide; needs the cabin above 6.33 degrees.
    void ArrowCabinFor();
    /// The on-screen power button: toggles power with no further condition.
    void sistemgel();
    /// Toggles the power state.
    void PowerCrane();
    /// One pull of the carrier's engine pitch toward 1.95.
    void SoundPitchCrane();
    /// The six warnings and the panel slide.
    void PanelInfo();

    /// True while the hook's object carries a rigid body (released from its stowed place).
    bool HookReleased() const;

private:
    void PowerKeyTest();
    void RunTouchFlags();
    void ReadJoysticks();
    void AlignCylinders();
    void SlewBy(float aboutUp);
    void LuffBy(float sign);
    void UpdateSlewDial();
    void SectionStep(bool towardMax);
    void DrumStep(bool towardMax);
    void TelescopeStep(bool towardMax);
    void MeasureBoom();
    void PowerOn();
    void PowerOff();
    void ShowPanel(bool on);
    void SetWorkLights(bool on);
    eng::Sequence LightCrane();
    void Warn(bool trigger, const char* message, bool& ownFlag);
    void SlidePanel();
    bool BoomHome() const;
    bool Held(eng::Key action, eng::Key modifier) const;
    ZelkCompactCar& Car() const;
    float Dt() const;

    bool startCraneBool = true;
    bool startCrane_S1 = true;
    float rotationImage = 0;
    float disArrowFloat = 0;
    eng::Vec3 endPos1{0}, endPos2{0}, endPos3{0};
    float arrow_FloatCabin = 0;
    bool arrowRot_S1 = true, arrowFor_S1 = true;
    eng::Vec2 p_min{0}, p_max{0};
    bool panelInfo_Bool = true;
    bool detSupport_S1 = true;
    bool hook_S1 = true;
};

}  // namespace crane
