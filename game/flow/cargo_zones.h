#pragma once
// Goal zones: trigger volumes that count delivered loads in the level's shared delivery counter
// "sayi" and show the level's finish object once the required number is reached.
//   kargosistem1: counts "Cargo", "OnCargoTrailer", "kargo2"; sends the level-complete event.
//   kargodozer:   the same tags; a "Cargo" load closes the zone; no event.
//   kargo:        "Cargo" and "kargo2"; a "Cargo" load hides the pointer `oks` and closes the zone.

#include <string_view>

#include "platform/core/core.h"

namespace flow {

/// What the three goal zones share: the counter protocol and the completion test.
class CargoZone : public eng::Component {
public:
    int kargosayisi = 0;
    eng::Ref<eng::GameObject> finish;

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(eng::Component& otherCollider) override;

    int count() const { return sayi; }
    /// True once a "Cargo" load removed the zone's trigger volume.
    bool closed() const { return closed_; }

protected:
    enum class Load { None, Cargo, OnCargoTrailer, kargo2 };
    static Load LoadOf(std::string_view tag);

    /// The zone's reaction to one load of a kind it accepts.
    virtual void Deliver(Load load) = 0;
    virtual bool Accepts(Load load) const = 0;

    void BindCommon(eng::FieldVisitor& f);
    /// Adds one delivery to the shared counter, flushes and logs it.
    void Count();
    bool Complete() const { return sayi >= kargosayisi; }
    /// Logs the completion and shows `finish`.
    void ShowFinish();
    /// Removes the zone's own box collider: no more deliveries of any kind.
    void Close();

    int sayi = 0;

private:
    bool closed_ = false;
};

/// kargosistem1 and kargodozer also hide the controls on a "kargo2" completion.
class ControlsZone : public CargoZone {
public:
    eng::Ref<eng::GameObject> arackontrol;
    eng::Ref<eng::GameObject> vinckontrol;
    eng::Ref<eng::GameObject> canvas;

    void Bind(eng::FieldVisitor& f) override;

protected:
    bool Accepts(Load load) const override { return load != Load::None; }
    void HideControls();
};

class kargosistem1 : public ControlsZone {
    ENG_COMPONENT(kargosistem1)
protected:
    void Deliver(Load load) override;

private:
    void SendComplete();
};

class kargodozer : public ControlsZone {
    ENG_COMPONENT(kargodozer)
protected:
    void Deliver(Load load) override;
};

class kargo : public CargoZone {
    ENG_COMPONENT(kargo)
public:
    eng::Ref<eng::GameObject> oks;

    void Bind(eng::FieldVisitor& f) override;

protected:
    bool Accepts(Load load) const override { return load == Load::Cargo || load == Load::kargo2; }
    void Deliver(Load load) override;
};

}  // namespace flow
