/*
 * Lets a person look through the running scene: a key press shows a dark panel with the object
 * tree on the left and the picked object's data on the right. The frame step handles keys and
 * moves an index, while the draw step rebuilds the flat list of rows, clamps that index to it and
 * then draws both columns. The two steps share just the shown flag and the index, so no object
 * pointer outlives one draw.
 */
#include "app/scene_overlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/scene_io/scene_dump.h"
#include "platform/ui/ui_system.h"

namespace {

/// A field's value as a short text: numbers to four digits, lists inline.
std::string Short(const nlohmann::json& v) {
    // Four significant digits, not decimals: 0.333333 gives 0.3333 and 12345.6 gives 1.235e+04.
    if (v.is_number_float()) return fmt::format("{:.4g}", v.get<double>());
    if (v.is_array()) {
        std::string out = "(";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Short(v[i]);
        return out + ")";
    }
    if (v.is_string()) return v.get<std::string>();
    // Integers, booleans, null and nested objects come out as their JSON text.
    return v.dump();
}

/// The scene's objects as an indented tree on the left, the picked object's components and
/// fields on the right, read through the same record the --dump-scene file holds.
class InspectorOverlay : public eng::Component {
    ENG_COMPONENT(InspectorOverlay)
public:
    bool shown = false;
    eng::Key toggleKey = eng::Key::F1;

    // The toggle is read before the early return, so the key also works while the overlay is
    // hidden. The index may step past either end here; OnDrawGui clamps it before it is used.
    void OnFrame() override {
        auto& input = Get<eng::Input>();
        if (input.GetKeyDown(toggleKey)) shown = !shown;
        if (!shown) return;
        if (input.GetKeyDown(eng::Key::PageDown)) ++selected_;
        if (input.GetKeyDown(eng::Key::PageUp)) --selected_;
    }

    void OnDrawGui() override {
        if (!shown) return;
        auto* ui = runtime().TryGet<eng::UiSystem>();
        if (!ui) return;
        std::vector<Row> rows;
        // Leaves the overlay's own object out of the tree.
        for (const auto& root : runtime().Roots())
            if (root.get() != &gameObject()) Collect(*root, 0, rows);
        // With no rows the upper bound of the clamp below would be -1, and there would be no
        // object to show.
        if (rows.empty()) return;
        // The row count can shrink between draws, for instance after a scene load, so the index is
        // fitted again on each draw.
        selected_ = std::clamp(selected_, 0, int(rows.size()) - 1);
        eng::Vec2 screen = ui->ScreenSize();
        ui->DrawRect(0, 0, screen.x, screen.y, eng::Color(0.05f, 0.06f, 0.08f, 0.82f));
        DrawTree(*ui, rows, screen);
        DrawFields(*ui, *rows[size_t(selected_)].object, screen);
    }

private:
    struct Row {
        eng::GameObject* object;
        int depth;
    };

    // Parent first, then its children in order, which gives the rows their top-to-bottom tree
    // order.
    static void Collect(eng::GameObject& g, int depth, std::vector<Row>& rows) {
        rows.push_back({&g, depth});
        for (const auto& c : g.children()) Collect(*c, depth + 1, rows);
    }

    void DrawTree(eng::UiSystem& ui, const std::vector<Row>& rows, eng::Vec2 screen) const {
        const float line = 17;
        int visible = std::max(1, int((screen.y - 60) / line));
        // Keeps the picked row near the middle and stops at the ends: with 100 rows and 40
        // visible, row 50 gives first 30, and row 95 gives 60 rather than 75.
        int first = std::clamp(selected_ - visible / 2, 0, std::max(0, int(rows.size()) - visible));
        ui.DrawLabel(12, 8, fmt::format("SCENE {}  ({} objects)   PgUp/PgDn pick, F1 closes", runtime().ActiveSceneName(),
                                        rows.size()),
                     15, eng::Color(1, 0.8f, 0.3f, 1));
        for (int i = first; i < std::min(int(rows.size()), first + visible); ++i) {
            const Row& r = rows[size_t(i)];
            eng::Color c = i == selected_ ? eng::Color(1, 0.85f, 0.2f, 1)
                           : r.object->activeInHierarchy() ? eng::Color(0.9f, 0.92f, 0.95f, 1)
                                                           : eng::Color(0.5f, 0.52f, 0.56f, 1);
            std::string text = std::string(size_t(r.depth) * 2, ' ') + (i == selected_ ? "> " : "") + r.object->name;
            ui.DrawLabel(12, 32 + float(i - first) * line, text, 14, c);
        }
    }

    void DrawFields(eng::UiSystem& ui, eng::GameObject& g, eng::Vec2 screen) const {
        auto record = nlohmann::json::parse(eng::DumpObject(g, false));
        std::vector<std::string> lines;
        lines.push_back(record["path"].get<std::string>());
        lines.push_back(fmt::format("active {}  tag {}  layer {}  position {}", Short(record["activeInHierarchy"]),
                                    Short(record["tag"]), Short(record["layer"]), Short(record["position"])));
        for (const auto& c : record["components"]) {
            lines.push_back(fmt::format("[{}]{}", c["type"].get<std::string>(), c["enabled"].get<bool>() ? "" : " (off)"));
            for (const auto& [name, value] : c["fields"].items()) {
                std::string v = Short(value);
                // 67 characters plus three dots bring a long value to exactly 70.
                if (v.size() > 70) v = v.substr(0, 67) + "...";
                lines.push_back("   " + name + " = " + v);
            }
        }
        const float line = 17, x = screen.x * 0.42f;
        // At least one line is drawn even on a tiny screen; lines past the bottom are left out, as
        // this column does not scroll.
        int visible = std::max(1, int((screen.y - 20) / line));
        for (int i = 0; i < std::min(int(lines.size()), visible); ++i)
            ui.DrawLabel(x, 8 + float(i) * line, lines[size_t(i)], 14,
                         i == 0 ? eng::Color(1, 0.85f, 0.2f, 1) : eng::Color(0.88f, 0.9f, 0.93f, 1));
    }

    int selected_ = 0;
};

}  // namespace

void AddInspectorOverlay(eng::Runtime& rt) {
    auto& o = rt.CreateObject("InspectorOverlay");
    rt.KeepAcrossLoads(o);
    o.AddComponent<InspectorOverlay>();
}
