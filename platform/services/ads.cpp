/*
 * Runs ads from request to screen against a provider, and holds a built-in provider whose pictures
 * are painted pixel by pixel in memory. LoadAd asks the provider for a plan (wait, outcome,
 * creative), and BeginFrame counts the wait down and fires the handlers. Show hands a loaded unit
 * to the service, which keeps one full-screen ad at a time in showing_ until it is closed or
 * destroyed. The UI is derived from that state: SyncScreens builds, refreshes or destroys canvases
 * to match showing_ and the visible banners. Billboards in the world share one creative, replaced
 * as a clock runs.
 */
#include "platform/services/ads.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/strings.h"

namespace eng {

// --- House ads ---

namespace {

// Adding 0.5 before the cut rounds to nearest: 0.25 gives 63.75, stored as 64.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Paints x0..x1 and y0..y1 with the end column and row left out, clipped to the picture, so shapes
// may run over the edge. Alpha is written as 255 whatever c.a holds.
void Fill(std::vector<uint8_t>& px, int w, int h, int x0, int y0, int x1, int y1, Color c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            uint8_t* p = &px[size_t(y * w + x) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = 255;
        }
}

void Disc(std::vector<uint8_t>& px, int w, int h, int cx, int cy, int r, Color c) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Fill(px, w, h, x, y, x + 1, y + 1, c);
}

}  // namespace

// Every shape is placed in units of u = w / 32 from x0 and base, in whole pixels. At 512 x 256,
// horizon is 158, base 190, u 16 and x0 128. Later fills cover earlier ones, so the drawing order
// is the layering. Needs w of at least 8, as the stripes step by w / 8.
std::shared_ptr<Texture> MakeHouseAdPicture(int kind, Color color, int w, int h) {
    std::vector<uint8_t> px(size_t(w * h) * 4);
    const int horizon = h * 62 / 100;
    for (int y = 0; y < horizon; ++y) {  // sky, lighter toward the horizon
        float t = float(y) / float(horizon);
        Fill(px, w, h, 0, y, w, y + 1, {0.25f + 0.45f * t, 0.5f + 0.35f * t, 0.85f + 0.1f * t, 1});
    }
    Fill(px, w, h, 0, horizon, w, h, {0.55f, 0.45f, 0.32f, 1});
    for (int x = 0; x < w; x += w / 8)  // hazard stripes along the bottom
        Fill(px, w, h, x, h - h / 14, x + w / 16, h, {0.1f, 0.1f, 0.12f, 1});
    Color dark{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1};
    Color tyre{0.08f, 0.08f, 0.09f, 1}, glass{0.3f, 0.5f, 0.7f, 1};
    const int base = horizon + h / 8, u = w / 32;
    const int x0 = w / 4;
    if (kind % 3 == 1) {  // crane truck: carrier, boom raised
        Fill(px, w, h, x0, base - 4 * u, x0 + 14 * u, base - u, color);
        Fill(px, w, h, x0 + 11 * u, base - 7 * u, x0 + 15 * u, base - u, color);
        Fill(px, w, h, x0 + 12 * u, base - 6 * u, x0 + 14 * u, base - 4 * u, glass);
        // Each step goes u right and two thirds of u up. Multiplying before dividing keeps the
        // slope: with u = 16, step 1 rises 10 pixels and step 11 rises 117.
        for (int i = 0; i < 12; ++i)  // the boom as a stepped diagonal
            Fill(px, w, h, x0 + 4 * u + i * u, base - 5 * u - i * u * 2 / 3, x0 + 6 * u + i * u, base - 4 * u - i * u * 2 / 3, dark);
    } else if (kind % 3 == 2) {  // excavator: tracks, body, arm
        Fill(px, w, h, x0, base - 2 * u, x0 + 14 * u, base, tyre);
        Fill(px, w, h, x0 + 2 * u, base - 7 * u, x0 + 11 * u, base - 2 * u, color);
        Fill(px, w, h, x0 + 3 * u, base - 6 * u, x0 + 6 * u, base - 4 * u, glass);
        Fill(px, w, h, x0 + 11 * u, base - 10 * u, x0 + 13 * u, base - 5 * u, dark);
        Fill(px, w, h, x0 + 13 * u, base - 10 * u, x0 + 18 * u, base - 8 * u, dark);
        Fill(px, w, h, x0 + 17 * u, base - 8 * u, x0 + 19 * u, base - 3 * u, dark);
    } else {  // truck and trailer
        Fill(px, w, h, x0, base - 5 * u, x0 + 13 * u, base - u, dark);
        Fill(px, w, h, x0 + 13 * u, base - 7 * u, x0 + 18 * u, base - u, color);
        Fill(px, w, h, x0 + 15 * u, base - 6 * u, x0 + 17 * u, base - 4 * u, glass);
    }
    // Drawn last so the wheels lie over the body, whichever vehicle was chosen.
    for (int i : {2, 5, 11, 16}) Disc(px, w, h, x0 + i * u, base - u / 2, u * 3 / 2, tyre);
    auto tex = std::make_shared<Texture>(w, h, std::move(px));
    tex->name = "house ad " + std::to_string(kind);
    tex->repeat = false;
    return tex;
}

