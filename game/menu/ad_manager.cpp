/*
 * Loads, shows and replaces banner, interstitial and rewarded ads through the runtime's AdService;
 * without that service no ad is created. AdManager is the shared instance: it loads an
 * interstitial and a rewarded ad on start, and closing either one starts the next load. AdsGate
 * checks the progress store before passing a show request to that instance. The banner and
 * ReklamInterstitial components hold ads of their own, independent of AdManager.
 */
#include "game/menu/ad_manager.h"

#include "game/menu/keys.h"
#include "platform/store/store.h"

namespace menu {

namespace {

eng::Ref<AdManager>& Instance() {
    static eng::Ref<AdManager> manager;
    return manager;
}

// An ID set on the component wins over the one configured in the service.
std::string Unit(const std::string& own, const std::string& configured) { return own.empty() ? configured : own; }

}  // namespace

AdManager* AdManager::instance() { return Instance().TryGet(); }

void AdManager::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, BannerUnitID);
    ENG_FIELD(f, InterstitialUnitID);
    ENG_FIELD(f, RewardedUnitID);
    ENG_OP(f, RequestBanner);
    ENG_OP(f, RemoveBanner);
    ENG_OP(f, RequestInterstitial);
    ENG_OP(f, ShowInterstitialAd);
    ENG_OP(f, RequestRewardedAd);
    ENG_OP(f, ShowRewardedAd);
}

eng::AdService* AdManager::Service() const { return runtime().TryGet<eng::AdService>(); }

void AdManager::OnCreate() {
    AdManager* live = instance();
    // The first live manager keeps the slot; a later one removes itself and leaves the slot
    // untouched.
    if (live && live != this) {
        // The scene already has its ads manager: this component goes, its object stays.
        SetEnabled(false);
        Destroy();
        return;
    }
    Instance() = this;
}

void AdManager::OnDestroyed() {
    // Only the registered manager clears the slot, so a rejected duplicate can go without
    // unregistering the live one.
    if (Instance() == this) Instance().Reset();
    // The callbacks capture a raw `this`, so they are cleared to keep a late ad event from
    // reaching a destroyed component.
    if (interstitialAd) interstitialAd->onClosed = nullptr;
    if (rewardedAd) rewardedAd->onEarnedReward = rewardedAd->onClosed = rewardedAd->onLoaded = nullptr;
}

void AdManager::OnStart() {
    // Keeps a duplicate rejected by OnCreate from creating ads, should it still be started.
    if (instance() != this) return;
    eng::AdService* service = Service();
    if (!service) return;
    // The IDs are settled before any ad is created, because each ad receives its ID at creation.
    BannerUnitID = Unit(BannerUnitID, service->units().banner);
    InterstitialUnitID = Unit(InterstitialUnitID, service->units().interstitial);
    RewardedUnitID = Unit(RewardedUnitID, service->units().rewarded);
    service->Initialize([] {});
    rewardedAd = service->CreateRewarded(RewardedUnitID);
    // Callbacks are attached before the first load, so no event of that load is missed. This one
    // rewarded ad object is loaded again each time, while interstitials are created anew.
    rewardedAd->onEarnedReward = [this] { HandleUserEarnedReward(); };
    rewardedAd->onClosed = [this] { HandleRewardedAdClosed(); };
    rewardedAd->onLoaded = [this] { HandleRewardedAdLoaded(); };
    RequestInterstitial();
    RequestRewardedAd();
}

void AdManager::RequestInterstitial() {
    eng::AdService* service = Service();
    if (!service) return;
    // The previous ad is destroyed before its reference is replaced, so the manager holds at most
    // one interstitial.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = service->CreateInterstitial(InterstitialUnitID);
    interstitialAd->onClosed = [this] { HandleOnInterstitialAdClosed(); };
    interstitialAd->LoadAd(eng::AdRequest{});
}

void AdManager::RequestRewardedAd() {
    // Does nothing until OnStart has created the rewarded ad.
    if (rewardedAd) rewardedAd->LoadAd(eng::AdRequest{});
}

// Not called on start: the banner appears only on request, and a repeated request replaces the
// current one.
void AdManager::RequestBanner() {
    eng::AdService* service = Service();
    if (!service) return;
    if (bannerAd) bannerAd->Destroy();
    bannerAd = service->CreateBanner(BannerUnitID, eng::BannerPosition::Bottom);
    bannerAd->LoadAd(eng::AdRequest{});
}

void AdManager::RemoveBanner() {
    // The reference stays; destroying a destroyed banner again does nothing.
    if (bannerAd) bannerAd->Destroy();
}

