/*
 * Carries out the main menu's button operations and sets up its panels at start. OnStart reads the
 * store to decide whether the introduction and the advertisement objects are visible. The sky and
 * quality buttons change the render settings of the running game, and the link buttons pass a name
 * to the link service. Those helpers do nothing when their service is absent.
 */
#include "game/menu/kontrol.h"

#include "game/menu/keys.h"
#include "platform/render/render_settings.h"
#include "platform/services/links.h"
#include "platform/store/store.h"

namespace menu {

void kontrol::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, reklamlar);
    ENG_FIELD(f, bir);
    ENG_FIELD(f, iki);
    ENG_FIELD(f, uc);
    ENG_FIELD(f, ilkPanel);
    ENG_OP(f, skydegis);
    ENG_OP(f, skydegis2);
    ENG_OP(f, skydegis3);
    ENG_OP(f, yuksek);
    ENG_OP(f, orta);
    ENG_OP(f, lows);
    ENG_OP(f, ilktamam);
    ENG_OP(f, noads);
    ENG_OP(f, unlocklevels);
    ENG_OP(f, rate);
    ENG_OP(f, more);
    ENG_OP(f, tiktok);
    ENG_OP(f, youtube);
    ENG_OP(f, insta);
    ENG_OP(f, facebook);
    ENG_OP(f, cikis);
}

void kontrol::OnStart() {
    auto& store = Get<eng::ProgressStore>();
    // Any stored value other than 1 shows the introduction.
    if (auto* intro = ilkPanel.TryGet()) intro->SetActive(store.GetInt(keys::ilkoyun) != 1);
    if (store.GetInt(keys::ads) == 1) {
        eng::Log::Write("reklamlar kaldırıldı");
        reklamlar->SetActive(false);
    } else {
        reklamlar->SetActive(true);
        eng::Log::Write("reklamlar devamediyor");
    }
}

void kontrol::Sky(const eng::AssetRef<eng::Material>& m) {
    // An unset sky material leaves the current skybox in place.
    if (!m) return;
    if (auto* settings = runtime().TryGet<eng::RenderSettings>()) settings->skybox = m.shared();
}

void kontrol::skydegis() { Sky(bir); }
void kontrol::skydegis2() { Sky(iki); }
void kontrol::skydegis3() { Sky(uc); }

// Changes the running game's level without storing it; the "Quality" key is written by the
// settings screen.
void kontrol::Quality(int level) {
    if (auto* settings = runtime().TryGet<eng::RenderSettings>()) settings->SetQualityLevel(level, true);
}

void kontrol::yuksek() { Quality(2); }
void kontrol::orta() { Quality(1); }
void kontrol::lows() { Quality(0); }

void kontrol::ilktamam() {
    auto& store = Get<eng::ProgressStore>();
    store.SetInt(keys::ilkoyun, 1);
    store.Flush();
    if (auto* intro = ilkPanel.TryGet()) intro->SetActive(false);
}

void kontrol::noads() {
    auto& store = Get<eng::ProgressStore>();
    // OnStart reads this flag, so the menu's objects follow it the next time the menu starts.
    store.SetInt(keys::ads, 1);
    store.Flush();
}

void kontrol::unlocklevels() { Get<eng::ProgressStore>().SetInt(keys::TruckLevelNum, 30); }

// The argument is a short name such as "rate", handed to the link service as it is.
void kontrol::Open(const char* link) {
    if (auto* links = runtime().TryGet<eng::LinkOpener>()) links->OpenLink(link);
}

void kontrol::rate() { Open("rate"); }
void kontrol::more() { Open("more"); }
void kontrol::tiktok() { Open("tiktok"); }
void kontrol::youtube() { Open("youtube"); }
void kontrol::insta() { Open("insta"); }
void kontrol::facebook() { Open("facebook"); }
void kontrol::cikis() { runtime().Quit(); }

}  // namespace menu
