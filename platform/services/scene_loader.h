#pragma once
// The scene loader: a list of scene entries (scene name, the title and description shown while it
// loads, background pictures, an optional simulated loading time) and a loading screen with a
// progress bar. Loading an entry shows the screen with the entry's texts and pictures, runs the
// progress bar, then replaces the scene (Runtime::LoadScene). One loader is the shared instance.
// The game may add operations of its own to the loader's buttons (AddOperation).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace eng {

struct SceneEntry {
    /// Entry name, also the scene given to Runtime::LoadScene.
    std::string name;
    std::string displayName;
    std::string description;
    /// Shown in turn behind the texts while the scene loads.
    std::vector<AssetRef<Texture>> backgrounds;
    /// Runs the progress bar over simulatedLoadingTime before the scene is replaced.
    bool simulateLoading = false;
    /// Seconds, >= 0.
    float simulatedLoadingTime = 0.0f;

    /// Declares the entry's fields for scene files.
    void Bind(FieldVisitor& f);
};

class SceneLoader : public Component {
    ENG_COMPONENT(SceneLoader)
public:
    std::vector<SceneEntry> scenes;
    /// Panel shown while loading (hidden when the loader starts).
    Ref<GameObject> loadingScreen;
    Ref<Text> titleText;
    Ref<Text> descriptionText;
    /// Shows the progress as "42%".
    Ref<Text> progressText;
    Ref<Image> background;
    /// The bar's fill: its right anchor follows the progress (0..1 of its parent).
    Ref<UiRect> progressBar;
    /// Seconds each background picture is shown.
    float pictureSeconds = 3.0f;

    /// The shared loader: the last one created that is still alive, or nullptr.
    static SceneLoader* Instance();
    /// Adds an operation named `name` to every loader's buttons (a game operation such as "aclan").
    static void AddOperation(const std::string& name, std::function<void(SceneLoader&)> operation);

    /// Declares the fields, and the operations added with AddOperation.
    void Bind(FieldVisitor& f) override;
    /// Becomes the shared instance.
    void OnCreate() override;
    /// Hides the loading screen until a load starts.
    void OnStart() override;

    /// Loads the entry called `name` behind the loading screen. False (logged) when there is no
    /// such entry, the runtime has no such scene or a load is already running.
    bool LoadScene(const std::string& name);
    /// The entry called `name`, or nullptr.
    const SceneEntry* FindEntry(const std::string& name) const;
    /// True from LoadScene until the scene is replaced (or refused).
    bool IsLoading() const { return loading_; }
    /// Progress of the running load, 0..1.
    float Progress() const { return progress_; }
    /// Index of the background picture shown, or -1.
    int PictureIndex() const { return picture_; }

private:
    Sequence Load(SceneEntry entry);
    void ShowScreen(const SceneEntry& entry);
    void ShowProgress(const SceneEntry& entry, double elapsed);

    bool loading_ = false;
    float progress_ = 0.0f;
    int picture_ = -1;
};

}  // namespace eng