// A call made before the ad has loaded shows nothing and requests a new one, which a later call
// can show.
void AdManager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        RequestInterstitial();
}

void AdManager::HandleOnInterstitialAdClosed() {
    if (interstitialAd) interstitialAd->Destroy();
    RequestInterstitial();
}

void AdManager::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded())
        rewardedAd->Show();
    else
        RequestRewardedAd();
}

void AdManager::HandleRewardedAdClosed() {
    eng::Log::Write("HandleRewardedAdClosed event received");
    // Reloads the same object, so the callbacks set in OnStart stay attached.
    RequestRewardedAd();
}

void AdManager::HandleUserEarnedReward() { eng::Log::Write("Rewarded completed."); }
void AdManager::HandleRewardedAdLoaded() {}

// --- banner ---

void banner::Bind(eng::FieldVisitor& f) {
    ENG_OP(f, bannerac);
    ENG_OP(f, bannerkapat);
}

void banner::OnStart() {
    auto* service = runtime().TryGet<eng::AdService>();
    if (!service) return;
    // Takes its ID straight from the service and sits at the top, whereas AdManager's banner sits
    // at the bottom.
    reklamObjesi = service->CreateBanner(service->units().banner, eng::BannerPosition::Top);
    reklamObjesi->LoadAd(eng::AdRequest{});
}

void banner::OnDestroyed() {
    if (reklamObjesi) reklamObjesi->Destroy();
}

void banner::bannerkapat() {
    // Hidden, not destroyed, so bannerac can bring the same banner back without another load.
    if (reklamObjesi) reklamObjesi->Hide();
    eng::Log::Write("banner kapandı");
}

void banner::bannerac() {
    if (reklamObjesi) reklamObjesi->Show();
}

// --- AdsGate ---

void AdsGate::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, reklamlar);
    ENG_OP(f, ShowInterstitialAd);
}

bool AdsGate::Removed() const {
    auto* store = runtime().TryGet<eng::ProgressStore>();
    // Without a store the answer is false and ads stay on; only a stored 1 removes them.
    return store && store->GetInt(keys::ads) == 1;
}

// The listed objects are hidden only at creation, so a value stored later affects them when the
// component is next created. ShowInterstitialAd reads the value on every call and follows it at
// once.
void AdsGate::OnCreate() {
    if (!Removed()) return;
    for (auto& o : reklamlar)
        if (auto* obj = o.TryGet()) obj->SetActive(false);
}

void AdsGate::ShowInterstitialAd() {
    if (Removed()) return;
    if (AdManager* ads = AdManager::instance()) ads->ShowInterstitialAd();
}

// --- ReklamInterstitial ---

void ReklamInterstitial::Bind(eng::FieldVisitor& f) {
    ENG_OP(f, YeniReklamAl);
    ENG_OP_BOOL(f, ReklamAc);
}

void ReklamInterstitial::OnStart() { YeniReklamAl(); }

void ReklamInterstitial::OnDestroyed() {
    if (reklamObjesi) {
        // Cleared before Destroy, so that a close event raised during teardown can't make
        // YeniReklamAl create another ad.
        reklamObjesi->onClosed = nullptr;
        reklamObjesi->Destroy();
    }
}

void ReklamInterstitial::YeniReklamAl() {
    auto* service = runtime().TryGet<eng::AdService>();
    if (!service) return;
    if (reklamObjesi) reklamObjesi->Destroy();
    reklamObjesi = service->CreateInterstitial(service->units().interstitial);
    // Closing the ad fetches its successor, so the next ReklamAc may find one already loaded.
    reklamObjesi->onClosed = [this] { YeniReklamAl(); };
    reklamObjesi->LoadAd(eng::AdRequest{});
}

void ReklamInterstitial::ReklamAc(bool show) {
    // A false argument is ignored; it neither hides an ad nor stops a sequence that is already
    // waiting.
    if (!show) return;
    eng::Log::Write("Çalıştı");
    StartSequence("ReklamiGoster", ReklamiGoster());
}

// Checks once per frame until an ad is loaded, shows it and ends, so a request made too early is
// delayed where AdManager would drop it. The member is read afresh each frame, so an ad replaced
// by YeniReklamAl during the wait is picked up.
eng::Sequence ReklamInterstitial::ReklamiGoster() {
    while (true) {
        if (reklamObjesi && reklamObjesi->IsLoaded()) {
            reklamObjesi->Show();
            co_return;
        }
        co_await eng::NextFrame();
    }
}

}  // namespace menu
