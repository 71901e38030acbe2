#pragma once
// A runtime with input and the interface system (no renderer), a component that records the
// operations controls call, and helpers to build canvases and controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui.h"

namespace eng::test {

/// Records the operations that buttons, sliders, toggles and drop-downs call.
class Recorder : public Component {
    ENG_COMPONENT(Recorder)
public:
    std::vector<std::string> calls;
    float lastFloat = -1;
    int lastInt = -1;
    bool lastBool = false;
    bool held = false;

    void basla() {
        held = true;
        calls.push_back("basla");
    }
    void basladur() {
        held = false;
        calls.push_back("basladur");
    }
    void tikla() { calls.push_back("tikla"); }
    void deger(float v) {
        lastFloat = v;
        calls.push_back("deger");
    }
    void secim(int v) {
        lastInt = v;
        calls.push_back("secim");
    }
    void acik(bool v) {
        lastBool = v;
        calls.push_back("acik");
    }
    void Bind(FieldVisitor& f) override {
        ENG_OP(f, basla);
        ENG_OP(f, basladur);
        ENG_OP(f, tikla);
        ENG_OP_FLOAT(f, deger);
        ENG_OP_INT(f, secim);
        ENG_OP_BOOL(f, acik);
    }
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        rt.AddSystem(&input);
        rt.SetService<Input>(&input);
        rt.SetService<RenderSettings>(&settings);
        canvasObj = &rt.CreateObject("Canvas");
        canvas = &canvasObj->AddComponent<Canvas>();
        target = &rt.CreateObject("Target");
        rec = &target->AddComponent<Recorder>();
    }

    /// An element under `parent` anchored at `anchor` (fractions of the parent), centred there plus `offset`.
    GameObject& AddElement(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, GameObject* parent = nullptr) {
        auto& o = (parent ? *parent : *canvasObj).CreateChild(name);
        auto& r = o.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = offset;
        r.sizeDelta = size;
        return o;
    }

    UiCall Call(const std::string& op) {
        UiCall c;
        c.target = target;
        c.component = "Recorder";
        c.operation = op;
        return c;
    }

    /// A button with the press/release pair and a click bound to the recorder.
    Button& AddButton(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size = {160, 90}) {
        auto& o = AddElement(name, anchor, offset, size);
        o.AddComponent<Image>().color = Color(1, 1, 1, 0.96f);
        auto& b = o.AddComponent<Button>();
        b.onPress.push_back(Call("basla"));
        b.onRelease.push_back(Call("basladur"));
        b.onClick.push_back(Call("tikla"));
        return b;
    }

    /// Centre of an element on the screen, pixels.
    Vec2 CentreOf(const Component& c) {
        ui.Layout();
        return ui.ScreenRectOf(c.gameObject()).center();
    }

    Runtime rt;
    Input input;
    RenderSettings settings;
    UiSystem ui{rt, &input};
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    GameObject* target = nullptr;
    Recorder* rec = nullptr;
};

}  // namespace eng::test
