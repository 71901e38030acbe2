/*
 * Stores a paint colour index per truck and shows it on materials. The picker writes under a key
 * composed of the colour key and the selected truck. Each loader polls the key of its own truck
 * index, so the two meet only in the store and never call each other.
 */
#include "game/menu/color_picker.h"

#include "game/menu/keys.h"
#include "platform/store/store.h"

namespace menu {

void ColorPicker::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, renk);
    ENG_FIELD(f, mini);
    ENG_FIELD(f, Colors);
    ENG_OP_INT(f, SetColor);
}

void ColorPicker::SetColor(int id) {
    if (id < 0 || id >= int(Colors.size())) {
        eng::Log::Warn("garage", "colour " + std::to_string(id) + " is not in the colour list of ColorPicker on '" +
                                     gameObject().Path() + "'");
        return;
    }
    auto& store = Get<eng::ProgressStore>();
    store.SetInt(eng::CompositeKey(keys::TruckColor, store.GetInt(keys::TruckID)), id);
    const eng::Color c = Colors[size_t(id)];
    mini->color = c;
    renk->color = c;
}

void ColorLoader::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, truckIndex);
    ENG_FIELD(f, renk);
    ENG_FIELD(f, model);
    ENG_FIELD(f, modelMaterial);
    ENG_FIELD(f, Colors);
}

void ColorLoader::OnStart() {
    if (!renk && model) {
        // There is no break: if several materials carry this name, the last one becomes renk.
        for (auto& m : model->materials)
            if (m && m->name == modelMaterial) renk = m;
        if (!renk)
            eng::Log::Warn("garage", "no material '" + modelMaterial + "' in the model of ColorLoader on '" +
                                         gameObject().Path() + "'");
    }
    Paint();
}
void ColorLoader::OnFrame() { Paint(); }

void ColorLoader::Paint() {
    const int id = Get<eng::ProgressStore>().GetInt(eng::CompositeKey(keys::TruckColor, truckIndex));
    if (id == painted_) return;
    // Remembered before the range check, so a bad index is examined once and not every frame. As
    // painted_ starts at -1, a stored 0 still gets painted.
    painted_ = id;
    if (id < 0 || id >= int(Colors.size()) || !renk) return;  // an unknown index leaves the paint as it is
    renk->color = Colors[size_t(id)];
}

}  // namespace menu
