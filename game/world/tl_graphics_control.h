#pragma once
// Traffic light heads. Each lamp's glass is the second material of its renderer's own
// instances; a lamp is lit while its glass has the emission keyword on. Car heads tell
// listeners when their green or arrow is switched, pedestrian heads when their green is.

#include <functional>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace world {

/// Listeners of a lamp change, called in subscription order. A listener whose owner is gone
/// is skipped and dropped.
class BoolEvent {
public:
    using Listener = std::function<void(bool)>;
    /// Adds a listener; returns its id for Unsubscribe.
    int Subscribe(eng::WeakLife owner, Listener fn);
    void Unsubscribe(int id);
    bool HasListeners() const;
    void Raise(bool value);
    int Count() const { return int(listeners_.size()); }

private:
    struct Entry {
        int id;
        eng::WeakLife owner;
        bool owned;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

class TLGraphicsControl : public eng::Component {
    ENG_COMPONENT(TLGraphicsControl)
public:
    eng::Material* greenMat = nullptr;
    eng::Material* redMat = nullptr;
    eng::AssetRef<eng::Texture> greenG;
    eng::AssetRef<eng::Texture> redG;
    eng::Ref<eng::MeshRenderer> mshG;
    eng::Ref<eng::MeshRenderer> mshR;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;

    virtual void ChangeGreen(bool greenState);
    void ChangeRed(bool redState);
    void ChangeGreenEmission(bool enable);

protected:
    /// The lamp glass of a renderer: its own instance of slot 1.
    static eng::Material* Glass(const eng::Ref<eng::MeshRenderer>& r);
    static void Light(eng::Material* glass, const eng::AssetRef<eng::Texture>& map);
    static void Emission(eng::Material* glass, bool on);
};

class ViewCarSemaphore : public TLGraphicsControl {
    ENG_COMPONENT(ViewCarSemaphore)
public:
    eng::Material* yellowMat = nullptr;
    eng::Material* arrowMat = nullptr;
    eng::AssetRef<eng::Texture> yellowG;
    eng::AssetRef<eng::Texture> arrowG;
    eng::Ref<eng::MeshRenderer> mshY;
    eng::Ref<eng::MeshRenderer> mshA;
    BoolEvent OnCarGreenChanged;
    BoolEvent OnArrowChanged;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;

    void ChangeGreen(bool greenState) override;
    void ChangeYellow(bool yellowState);
    void ChangeArrow(bool arrowState);
    void ChangeArrowEmission(bool state);
};

class ViewPeopleSemaphore : public TLGraphicsControl {
    ENG_COMPONENT(ViewPeopleSemaphore)
public:
    BoolEvent OnPeopleGreenChanged;

    void ChangeGreen(bool greenState) override;
};

/// True while a lamp's glass glows (for tests, the inspector and the drawing).
bool IsLit(const eng::Material* glass);

}  // namespace world
