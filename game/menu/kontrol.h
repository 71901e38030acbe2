#pragma once
// kontrol: the main menu's buttons: the sky choice, the graphics quality, the links, quitting,
// removing the advertisements, unlocking the levels and the first-play introduction.

#include "platform/core/core.h"
#include "platform/render/material.h"

namespace menu {

class kontrol : public eng::Component {
    ENG_COMPONENT(kontrol)
public:
    /// The menu's advertisement objects, hidden once advertisements are removed.
    eng::Ref<eng::GameObject> reklamlar;
    /// The three sky materials.
    eng::AssetRef<eng::Material> bir, iki, uc;
    /// The first-play introduction, shown until `ilktamam` acknowledges it.
    eng::Ref<eng::GameObject> ilkPanel;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;

    void skydegis();
    void skydegis2();
    void skydegis3();
    void yuksek();
    void orta();
    void lows();
    void ilktamam();
    void noads();
    void unlocklevels();
    void rate();
    void more();
    void tiktok();
    void youtube();
    void insta();
    void facebook();
    void cikis();

private:
    void Sky(const eng::AssetRef<eng::Material>& m);
    void Quality(int level);
    void Open(const char* link);
};

}  // namespace menu
