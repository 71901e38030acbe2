#pragma once
// The interface system: lays out the canvases, hit-tests pointers (mouse and several
// touches at once), sends presses and releases to the controls, feeds joysticks and
// virtual axes into Input each frame, and queues the canvases for drawing after the
// 3D scene. Layout, hit testing and events need no renderer, so game tests can press
// buttons headless.

#include <map>
#include <unordered_map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/core/runtime.h"
#include "platform/render/draw2d.h"
#include "platform/ui/canvas.h"

namespace eng {

class Input;
class Renderer;
class ScriptPlayer;
class UiControl;
class FontCache;

class UiSystem : public RuntimeSystem {
public:
    /// Joins `rt` as a system and a service. `input` receives joysticks and axes. Canvases are
    /// drawn by the Renderer service of `rt` when it is open; one made before this system also
    /// sends its window pointers here.
    UiSystem(Runtime& rt, Input* input);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // --- Pointers (pixels, origin bottom-left; id 0 the mouse, others touches) ---
    void PointerDown(int id, Vec2 pixels);
    void PointerMove(int id, Vec2 pixels);
    void PointerUp(int id, Vec2 pixels);
    /// Presses (down) or releases the control on the object at `path` as a pointer would,
    /// without hit testing; false when there is no such object or it has no control.
    bool PressButtonByPath(const std::string& path, bool down);
    /// Sends an input script's button and pointer events here.
    void Connect(ScriptPlayer& player);

    // --- Layout queries ---
    /// Screen size in pixels (from the RenderSettings service, else 1280x720).
    Vec2 ScreenSize() const;
    /// Strips of the screen, pixels at the bottom and the top, that canvases keeping clear of
    /// banners leave out of their layout.
    void SetScreenInsets(float bottom, float top) {
        insetBottom_ = bottom;
        insetTop_ = top;
    }
    float insetBottom() const { return insetBottom_; }
    float insetTop() const { return insetTop_; }
    /// Rectangle of an element in pixels (before its own rotation); empty without a canvas.
    ScreenRect ScreenRectOf(const GameObject& obj) const;
    /// True when `c` is enabled, its object active, and every canvas above it enabled.
    bool IsShown(const Component& c) const;
    /// The object of the topmost shown raycast target under `pixels`; nullptr when none.
    GameObject* HitTest(Vec2 pixels) const;

    // --- Immediate-mode drawing (OnDrawGui), pixels from the screen's top-left ---
    /// Draws `texture` stretched into the rectangle, tinted.
    void DrawTexture(float x, float y, float width, float height, const std::shared_ptr<Texture>& texture,
                     Color tint = Colors::White);
    /// Fills the rectangle with `color`.
    void DrawRect(float x, float y, float width, float height, Color color);
    /// Draws a line of text with its top-left corner at (x, y); `size` in pixels.
    void DrawLabel(float x, float y, const std::string& text, float size, Color color = Colors::White);

    /// Gives every Text and Dropdown with a key its text in the chosen language (each frame
    /// does it for texts that are new or whose language changed).
    void RelabelTexts();

    void BeginFrame(double dt) override;
    void Draw() override;
    void ObjectRemoved(GameObject& obj) override;

    /// What the layout gives one element this frame.
    struct Element {
        GameObject* obj = nullptr;
        UiBox box;                    ///< canvas units, in the element's own (unrotated) frame
        glm::mat3 toScreen{1.0f};     ///< own frame (canvas units) to pixels: parents' and own rotation and scale
        float rotation = 0;           ///< degrees counter-clockwise, all parents' and its own
        float scale = 1;              ///< pixels per canvas unit (canvas scale times local scales)
        int canvasOrder = 0;
        bool shown = false;           ///< object active, canvases above enabled
    };
    /// Elements of the shown canvases in draw order (later on top), rebuilt by Layout(); the
    /// hidden parts of a shown canvas (an inactive panel and what it holds) are left out.
    const std::vector<Element>& Elements() const { return elements_; }
    /// Recomputes every shown element's rectangle for the current screen size. Canvases that are
    /// not shown and hidden parts of shown ones are left out (ScreenRectOf still places their
    /// objects on demand).
    void Layout();

    /// Scroll notches per pixel of change in the distance of two fingers pinching on the scene.
    float pinchNotchesPerPixel = 0.02f;

private:
    struct Held {
        UiControl* control = nullptr;
        WeakLife life;
        const GameObject* obj = nullptr;
    };
    struct Hit {
        UiControl* control = nullptr;
        const Element* element = nullptr;
        bool blocked = false;  // something without a control was hit first
    };
    const Element* FindElement(const GameObject* obj) const;
    void RefreshCanvasRoots() const;
    void LayoutCanvas(GameObject& obj, const Canvas& canvas, Vec2 screen, bool shown, std::vector<Element>& out) const;
    static ScreenRect RectOf(const Element& e);
    Hit HitControl(Vec2 pixels) const;
    static void LayoutObject(GameObject& obj, const UiBox& parent, const glm::mat3& parentToScreen, float rotation,
                             float scale, int order, bool shown, std::vector<Element>& out);
    Vec2 ToLocal(const Element& e, Vec2 pixels) const;
    UiControl* Live(const Held& h) const;
    void ReleaseHidden();
    void MoveFreeTouch(std::map<int, Vec2>::iterator touch, Vec2 pixels);
    void FeedControls(float dt);
    void DrawElement(const Element& e);
    void DrawImage(const Element& e, const class Image& img, Color tint);
    void DrawText(const Element& e, const class Text& t);
    /// A centred label with its control's icon beside it or above it; false when the icon is left out.
    bool DrawIconLabel(const Element& e, const class Text& t, const std::string& icon);
    void DrawControl(const Element& e, UiControl& c);
    void DrawDropdownList(const Element& e, const class Dropdown& d);
    void AddQuad(const Element& e, const UiBox& box, Color c, float radius, float outline = 0,
                 const std::shared_ptr<Texture>& tex = nullptr, Vec4 uv = {0, 0, 1, 1}, float extraRotation = 0);
    void AddLabel(const Element& e, const UiBox& box, const std::string& text, int fontSize, Color color, bool bold,
                  Vec2 align);

    Runtime& rt_;
    Input* input_;
    float insetBottom_ = 0, insetTop_ = 0;
    /// The renderer drawing this frame, or nullptr.
    Renderer* OpenRenderer() const;
    Renderer* out_ = nullptr;
    std::vector<Element> elements_;
    std::unordered_map<const GameObject*, size_t> elementIndex_;
    std::vector<const GameObject*> indexed_;  // the objects of elementIndex_, in element order
    // Canvases with no canvas above them, in scene order, as of a structure generation.
    mutable std::vector<std::pair<GameObject*, Canvas*>> canvasRoots_;
    mutable unsigned canvasRootsGeneration_ = 0;
    std::map<int, Held> held_;  // pointer id -> control; scripts use negative ids
    std::map<int, Vec2> freeTouches_;  // fingers that went down outside every control, last position
    std::unique_ptr<FontCache> fonts_;
    std::map<std::string, Held> scriptHolds_;  // by object path
    std::set<std::string> fedAxes_;  // virtual axes a control moved off zero
    unsigned labelledVersion_ = 0, labelledGeneration_ = 0;
};

}  // namespace eng
