#pragma once
// The crane truck's four outriggers: beams along local x and jacks along local y,
// moved by the open/close buttons and by keys; the corner buttons that select
// corners; the stands placed under the jacks or stowed; beam distances and the
// block flags that keep a beam with its stand under it from opening.

#include <array>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

namespace crane {

class ZelkCompactCrane;

class ZelkCompactSupport : public eng::Component {
    ENG_COMPONENT(ZelkCompactSupport)
public:
    eng::Key stand = eng::Key::None;
    eng::Ref<eng::Image> lightFL, lightFR, lightBL, lightBR;
    eng::Ref<eng::Button> FL;
    eng::Ref<eng::Button> FR;
    eng::Ref<eng::Button> BL;
    eng::Ref<eng::Button> BR;
    eng::Key forKey = eng::Key::None, backKey = eng::Key::None;
    eng::Key supportForward = eng::Key::None, supportLift = eng::Key::None;
    float speedSupport = 0;

    eng::Ref<eng::Transform> supportFL;
    float minSupportFL = 0, maxSupportFL = 0;
    bool block_FL = true;
    eng::Ref<eng::Transform> liftFL;
    float minLiftFL = 0, maxLiftFL = 0;
    eng::Ref<eng::Transform> supportDetFL, pointCraneFL, pointLiftFL, disSupport_FL;
    float disFloat_FL = 0;

    eng::Ref<eng::Transform> supportFR;
    float minSupportFR = 0, maxSupportFR = 0;
    bool block_FR = true;
    eng::Ref<eng::Transform> liftFR;
    float minLiftFR = 0, maxLiftFR = 0;
    eng::Ref<eng::Transform> supportDetFR, pointCraneFR, pointLiftFR, disSupport_FR;
    float disFloat_FR = 0;

    eng::Ref<eng::Transform> supportBL;
    float minSupportBL = 0, maxSupportBL = 0;
    bool block_BL = true;
    eng::Ref<eng::Transform> liftBL;
    float minLiftBL = 0, maxLiftBL = 0;
    bool block_BR = true;
    eng::Ref<eng::Transform> supportDetBL, pointCraneBL, pointLiftBL, disSupport_BL;
    float disFloat_BL = 0;

    eng::Ref<eng::Transform> supportBR;
    float minSupportBR = 0, maxSupportBR = 0;
    eng::Ref<eng::Transform> liftBR;
    float minLiftBR = 0, maxLiftBR = 0;
    eng::Ref<eng::Transform> supportDetBR, pointCraneBR, pointLiftBR, disSupport_BR;
    float disFloat_BR = 0;

    bool ac = false;
    bool kapat = false;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    void butonac() { ac = true; }
    void butonacdur() { ac = false; }
    void butonkapat() { kapat = true; }
    void butonkapatdur() { kapat = false; }
    /// One frame of opening beams and jacks of the selected corners (powered only).
    void kodac();
    /// One frame of closing beams and jacks of the selected corners (powered only).
    void kodkapat();
    /// One frame of beam motion toward open (`supportEndLift` true) or closed.
    void SupportMoveForward();
    /// One frame of jack motion toward open (`supportEndLift` true) or closed.
    void SupportMoveLift();
    void ButtonFL();
    void ButtonFR();
    void ButtonBL();
    void ButtonBR();
    /// Places the stands of the selected corners under their jacks, or stows them.
    void DetalsSupport();

private:
    // One corner's fields seen together, so the four corners share one code path.
    struct Corner {
        bool* deselected;
        eng::Ref<eng::Image>* light;
        eng::Ref<eng::Transform>* beam;
        float *openX, *closedX;
        eng::Vec3 *beamOpen, *beamClosed;
        bool* block;
        eng::Ref<eng::Transform>* jack;
        float *openY, *closedY;
        eng::Vec3 *jackOpen, *jackClosed;
        eng::Ref<eng::Transform>*standObj, *placeCrane, *placeLift, *reference;
        float* distance;
    };
    std::array<Corner, 4> Corners();  // FL, FR, BL, BR
    void ToggleCorner(Corner c);
    void RecordEndPositions();
    void MoveByKeys();
    void MeasureDistances();
    void UpdateBlockFlags();
    eng::Vec3 Toward(eng::Vec3 from, eng::Vec3 to) const;
    ZelkCompactCrane& Crane() const;
    bool Powered() const;

    bool FL_Bool = true, FR_Bool = true, BL_Bool = true, BR_Bool = true;
    bool supportEndLift = true;
    eng::Vec3 FL_min1{0}, FL_max1{0}, FL_lift_min1{0}, FL_lift_max1{0};
    eng::Vec3 FR_min1{0}, FR_max1{0}, FR_lift_min1{0}, FR_lift_max1{0};
    eng::Vec3 BL_min1{0}, BL_max1{0}, BL_lift_min1{0}, BL_lift_max1{0};
    eng::Vec3 BR_min1{0}, BR_max1{0}, BR_lift_min1{0}, BR_lift_max1{0};
    bool detalsSupport = true;
};

}  // namespace crane
