#pragma once
// The truck's paint. ColorPicker (the garage's colour row) stores the chosen colour of the
// selected truck and paints its materials; ColorLoader (on each truck) paints the truck's
// material with the stored colour of its truck index, at start and whenever the choice changes.

#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/model.h"

namespace menu {

class ColorPicker : public eng::Component {
    ENG_COMPONENT(ColorPicker)
public:
    eng::AssetRef<eng::Material> renk;
    eng::AssetRef<eng::Material> mini;
    std::vector<eng::Color> Colors;

    void Bind(eng::FieldVisitor& f) override;
    /// Stores `id` under "TruckColor" + the selected truck and paints both materials with
    /// Colors[id]; an index outside Colors stores nothing and paints nothing.
    void SetColor(int id);
};

class ColorLoader : public eng::Component {
    ENG_COMPONENT(ColorLoader)
public:
    /// The truck index this truck's colour is stored under.
    int truckIndex = 0;
    eng::AssetRef<eng::Material> renk;
    /// Or the paint inside a model: its material called `modelMaterial` becomes `renk` at start,
    /// so every object drawn with the model takes the colour.
    eng::AssetRef<eng::Model> model;
    std::string modelMaterial;
    std::vector<eng::Color> Colors;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Paint();
    int painted_ = -1;
};

}  // namespace menu