HouseAdProvider::HouseAdProvider(HouseAdSettings s) : settings_(std::move(s)) {
    // Creative takes its index modulo the number of ads, so the list must never be empty.
    if (settings_.ads.empty()) settings_.ads.push_back({"ŞANTİYE", "", Color{0.98f, 0.72f, 0.08f, 1}});
    pictures_.resize(settings_.ads.size());
}

// Wraps any index onto the list and paints the picture on first use; later calls share the same
// texture. The wrapped index also picks the vehicle.
AdCreative HouseAdProvider::Creative(size_t i) {
    i %= settings_.ads.size();
    if (!pictures_[i]) pictures_[i] = MakeHouseAdPicture(int(i), settings_.ads[i].color);
    return {settings_.ads[i].title, settings_.ads[i].line, pictures_[i]};
}

// The load counter alone decides the result; format and unit id are ignored. With failEvery 3,
// loads 3, 6 and 9 fail; with two ads, loads 1, 2, 3 get ads 0, 1, 0. A failEvery of zero or less
// turns failures off and also skips the modulo by zero.
AdProvider::Plan HouseAdProvider::Load(AdFormat, const std::string&) {
    ++loads_;
    Plan p;
    p.seconds = std::max(0.0, settings_.loadSeconds);
    p.fails = settings_.failEvery > 0 && loads_ % settings_.failEvery == 0;
    p.creative = Creative(size_t(loads_ - 1));
    return p;
}

AdCreative AdProvider::Billboard(size_t) { return Load(AdFormat::Banner, "billboard").creative; }
// Bypasses Load, so billboards do not advance loads_ and shift which ad request fails or which ad
// it gets.
AdCreative HouseAdProvider::Billboard(size_t turn) { return Creative(turn); }

// --- Ad objects ---

void AdUnit::LoadAd(const AdRequest&) {
    // Destroyed is final, and a unit on screen keeps its creative until closed. In other states a
    // new call starts the load over.
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    service_->StartLoad(*this);
}

void AdUnit::Destroy() {
    // Takes the ad off without calling onClosed or paying a reward. Its screen goes at the next
    // SyncScreens, and BeginFrame then drops the unit from the list.
    if (service_->showing() == this) service_->showing_.reset();
    state_ = State::Destroyed;
}

// Find turns the raw pointer into the shared one the service holds, so that showing_ can share
// ownership. False when not loaded or when another ad is up.
bool InterstitialAd::Show() { return IsLoaded() && service_->StartShow(service_->Find(this)); }
bool RewardedAd::Show() { return IsLoaded() && service_->StartShow(service_->Find(this)); }

// --- The service ---

AdService::AdService(Runtime& rt, std::unique_ptr<AdProvider> provider, Timing timing)
    : rt_(rt), provider_(std::move(provider)), timing_(timing) {
    rt_.AddSystem(this);
    rt_.SetService<AdService>(this);
}

