/*
 * Switches the glowing glass of lamp heads and reports changes to subscribers. OnCreate takes the
 * materials from the renderers; the Change calls then set emission on them. Green and arrow
 * changes also raise a BoolEvent, while the Emission variants alter the glow alone, which lets a
 * lamp blink without its listeners seeing the light change.
 */
#include "game/world/tl_graphics_control.h"

#include <algorithm>

namespace world {

namespace {
constexpr const char* kEmission = "_EMISSION";
constexpr const char* kEmissionMap = "_EmissionMap";
}  // namespace

int BoolEvent::Subscribe(eng::WeakLife owner, Listener fn) {
    // Stored because an expired owner alone cannot show whether there never was one or it has
    // since gone. Entries without an owner stay until Unsubscribe is called with the returned id.
    const bool owned = !owner.expired();
    listeners_.push_back({nextId_, std::move(owner), owned, std::move(fn)});
    return nextId_++;
}

void BoolEvent::Unsubscribe(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
                     listeners_.end());
}

bool BoolEvent::HasListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const Entry& e) { return !e.owned || !e.owner.expired(); });
}

void BoolEvent::Raise(bool value) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Entry& e) { return e.owned && e.owner.expired(); }),
                     listeners_.end());
    // A listener may subscribe or unsubscribe others: call a copy.
    const std::vector<Entry> now = listeners_;
    // The owner is checked again, since an earlier listener in this loop may have ended its life.
    // Because a copy is walked, one unsubscribed during the round is still called, and one added
    // waits for the next Raise.
    for (const Entry& e : now)
        if (!e.owned || !e.owner.expired()) e.fn(value);
}

// Reads the glow, not the phase: a green that is dark in mid-blink counts as unlit, as does a null
// material.
bool IsLit(const eng::Material* glass) { return glass && glass->IsKeywordEnabled(kEmission); }

eng::Material* TLGraphicsControl::Glass(const eng::Ref<eng::MeshRenderer>& r) {
    eng::Material* m = r->MaterialInstance(1);
    // Stops here with the field's name, so callers can use the result without a null check.
    if (!m) throw eng::MissingReference(r.FieldName(), "Material");
    return m;
}

void TLGraphicsControl::Light(eng::Material* glass, const eng::AssetRef<eng::Texture>& map) {
    glass->EnableKeyword(kEmission);
    // Emission does not touch the map, so a blink shows the texture set here; a lamp should be lit
    // through Light before it blinks.
    glass->SetTexture(kEmissionMap, map.shared());
}

void TLGraphicsControl::Emission(eng::Material* glass, bool on) {
    if (!glass) return;
    if (on)
        glass->EnableKeyword(kEmission);
    else
        glass->DisableKeyword(kEmission);
}

void TLGraphicsControl::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, greenG);
    ENG_FIELD(f, redG);
    ENG_FIELD(f, mshG);
    ENG_FIELD(f, mshR);
}

void TLGraphicsControl::OnCreate() {
    greenMat = Glass(mshG);
    redMat = Glass(mshR);
}

void TLGraphicsControl::ChangeGreen(bool greenState) {
    // Unlike ChangeRed this does not fetch the glass itself, so OnCreate must have run; the
    // controllers first light a green after OnStart.
    if (!greenMat) throw eng::MissingReference("greenMat", "Material");
    if (greenState)
        Light(greenMat, greenG);
    else
        Emission(greenMat, false);
}

void TLGraphicsControl::ChangeRed(bool redState) {
    if (redState) {
        // A controller lights every red in its own creation step, which may come first.
        if (!redMat) redMat = Glass(mshR);
        Light(redMat, redG);
    } else {
        Emission(redMat, false);  // not yet taken: nothing to switch off
    }
}

void TLGraphicsControl::ChangeGreenEmission(bool enable) {
    if (!greenMat) throw eng::MissingReference("greenMat", "Material");
    Emission(greenMat, enable);
}

void ViewCarSemaphore::Bind(eng::FieldVisitor& f) {
    TLGraphicsControl::Bind(f);
    ENG_FIELD(f, yellowG);
    ENG_FIELD(f, arrowG);
    ENG_FIELD(f, mshY);
    ENG_FIELD(f, mshA);
}

void ViewCarSemaphore::OnCreate() {
    TLGraphicsControl::OnCreate();
    yellowMat = Glass(mshY);
    arrowMat = Glass(mshA);
}

void ViewCarSemaphore::ChangeGreen(bool greenState) {
    TLGraphicsControl::ChangeGreen(greenState);
    // Raised after the glass has changed and on each call, even when the state is the same as
    // before.
    if (OnCarGreenChanged.HasListeners()) OnCarGreenChanged.Raise(greenState);
}

void ViewCarSemaphore::ChangeYellow(bool yellowState) {
    if (!yellowMat) throw eng::MissingReference("yellowMat", "Material");
    if (yellowState)
        Light(yellowMat, yellowG);
    else
        Emission(yellowMat, false);
}

void ViewCarSemaphore::ChangeArrow(bool arrowState) {
    if (!arrowMat) throw eng::MissingReference("arrowMat", "Material");
    if (arrowState)
        Light(arrowMat, arrowG);
    else
        Emission(arrowMat, false);
    // The arrow has its own event, so a side can follow it apart from the green. Yellow raises
    // none.
    if (OnArrowChanged.HasListeners()) OnArrowChanged.Raise(arrowState);
}

void ViewCarSemaphore::ChangeArrowEmission(bool state) {
    if (!arrowMat) throw eng::MissingReference("arrowMat", "Material");
    Emission(arrowMat, state);
}

void ViewPeopleSemaphore::ChangeGreen(bool greenState) {
    TLGraphicsControl::ChangeGreen(greenState);
    // A controller that blinks through this call, as TSemaphoreSystem does in its last state,
    // sends true and false to listeners in turn.
    if (OnPeopleGreenChanged.HasListeners()) OnPeopleGreenChanged.Raise(greenState);
}

}  // namespace world
