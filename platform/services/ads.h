#pragma once
// Advertising: banners, interstitials and rewarded ads of a mobile ad service, and billboard ads
// inside the 3D world. The game talks to AdService; where the ads come from is an AdProvider
// (a phone's network would plug in there). HouseAdProvider works offline: it advertises what the
// settings list (the game's own levels and machines) with pictures made in code, and simulates
// load times and load failures so every not-yet-loaded path can be played.
// Shown ads are interface objects of their own ("AdScreen", "AdBanner"), kept across scene loads,
// so a player clicks their close button and a script presses it by path.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"

namespace eng {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class BannerPosition { Bottom, Top };
/// An empty request: no keywords, no targeting.
struct AdRequest {};

/// What an ad shows.
struct AdCreative {
    std::string title;
    std::string line;
    std::shared_ptr<Texture> picture;
};

/// One house ad as the settings give it.
struct HouseAd {
    std::string title;
    std::string line;
    Color color{0.98f, 0.72f, 0.08f, 1.0f};
};

/// Where ads come from. Load() says how a load of `unitId` will turn out.
class AdProvider {
public:
    struct Plan {
        double seconds = 0;  ///< until the load finishes
        bool fails = false;
        AdCreative creative;
    };
    virtual ~AdProvider() = default;
    virtual Plan Load(AdFormat format, const std::string& unitId) = 0;
    /// The creative billboards show at their `turn`-th change.
    virtual AdCreative Billboard(size_t turn);
};

struct HouseAdSettings {
    double loadSeconds = 1.0;   ///< every load takes this long
    int failEvery = 0;          ///< every n-th load fails; 0: none fails
    std::vector<HouseAd> ads;   ///< shown in turn
};

/// The offline provider: the same loads give the same plans in the same order.
class HouseAdProvider : public AdProvider {
public:
    explicit HouseAdProvider(HouseAdSettings s = {});
    Plan Load(AdFormat format, const std::string& unitId) override;
    /// The creative of house ad `i` (its picture is made once).
    AdCreative Creative(size_t i);
    AdCreative Billboard(size_t turn) override;

private:
    HouseAdSettings settings_;
    std::vector<std::shared_ptr<Texture>> pictures_;
    long loads_ = 0;
};

/// A picture for a house ad: sky, ground and a machine in the ad's colour (kind 0..2 varies the machine).
std::shared_ptr<Texture> MakeHouseAdPicture(int kind, Color color, int width = 512, int height = 256);

class AdService;

/// One ad object of the service: loads, then is shown; Destroy() ends it.
class AdUnit {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Destroyed };
    AdUnit(AdService& service, AdFormat format, std::string unitId)
        : service_(&service), format_(format), unitId_(std::move(unitId)) {}
    virtual ~AdUnit() = default;

    /// Starts a load (a load already running starts again).
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state_ == State::Loaded; }
    void Destroy();
    State state() const { return state_; }
    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    const AdCreative& creative() const { return creative_; }
    /// Fired when a load finishes (true) or fails (false).
    std::function<void(bool)> onLoadFinished;

protected:
    friend class AdService;
    AdService* service_;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    double remaining_ = 0;
    bool fails_ = false;
    AdCreative creative_;
};

class BannerView : public AdUnit {
public:
    BannerView(AdService& s, std::string unitId, BannerPosition p)
        : AdUnit(s, AdFormat::Banner, std::move(unitId)), position_(p) {}
    BannerPosition position() const { return position_; }
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }
    /// Loaded, not hidden and not destroyed.
    bool Visible() const { return state_ == State::Loaded && !hidden_; }

private:
    BannerPosition position_;
    bool hidden_ = false;
};

class InterstitialAd : public AdUnit {
public:
    InterstitialAd(AdService& s, std::string unitId) : AdUnit(s, AdFormat::Interstitial, std::move(unitId)) {}
    /// Shows it when loaded; false otherwise.
    bool Show();
    std::function<void()> onClosed;
};

class RewardedAd : public AdUnit {
public:
    RewardedAd(AdService& s, std::string unitId) : AdUnit(s, AdFormat::Rewarded, std::move(unitId)) {}
    bool Show();
    std::function<void()> onEarnedReward;
    std::function<void()> onClosed;
    std::function<void()> onLoaded;
};

