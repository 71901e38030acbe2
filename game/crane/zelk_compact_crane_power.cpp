// ZelkCompactCrane: power on and off, the work-light blink, the pull on the
// carrier's engine pitch and the information panel with its six warnings.
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_support.h"
#include "game/shared/button_colors.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"

namespace crane {

namespace {
constexpr float kBoomRestFolded = -68.0f;  // boom rest angle about X while powered, degrees
constexpr float kPitchPowered = 1.05f;     // carrier's base engine pitch while the crane is on
constexpr float kPitchOff = 0.9f;
constexpr float kPitchWorking = 1.95f;     // engine pitch each crane motion pulls toward
constexpr float kPitchPullRate = 0.8f;     // fraction of the gap per second
constexpr float kPanelX = 135.786f;        // anchored x of the information panel
// This belongs with the slewing interlock in RotationCrane; changing one without the other makes
// the warning disagree with what the keys do.
constexpr float kWarnCabinTurn = 9.34f;    // cabin angle below which turning warns
constexpr float kWarnCabinSlide = 6.33f;   // cabin angle below which sliding warns
constexpr int kHookWarningFontSize = 13;

const char* const kLiftCabinTurn = "LIFT THE CABIN BEFORE TURNING THE CRANE";
const char* const kLiftCabin = "LIFT CABIN";
const char* const kRemoveStand = "REMOVE THE STAND UNDER THE SUPPORT";
const char* const kBoomNotHome = "CRANE ARROW SHOULD BE IN ORIGINAL POSITION";
const char* const kUnhook = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";

// The points are lifted to z = 0 to reuse the three-dimensional MoveToward; z stays 0 and is
// dropped again.
eng::Vec2 MoveToward2(eng::Vec2 from, eng::Vec2 to, float maxStep) {
    const eng::Vec3 p = eng::MoveToward(eng::Vec3(from, 0.0f), eng::Vec3(to, 0.0f), maxStep);
    return {p.x, p.y};
}
}  // namespace

// The two end points share a fixed x, so the panel slides vertically. They are built once, so
// later changes to minPanelInfo or maxPanelInfo do not move them.
void ZelkCompactCrane::OnStart() {
    p_min = {kPanelX, minPanelInfo};
    p_max = {kPanelX, maxPanelInfo};
}

// The carrier must sit on the same game object. Throwing here lets callers use the reference
// without a null check.
ZelkCompactCar& ZelkCompactCrane::Car() const {
    auto* car = gameObject().GetComponent<ZelkCompactCar>();
    if (!car) throw eng::MissingReference("ZelkCompactCar", ZelkCompactCar::kTypeName);
    return *car;
}

// --- Power ---

bool ZelkCompactCrane::BoomHome() const {
    // Home means slewing centred, luffing dial at 0 and boom display at 0. The display is
    // truncated from distance times 3.6, so 0.25 units (0.9) counts as home and 0.3 units (1.08)
    // does not.
    return displayRot->text == "CENTER" && displayArrow == 0.0f && disArrowInt == 0;
}

void ZelkCompactCrane::PowerKeyTest() {
    if (!Get<eng::Input>().GetKeyDown(startCrane)) return;
    // startCraneBool is true while the crane is off, so the key can switch it on in any pose but
    // switches it off only with the boom home.
    if (startCraneBool || BoomHome()) PowerCrane();
}

void ZelkCompactCrane::sistemgel() { PowerCrane(); }

void ZelkCompactCrane::PowerCrane() {
    if (startCraneBool)
        PowerOn();
    else
        PowerOff();
}

void ZelkCompactCrane::PowerOn() {
    // Fetching the carrier first means a missing one throws before any power state has changed.
    ZelkCompactCar& car = Car();
    car.powerCarBool = false;
    onCraneCom_Bool = true;
    powerCrane->color = shared::kPowerOn;
    // The blink is started under a name so that PowerOff can stop it by the same name.
    StartSequence("LightCrane", LightCrane());
    car.pitchSoundCrane = kPitchPowered;
    ShowPanel(true);
    boomStand->SetLocalRotation(eng::AngleAxis(kBoomRestFolded, eng::Dir::Right));
    startCraneBool = false;
}

void ZelkCompactCrane::PowerOff() {
    ZelkCompactCar& car = Car();
    car.powerCarBool = true;
    onCraneCom_Bool = false;
    powerCrane->color = eng::Colors::White;
    StopSequence("LightCrane");
    // The blink may be stopped during its lit half, so the lights have to be put out explicitly.
    SetWorkLights(false);
    ShowPanel(false);
    car.pitchSoundCrane = kPitchOff;
    boomStand->SetLocalRotation(eng::QuatIdentity());
    startCraneBool = true;
}

void ZelkCompactCrane::ShowPanel(bool on) {
    for (auto& image : panelCrane) image->SetEnabled(on);
    displayRot->SetEnabled(on);
    distanceArrow->SetEnabled(on);
    panelInfoText->SetEnabled(on);
}

void ZelkCompactCrane::SetWorkLights(bool on) {
    for (auto& light : lightCrane) light->SetEnabled(on);
}

eng::Sequence ZelkCompactCrane::LightCrane() {
    // The lights stay dark for one interval first. With speedLight at 0.5 they are lit from 0.5 s
    // to 1 s, then dark until 1.5 s. The loop has no exit of its own and runs until the sequence
    // is stopped.
    co_await eng::WaitSeconds(speedLight);
    for (;;) {
        SetWorkLights(true);
        co_await eng::WaitSeconds(speedLight);
        SetWorkLights(false);
        co_await eng::WaitSeconds(speedLight);
    }
}

void ZelkCompactCrane::SoundPitchCrane() {
    eng::AudioSource& sound = *Car().motorSound;
    // From 1.05 with a frame of 0.02 s, the pull is 0.016 of the 0.9 gap, giving about 1.064.
    // Motions made in the same frame each pull once, so combined work raises the pitch faster.
    sound.pitch = eng::Approach(sound.pitch, kPitchWorking, kPitchPullRate * Dt());
}

// --- Information panel ---

void ZelkCompactCrane::Warn(bool trigger, const char* message, bool& ownFlag) {
    if (!trigger) {
        // A false ownFlag marks the warning shown last, so a check that is not triggered cannot
        // close a panel opened under another flag.
        if (!ownFlag) panelInfo_Bool = true;  // its warning ended: the panel closes
        return;
    }
    panelInfoText->text = message;
    panelInfo_Bool = false;
    // All flags are reset before the own one is cleared, because ownFlag refers to one of them;
    // the reverse order would erase the mark.
    arrowRot_S1 = arrowFor_S1 = detSupport_S1 = startCrane_S1 = hook_S1 = true;
    ownFlag = false;
}

void ZelkCompactCrane::PanelInfo() {
    if (onCraneCom_Bool) {
        const auto& in = Get<eng::Input>();
        const bool slewKeys = Held(leftRotKey, aBRot) || Held(rightRotKey, aBRot);
        const bool slideKeys = Held(arrowCabinForKey, AB_CabinFor) || Held(arrowCabinBackKey, AB_CabinFor);
        const bool boomKeys = Held(upArrow, AB_UpEndDown) || Held(downArrow, AB_UpEndDown) ||
                              Held(forArrowKey, aBKeyArrowFor) || Held(backArrowKey, aBKeyArrowFor);
        // The checks run in sequence, and a later one that triggers replaces the text of an
        // earlier one.
        Warn(slewKeys && arrow_FloatCabin < kWarnCabinTurn, kLiftCabinTurn, arrowRot_S1);
        Warn(slideKeys && arrow_FloatCabin < kWarnCabinSlide, kLiftCabin, arrowFor_S1);
        const ZelkCompactSupport& s = *scriptC;
        const bool openingBeams = in.GetKey(s.forKey) && in.GetKey(s.supportForward);
        // One false block flag out of the four is enough to trigger this.
        Warn(openingBeams && (!s.block_FL || !s.block_FR || !s.block_BL || !s.block_BR), kRemoveStand,
             detSupport_S1);
        Warn(in.GetKey(startCrane) && !BoomHome(), kBoomNotHome, startCrane_S1);
        Warn(boomKeys && !HookReleased(), kUnhook, hook_S1);
        if (arrow_FloatCabin > kWarnCabinTurn) {
            const bool slewStowed = slewKeys && !HookReleased();
            Warn(slewStowed, kUnhook, hook_S1);
            if (slewStowed) panelInfoText->fontSize = kHookWarningFontSize;
        }
    }
    // The slide also runs without power, so a panel that is closing can finish its travel.
    SlidePanel();
}

void ZelkCompactCrane::SlidePanel() {
    eng::UiRect* rect = panelInfo->gameObject().GetComponent<eng::UiRect>();
    if (!rect) throw eng::MissingReference("panelInfo", eng::UiRect::kTypeName);
    // True selects the closed position, false the open one.
    const eng::Vec2 target = panelInfo_Bool ? p_min : p_max;
    rect->anchoredPosition = MoveToward2(rect->anchoredPosition, target, speedOpenPanel * Dt());
    // The exact comparison works because the last step lands on the target itself. The text stays
    // readable while the panel closes and is cleared on arrival.
    if (rect->anchoredPosition.y == minPanelInfo) panelInfoText->text.clear();
}

}  // namespace crane