AdService::~AdService() {
    rt_.RemoveSystem(this);
    // Another service may have been registered since; only this one's own entry is cleared.
    if (rt_.TryGet<AdService>() == this) rt_.SetService<AdService>(nullptr);
}

void AdService::Initialize(const std::function<void()>& done) {
    ++initializeCount_;
    if (done) done();
}

std::shared_ptr<BannerView> AdService::CreateBanner(const std::string& unitId, BannerPosition position) {
    auto b = std::make_shared<BannerView>(*this, unitId, position);
    // The list shares ownership with the caller. Once the caller lets go, BeginFrame finds the
    // list as the last owner and drops the unit, so a banner must be held for as long as it should
    // show.
    units_live_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitial(const std::string& unitId) {
    auto a = std::make_shared<InterstitialAd>(*this, unitId);
    units_live_.push_back(a);
    return a;
}

std::shared_ptr<RewardedAd> AdService::CreateRewarded(const std::string& unitId) {
    auto a = std::make_shared<RewardedAd>(*this, unitId);
    units_live_.push_back(a);
    return a;
}

std::shared_ptr<AdUnit> AdService::Find(AdUnit* unit) const {
    for (auto& u : units_live_)
        if (u.get() == unit) return u;
    return nullptr;
}

// Only records the plan. Even a wait of 0 seconds ends in a later BeginFrame, never inside LoadAd,
// so handlers set just after the call still hear the result.
void AdService::StartLoad(AdUnit& unit) {
    ++requests_[int(unit.format())];
    AdProvider::Plan plan = provider_->Load(unit.format(), unit.unitId());
    unit.state_ = AdUnit::State::Loading;
    unit.remaining_ = plan.seconds;
    unit.fails_ = plan.fails;
    unit.creative_ = std::move(plan.creative);
}

bool AdService::StartShow(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || showing_) return false;
    unit->state_ = AdUnit::State::Showing;
    showing_ = unit;
    shownFor_ = 0;
    return true;
}

// A rewarded ad can be closed at any moment, at the cost of the reward; an interstitial holds the
// player until its delay has passed.
bool AdService::CloseAvailable() const {
    if (!showing_) return false;
    return showing_->format() == AdFormat::Rewarded || shownFor_ >= timing_.interstitialCloseDelay;
}

float AdService::RewardProgress() const {
    if (!showing_ || showing_->format() != AdFormat::Rewarded) return 0;
    return float(std::min(1.0, shownFor_ / std::max(0.01, timing_.rewardedSeconds)));
}

void AdService::CloseShown() {
    if (!CloseAvailable()) return;
    // showing_ is emptied before the handlers run so that one of them may show the next ad; the
    // local pointer keeps this unit alive meanwhile.
    std::shared_ptr<AdUnit> unit = std::move(showing_);
    showing_.reset();
    // Worked out before the handlers, since a new show resets shownFor_. RewardProgress() would
    // return 0 here because showing_ is already empty.
    const bool watched = RewardProgressOf(shownFor_) >= 1.0f;
    // Must precede the handlers: LoadAd ignores a unit that is still Showing, and onClosed is a
    // natural place to load again.
    unit->state_ = AdUnit::State::Idle;
    if (auto* r = dynamic_cast<RewardedAd*>(unit.get())) {
        if (watched && r->onEarnedReward) r->onEarnedReward();
        if (r->onClosed) r->onClosed();
    } else if (auto* i = dynamic_cast<InterstitialAd*>(unit.get())) {
        if (i->onClosed) i->onClosed();
    }
    SyncScreens();
}

// Share of the required time watched, capped at 1: 7.5 of 30 seconds gives 0.25. The 0.01 floor
// keeps the division valid when the setting is zero.
float AdService::RewardProgressOf(double seconds) const {
    return float(std::min(1.0, seconds / std::max(0.01, timing_.rewardedSeconds)));
}