/// Age segment and gender for the billboard service; the game states neither.
struct BillboardUserData {
    enum class Age { NotStated } age = Age::NotStated;
    enum class Gender { NotStated } gender = Gender::NotStated;
};

class AdService : public RuntimeSystem {
public:
    struct Timing {
        double interstitialCloseDelay = 3.0;  ///< seconds before the close button appears
        double rewardedSeconds = 5.0;         ///< length of the rewarded clip
        float bannerHeight = 60.0f;           ///< canvas units of a 1280x720 screen
    };
    struct Units {
        std::string banner, interstitial, rewarded;
    };

    AdService(Runtime& rt, std::unique_ptr<AdProvider> provider, Timing timing);
    AdService(Runtime& rt, std::unique_ptr<AdProvider> provider) : AdService(rt, std::move(provider), Timing()) {}
    ~AdService() override;

    // --- The mobile ad service ---
    void SetUnits(Units u) { units_ = std::move(u); }
    const Units& units() const { return units_; }
    /// Starts the service; `done` runs at once (the offline service is always ready).
    void Initialize(const std::function<void()>& done);
    int initializeCount() const { return initializeCount_; }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);
    /// Loads started so far, per format.
    int loadRequests(AdFormat f) const { return requests_[int(f)]; }

    // --- The full-screen ad being shown ---
    AdUnit* showing() const { return showing_.get(); }
    double shownSeconds() const { return shownFor_; }
    /// The close button is there (interstitial after its delay, rewarded at once).
    bool CloseAvailable() const;
    /// Share of the rewarded clip played, 0..1.
    float RewardProgress() const;
    /// Closes the shown ad: a rewarded clip played to its end fires earned-reward, then closed.
    void CloseShown();

    // --- Billboards in the 3D world ---
    void SetBillboardCamera(Camera* camera);
    Camera* billboardCamera() const { return billboardCamera_.TryGet(); }
    void InitializeBillboards(const BillboardUserData& user, const std::function<void()>& callback);
    bool billboardsReady() const { return billboardInits_ > 0; }
    int billboardInitializeCount() const { return billboardInits_; }
    /// The creative billboards show now (turns every few seconds).
    const AdCreative& BillboardCreative();
    /// Screens of billboard ads the camera saw.
    long billboardImpressions = 0;

    void BeginFrame(double dt) override;
    void ObjectRemoved(GameObject& obj) override;

private:
    friend class AdUnit;
    friend class InterstitialAd;
    friend class RewardedAd;
    void StartLoad(AdUnit& unit);
    bool StartShow(const std::shared_ptr<AdUnit>& unit);
    void Finished(AdUnit& unit);
    float RewardProgressOf(double seconds) const;
    void SyncScreens();
    void SyncFullScreen();
    void SyncBanner(BannerPosition p);
    GameObject& BuildFullScreen();
    GameObject& BuildBanner(BannerPosition p);
    std::shared_ptr<AdUnit> Find(AdUnit* unit) const;

    Runtime& rt_;
    std::unique_ptr<AdProvider> provider_;
    Timing timing_;
    Units units_;
    int initializeCount_ = 0;
    int requests_[3] = {0, 0, 0};
    std::vector<std::shared_ptr<AdUnit>> units_live_;
    std::shared_ptr<AdUnit> showing_;
    double shownFor_ = 0;
    GameObject* screen_ = nullptr;
    GameObject* banners_[2] = {nullptr, nullptr};
    Ref<Camera> billboardCamera_;
    int billboardInits_ = 0;
    AdCreative billboardCreative_;
    double billboardClock_ = 1e9;
    size_t billboardIndex_ = 0;
};

/// The close button's target on the shown ad's screen.
class AdScreen : public Component {
    ENG_COMPONENT(AdScreen)
public:
    void Bind(FieldVisitor& f) override;
    void Close();
};

/// A billboard in the 3D world: its renderer shows the billboard service's creative, and each
/// time it comes into the service camera's view it counts an impression.
class AdBillboard : public Component {
    ENG_COMPONENT(AdBillboard)
public:
    /// Seen from at most this far, metres.
    float viewDistance = 120.0f;
    void Bind(FieldVisitor& f) override;
    void OnFrame() override;
    bool seen() const { return seen_; }

private:
    bool seen_ = false;
    const Texture* shown_ = nullptr;
};

}  // namespace eng
