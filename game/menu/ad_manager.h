#pragma once
// The game's advertising: AdManager (the bottom banner, interstitials and rewarded ads, reloaded
// after each show), banner (a top banner that buttons hide and show) and ReklamInterstitial (an
// interstitial a scene shows on demand). The ad unit identifiers are settings of the ad service.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/services/ads.h"

namespace menu {

class AdManager : public eng::Component {
    ENG_COMPONENT(AdManager)
public:
    /// Empty: the ad service's configured unit.
    std::string BannerUnitID;
    std::string InterstitialUnitID;
    std::string RewardedUnitID;

    /// The ads manager of the scene, or nullptr.
    static AdManager* instance();

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

    void RequestBanner();
    void RemoveBanner();
    void RequestInterstitial();
    void ShowInterstitialAd();
    void RequestRewardedAd();
    void ShowRewardedAd();

    void HandleOnInterstitialAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();

    eng::BannerView* bannerView() const { return bannerAd.get(); }
    eng::InterstitialAd* interstitial() const { return interstitialAd.get(); }
    eng::RewardedAd* rewarded() const { return rewardedAd.get(); }

private:
    eng::AdService* Service() const;
    std::shared_ptr<eng::BannerView> bannerAd;
    std::shared_ptr<eng::InterstitialAd> interstitialAd;
    std::shared_ptr<eng::RewardedAd> rewardedAd;
};

class banner : public eng::Component {
    ENG_COMPONENT(banner)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnDestroyed() override;
    void bannerac();
    void bannerkapat();
    eng::BannerView* view() const { return reklamObjesi.get(); }

private:
    std::shared_ptr<eng::BannerView> reklamObjesi;
};

/// What the player's "ads" flag (1: removed) keeps away in a scene: the objects in `reklamlar` (a running
/// level's banner) are hidden when it is created, so they never start, and ShowInterstitialAd (bound to
/// buttons that leave a level) passes on to the scene's ads manager only while ads are on.
class AdsGate : public eng::Component {
    ENG_COMPONENT(AdsGate)
public:
    std::vector<eng::Ref<eng::GameObject>> reklamlar;
    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void ShowInterstitialAd();

private:
    bool Removed() const;
};

class ReklamInterstitial : public eng::Component {
    ENG_COMPONENT(ReklamInterstitial)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnDestroyed() override;
    void YeniReklamAl();
    void ReklamAc(bool show);
    eng::InterstitialAd* ad() const { return reklamObjesi.get(); }

private:
    eng::Sequence ReklamiGoster();
    std::shared_ptr<eng::InterstitialAd> reklamObjesi;
};

}  // namespace menu