void AdService::Finished(AdUnit& unit) {
    const bool ok = !unit.fails_;
    // Set before the handlers, so one of them can call Show on the unit at once.
    unit.state_ = ok ? AdUnit::State::Loaded : AdUnit::State::Failed;
    if (!ok) Log::Write("ad failed to load: " + unit.unitId());
    if (unit.onLoadFinished) unit.onLoadFinished(ok);
    if (auto* r = dynamic_cast<RewardedAd*>(&unit); r && ok && r->onLoaded) r->onLoaded();
}

void AdService::BeginFrame(double dt) {
    // A count of 1 means that only this list still holds the unit. This has to run before the copy
    // below, which raises every count.
    std::erase_if(units_live_, [](const std::shared_ptr<AdUnit>& u) {
        return u.use_count() == 1 || u->state() == AdUnit::State::Destroyed;
    });
    // Copied: a finished load's handler may create or destroy ads.
    std::vector<std::shared_ptr<AdUnit>> live = units_live_;
    for (auto& u : live) {
        // Checked as each turn comes, so a unit destroyed by an earlier handler in this loop is
        // passed over.
        if (u->state_ != AdUnit::State::Loading) continue;
        u->remaining_ -= dt;
        if (u->remaining_ <= 0) Finished(*u);
    }
    if (showing_) shownFor_ += dt;
    billboardClock_ += dt;
    // Last, so that the screens reflect loads, shows and closes made by this frame's handlers.
    SyncScreens();
}

// --- Billboards ---

void AdService::SetBillboardCamera(Camera* camera) { billboardCamera_ = camera; }

void AdService::InitializeBillboards(const BillboardUserData&, const std::function<void()>& callback) {
    ++billboardInits_;
    if (callback) callback();
}

// Shared by all callers, so billboards show the same ad together. It changes on the first request
// after 8 seconds, not on a timer of its own; the missing picture makes the first call fetch at
// once.
const AdCreative& AdService::BillboardCreative() {
    if (billboardClock_ >= 8.0 || !billboardCreative_.picture) {
        billboardCreative_ = provider_->Billboard(billboardIndex_++);
        billboardClock_ = 0;
    }
    return billboardCreative_;
}

void AdBillboard::Bind(FieldVisitor& f) { ENG_FIELD(f, viewDistance, "m"); }

void AdBillboard::OnFrame() {
    auto* service = runtime().TryGet<AdService>();
    if (!service || !service->billboardsReady()) return;
    const AdCreative& c = service->BillboardCreative();
    // Comparing with the last picture applied means the material is written only when the creative
    // changes.
    if (auto* r = gameObject().GetComponent<MeshRenderer>(); r && c.picture && shown_ != c.picture.get()) {
        if (Material* m = r->material()) {
            m->mainTexture = c.picture;
            m->color = Colors::White;
        }
        shown_ = c.picture.get();
    }
    Camera* cam = service->billboardCamera();
    bool inView = false;
    if (cam && cam->isActiveAndEnabled()) {
        // Tests one point, the object's position: in front of the camera, nearer than viewDistance
        // and inside the 0..1 viewport. Things standing in between are not considered.
        Vec3 v = cam->WorldToViewportPoint(transform().position());
        inView = v.z > 0 && v.z < viewDistance && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    }
    // Counts entries into view, not frames: 300 frames in a row add one, and leaving and coming
    // back adds another.
    if (inView && !seen_) ++service->billboardImpressions;
    seen_ = inView;
}

}  // namespace eng

// --- The ads on screen ---

