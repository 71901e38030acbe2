/*
 * Switches scenes behind a loading screen. LoadScene checks the request and starts the Load
 * sequence, which shows the entry's texts, moves the progress once a frame for the simulated time,
 * and then asks the runtime for the new scene. ShowProgress alone sets the bar, the percentage and
 * the picture. Each widget is optional: a reference that is not set is skipped.
 */
#include "platform/services/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/ui/strings.h"

namespace eng {

namespace {
Ref<SceneLoader>& Shared() {
    static Ref<SceneLoader> loader;
    return loader;
}

std::map<std::string, std::function<void(SceneLoader&)>>& ExtraOperations() {
    static std::map<std::string, std::function<void(SceneLoader&)>> operations;
    return operations;
}
}  // namespace

void SceneEntry::Bind(FieldVisitor& f) {
    ENG_FIELD(f, name);
    ENG_FIELD(f, displayName);
    ENG_FIELD(f, description);
    ENG_FIELD(f, backgrounds);
    ENG_FIELD(f, simulateLoading);
    ENG_FIELD(f, simulatedLoadingTime, "s");
}

SceneLoader* SceneLoader::Instance() { return Shared().TryGet(); }

void SceneLoader::AddOperation(const std::string& name, std::function<void(SceneLoader&)> operation) {
    // A second operation with the same name replaces the first. Bind reads this map, so an
    // operation added after a loader was bound is missing from that loader.
    ExtraOperations()[name] = std::move(operation);
}

void SceneLoader::Bind(FieldVisitor& f) {
    ENG_FIELD(f, scenes);
    ENG_FIELD(f, loadingScreen);
    ENG_FIELD(f, titleText);
    ENG_FIELD(f, descriptionText);
    ENG_FIELD(f, progressText);
    ENG_FIELD(f, background);
    ENG_FIELD(f, progressBar);
    ENG_FIELD(f, pictureSeconds, "s");
    // Each button gets its own copy of the function, so replacing it in the map later does not
    // change loaders already bound.
    for (auto& [name, operation] : ExtraOperations())
        f.Op(name.c_str(), Operation([this, op = operation] { op(*this); }));
}

void SceneLoader::OnCreate() { Shared() = this; }

void SceneLoader::OnStart() {
    // A load may have begun before OnStart; its screen must then stay visible.
    if (!loading_)
        if (auto* screen = loadingScreen.TryGet()) screen->SetActive(false);
}

const SceneEntry* SceneLoader::FindEntry(const std::string& name) const {
    // With duplicate names the first entry wins. The pointer leads into scenes and is valid only
    // until that list changes.
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const SceneEntry& e) { return e.name == name; });
    return it == scenes.end() ? nullptr : &*it;
}

bool SceneLoader::LoadScene(const std::string& name) {
    const SceneEntry* entry = FindEntry(name);
    if (!entry) {
        Log::Warn("scene loader", "no entry named '" + name + "'; nothing is loaded");
        return false;
    }
    if (!runtime().HasScene(entry->name)) {
        Log::Warn("scene loader", "entry '" + name + "' names no known scene; nothing is loaded");
        return false;
    }
    if (loading_) {
        Log::Warn("scene loader", "already loading; '" + name + "' is ignored");
        return false;
    }
    StartSequence("Load", Load(*entry));
    return true;
}

// Takes the entry by value: the sequence lives across frames, and a reference into scenes could
// dangle if the list changed meanwhile.
Sequence SceneLoader::Load(SceneEntry entry) {
    loading_ = true;
    ShowScreen(entry);
    // Without simulation, or with a negative time, this is 0; the loop is then skipped and the
    // division by duration never happens.
    const double duration = entry.simulateLoading ? std::max(0.0f, entry.simulatedLoadingTime) : 0.0;
    const double start = time().time;
    for (double elapsed = 0; elapsed < duration; elapsed = time().time - start) {
        ShowProgress(entry, elapsed / duration);
        co_await NextFrame();
    }
    ShowProgress(entry, 1.0);
    runtime().LoadScene(entry.name);  // replaces the scene, loader and screen included, after this frame
    co_await NextFrame();
    // Still here: the runtime refused the scene (it logged why); the current scene stays usable.
    loading_ = false;
    if (auto* screen = loadingScreen.TryGet()) screen->SetActive(false);
}

void SceneLoader::ShowScreen(const SceneEntry& entry) {
    if (auto* screen = loadingScreen.TryGet()) screen->SetActive(true);
    if (auto* title = titleText.TryGet()) title->text = Strings::Global().Translate(entry.displayName);
    if (auto* text = descriptionText.TryGet()) text->text = Strings::Global().Translate(entry.description);
    // No real index equals -1, so the ShowProgress call below sets the first picture even if the
    // previous load ended on index 0.
    picture_ = -1;
    ShowProgress(entry, 0.0);
}

void SceneLoader::ShowProgress(const SceneEntry& entry, double fraction) {
    progress_ = float(std::clamp(fraction, 0.0, 1.0));
    if (auto* bar = progressBar.TryGet()) bar->anchorMax.x = progress_;
    // Rounded down: a progress of 0.999 shows "99%".
    if (auto* text = progressText.TryGet()) text->text = std::to_string(int(std::floor(progress_ * 100))) + "%";
    if (entry.backgrounds.empty()) return;
    // Pictures change every pictureSeconds of simulated loading.
    const double shown = entry.simulateLoading ? progress_ * entry.simulatedLoadingTime : 0.0;
    // With 3 s a picture, a 10 s load at 0.75 has shown 7.5 s, and 7.5 / 3 gives 2; with two
    // pictures 2 % 2 wraps back to index 0. A pictureSeconds of 0 or less keeps the first picture.
    const int index = pictureSeconds > 0 ? int(shown / pictureSeconds) % int(entry.backgrounds.size()) : 0;
    // The texture is assigned only when the index changes, not on every frame.
    if (index == picture_) return;
    picture_ = index;
    if (auto* image = background.TryGet()) image->texture = entry.backgrounds[size_t(index)];
}

}  // namespace eng
