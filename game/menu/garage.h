#pragma once
// The garage: a turntable that turns the shown truck, and the truck choice ("TruckID"), which
// shows the chosen truck on the turntable.

#include <vector>

#include "platform/core/core.h"

namespace menu {

class Turntable : public eng::Component {
    ENG_COMPONENT(Turntable)
public:
    float speed = 20.0f;  ///< degrees per second about Y

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
};

class GarageSelect : public eng::Component {
    ENG_COMPONENT(GarageSelect)
public:
    /// The trucks by truck index; only the chosen one is shown.
    std::vector<eng::Ref<eng::GameObject>> trucks;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    /// Stores `index` as "TruckID" and shows that truck; an index with no truck does nothing.
    void SelectTruck(int index);

private:
    void Show(int index);
};

}  // namespace menu