namespace eng {

namespace {

constexpr Color kInk{0.11f, 0.12f, 0.14f, 1};
constexpr Color kAmber{0.98f, 0.72f, 0.08f, 1};

GameObject& Element(Runtime& rt, GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pos, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
    GameObject& o = rt.CreateObject(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    r.SetAnchors(anchorMin, anchorMax, pivot);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

Image& Picture(GameObject& o, Color c, float radius = 0) {
    auto& img = o.AddComponent<Image>();
    img.color = c;
    img.cornerRadius = radius;
    return img;
}

Text& Label(GameObject& o, const std::string& text, int size, Color c, bool bold, TextAnchor a = TextAnchor::MiddleCenter) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    t.alignment = a;
    return t;
}

GameObject& CanvasRoot(Runtime& rt, const std::string& name, int order) {
    GameObject& root = rt.CreateObject(name);
    auto& c = root.AddComponent<Canvas>();
    c.sortOrder = order;
    c.matchWidthOrHeight = 1;
    c.keepClearOfBanners = false;
    // The service keeps plain pointers to these roots from frame to frame, so they have to outlive
    // a scene change.
    rt.KeepAcrossLoads(root);
    return root;
}

// Gives nullptr when the root, the object at the path or the component is absent, so callers test
// the result and skip that part.
template <class T> T* On(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// Clears the cached pointer when a root is removed from elsewhere; the next sync then builds a new
// one instead of using a dead object.
void AdService::ObjectRemoved(GameObject& obj) {
    if (&obj == screen_) screen_ = nullptr;
    for (auto*& b : banners_)
        if (&obj == b) b = nullptr;
}

void AdService::SyncScreens() {
    SyncFullScreen();
    SyncBanner(BannerPosition::Bottom);
    SyncBanner(BannerPosition::Top);
    if (auto* ui = rt_.TryGet<UiSystem>()) {
        // Scales the strip's height to screen pixels: a bannerHeight of 60 on a 1440-pixel-high
        // screen gives 120. Read after both SyncBanner calls, so that banners_ is current.
        const float px = timing_.bannerHeight * ui->ScreenSize().y / 720.0f;
        ui->SetScreenInsets(banners_[0] ? px : 0, banners_[1] ? px : 0);
    }
}

// Builds the fixed tree with empty texts. SyncFullScreen finds the parts by these names, and a
// renamed part would silently stop updating.
GameObject& AdService::BuildFullScreen() {
    GameObject& root = CanvasRoot(rt_, "AdScreen", 100);
    root.AddComponent<AdScreen>();
    GameObject& back = Element(rt_, root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Picture(back, {0.04f, 0.05f, 0.07f, 0.97f});
    Picture(Element(rt_, root, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 440}), Colors::White, 18);
    Label(Element(rt_, root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -228}, {1000, 56}), "", 40, kAmber, true);
    Label(Element(rt_, root, "Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -278}, {1000, 36}), "", 22, Colors::White, false);
    Label(Element(rt_, root, "Label", {0, 1}, {0, 1}, {24, -20}, {200, 30}, {0, 1}), "REKLAM", 18,
          {1, 1, 1, 0.7f}, true, TextAnchor::MiddleLeft)
        .key = "ad_label";
    Label(Element(rt_, root, "Countdown", {1, 1}, {1, 1}, {-40, -40}, {64, 64}), "", 26, Colors::White, true);
    // Occupies the same spot as Countdown. For an interstitial the number goes blank just when
    // Close becomes active.
    GameObject& close = Element(rt_, root, "Close", {1, 1}, {1, 1}, {-40, -40}, {64, 64});
    Picture(close, {1, 1, 1, 0.92f}, 32);
    auto& button = close.AddComponent<Button>();
    // Bound by name: "Close" must match the operation that AdScreen::Bind exposes.
    button.onClick.push_back(UiCall{Ref<GameObject>(root), "AdScreen", "Close"});
    Label(Element(rt_, close, "X", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "✕", 30, kInk, true);
    GameObject& bar = Element(rt_, root, "Progress", {0.5f, 0}, {0.5f, 0}, {0, 40}, {880, 16});
    Picture(bar, {0.25f, 0.26f, 0.3f, 1}, 8);
    // Starts with both horizontal anchors at 0; SyncFullScreen moves anchorMax.x to the reward
    // progress to widen it.
    Picture(Element(rt_, bar, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}), kAmber, 8);
    return root;
}

void AdService::SyncFullScreen() {
    if (!showing_) {
        if (screen_) rt_.Destroy(*screen_);
        screen_ = nullptr;
        return;
    }
    if (!screen_) screen_ = &BuildFullScreen();
    const bool rewarded = showing_->format() == AdFormat::Rewarded;
    const AdCreative& c = showing_->creative();
    if (auto* img = On<Image>(screen_, "Picture")) img->texture = c.picture;
    // The house ads' words come from the settings in Turkish; the table gives the chosen language's.
    if (auto* t = On<Text>(screen_, "Title")) t->text = Strings::Global().Translate(c.title);
    if (auto* t = On<Text>(screen_, "Line")) t->text = Strings::Global().Translate(c.line);
    if (GameObject* close = screen_->Find("Close")) close->SetActive(CloseAvailable());
    if (auto* t = On<Text>(screen_, "Countdown")) {
        const double left = timing_.interstitialCloseDelay - shownFor_;
        // Rounded up, so 4.2 seconds left reads 5 and the last moment reads 1, never 0.
        t->text = !rewarded && left > 0 ? std::to_string(int(std::ceil(left))) : "";
    }
    if (GameObject* bar = screen_->Find("Progress")) bar->SetActive(rewarded);
    if (auto* fill = On<UiRect>(screen_, "Progress/Fill")) fill->anchorMax.x = RewardProgress();
}

GameObject& AdService::BuildBanner(BannerPosition p) {
    const bool top = p == BannerPosition::Top;
    GameObject& root = CanvasRoot(rt_, top ? "AdBannerTop" : "AdBanner", 90);
    const float y = top ? 1.0f : 0.0f;
    GameObject& strip = Element(rt_, root, "Strip", {0, y}, {1, y}, {0, 0}, {0, timing_.bannerHeight}, {0.5f, y});
    Picture(strip, {0.07f, 0.08f, 0.1f, 0.96f});
    Picture(Element(rt_, strip, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {-250, 0}, {100, 50}), Colors::White, 4);
    Label(Element(rt_, strip, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 10}, {460, 26}), "", 20, kAmber, true,
          TextAnchor::MiddleLeft);
    Label(Element(rt_, strip, "Line", {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -13}, {460, 20}), "", 14, Colors::White, false,
          TextAnchor::MiddleLeft);
    Label(Element(rt_, strip, "Label", {1, 0.5f}, {1, 0.5f}, {-50, 0}, {80, 24}), "REKLAM", 13, {1, 1, 1, 0.6f}, true).key =
        "ad_label";
    return root;
}

void AdService::SyncBanner(BannerPosition p) {
    const BannerView* shown = nullptr;
    // No break: with several visible banners at one position, the one created last wins.
    for (auto& u : units_live_)
        if (auto* b = dynamic_cast<const BannerView*>(u.get()); b && b->position() == p && b->Visible()) shown = b;
    // Slot 0 is the bottom and slot 1 the top, the order SyncScreens relies on for the insets. The
    // reference lets the code below build or clear the slot in place.
    GameObject*& obj = banners_[p == BannerPosition::Top ? 1 : 0];
    if (!shown) {
        if (obj) rt_.Destroy(*obj);
        obj = nullptr;
        return;
    }
    if (!obj) obj = &BuildBanner(p);
    if (auto* img = On<Image>(obj, "Strip/Picture")) img->texture = shown->creative().picture;
    if (auto* t = On<Text>(obj, "Strip/Title")) t->text = Strings::Global().Translate(shown->creative().title);
    if (auto* t = On<Text>(obj, "Strip/Line")) t->text = Strings::Global().Translate(shown->creative().line);
}

void AdScreen::Bind(FieldVisitor& f) { ENG_OP(f, Close); }

void AdScreen::Close() {
    // CloseShown ends in SyncScreens, which destroys the screen this component sits on unless a
    // handler has put up another ad, so nothing here should follow the call.
    if (auto* s = runtime().TryGet<AdService>()) s->CloseShown();
}

}  // namespace eng
