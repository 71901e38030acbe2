/*
 * Builds a small crane truck in a fresh runtime, wires its objects, keys and limits into the
 * carrier, crane and outrigger components, and lets tests drive it. The constructor first
 * registers input and physics and adds the components, because the build steps that follow write
 * their nodes straight into the crane and support fields. Parenting matters throughout: what hangs
 * under the upper works turns with it, and each boom section rides on the one before. Afterwards
 * tests change the held keys, the hook's body or the power and let frames run.
 */
#include "tests/game/crane/crane_rig.h"

using eng::Vec3;

namespace crane_test {

namespace {
template <class C>
C& Add(eng::GameObject& parent, const std::string& name, Vec3 pos = Vec3(0)) {
    auto& o = parent.CreateChild(name);
    o.transform().SetLocalPosition(pos);
    return o.AddComponent<C>();
}
eng::Transform& Node(eng::GameObject& parent, const std::string& name, Vec3 pos = Vec3(0)) {
    auto& o = parent.CreateChild(name);
    o.transform().SetLocalPosition(pos);
    return o.transform();
}
}  // namespace

CraneRig::CraneRig(bool carrier) {
    rt.AddSystem(&input);
    rt.SetService<eng::Input>(&input);
    physics.Attach(rt);
    root = &rt.CreateObject("CraneTruck");
    car = &root->AddComponent<ZelkCompactCar>();
    car->SetEnabled(false);  // no wheels here: the crane only needs its engine sound
    engine = &Add<eng::AudioSource>(*root, "Engine");
    engine->pitch = 1.0f;
    // The crane changes the engine pitch through the carrier's motorSound, so even a disabled
    // carrier must point to the source.
    car->motorSound = engine;
    crane = &root->AddComponent<ZelkCompactCrane>();
    support = &root->AddComponent<ZelkCompactSupport>();
    BuildUpperWorks();
    BuildPanel();
    BuildOutriggers();
    if (carrier) BuildCarrier();
}

void CraneRig::BuildUpperWorks() {
    ZelkCompactCrane& c = *crane;
    c.startCrane = keys::power;
    c.boomStand = &Node(*root, "BoomStand", {0, 1.2f, 3});
    c.rotCrane = &Node(*root, "Upper", {0, 1.5f, 0});
    auto& upper = c.rotCrane->gameObject();
    c.leftRotKey = keys::slewLeft, c.rightRotKey = keys::slewRight, c.aBRot = keys::slewMod;
    c.speedRot = 20;
    c.arrowUp = &Node(upper, "Boom", {0, 1, -2});
    auto& boom = c.arrowUp->gameObject();
    c.upArrow = keys::luffUp, c.downArrow = keys::luffDown, c.AB_UpEndDown = keys::luffMod;
    c.minValuearrowUp = 0, c.maxValuearrowUp = 70, c.speedArrowUp = 10, c.speedArrowDislpay = 12;
    // Motions share the arrow keys and differ by modifier: DownArrow luffs down with LeftControl,
    // telescopes home with LeftShift and lowers the cabin with LeftAlt. A changed key set must
    // keep each pair distinct, or one chord would drive two motions.
    c.forArrowKey = keys::teleHome, c.backArrowKey = keys::teleOut, c.aBKeyArrowFor = keys::teleMod;
    c.speedArrowFor = 5, c.speedRotCable = 90;
    c.checkDis1 = &Node(boom, "CheckBase");
    c.rotCable1 = &Node(boom, "Drum1", {0, 0.5f, -0.5f});
    c.rotCable2 = &Node(boom, "Drum2", {0, 0.5f, -0.8f});
    eng::GameObject* parent = &boom;
    // Pointers to the crane's fields let one loop fill all four sections; both arrays must keep
    // the same order.
    eng::Ref<eng::Transform>* sections[] = {&c.arrow1, &c.arrow2, &c.arrow3, &c.arrow4};
    Vec3* maxes[] = {&c.maxArrow1, &c.maxArrow2, &c.maxArrow3, &c.maxArrow4};
    for (int i = 0; i < 4; ++i) {
        eng::Transform& s = Node(*parent, "Arrow" + std::to_string(i + 1));
        *sections[i] = &s;
        *maxes[i] = {0, 0, kSectionTravel};
        parent = &s.gameObject();
    }
    // The tip hangs on the fourth section, so its distance from CheckBase is the sum of the four
    // travels: 0 as built and 4 * 7.875 = 31.5 fully out.
    c.checkDis2 = &Node(*parent, "CheckTip");
    c.pisC1 = &Node(upper, "PisC1", {0, 0.2f, -1.5f}), c.pisC2 = &Node(boom, "PisC2", {0, 0, 2});

    c.upArrowCabin = keys::cabinUp, c.downArrowCabin = keys::cabinDown, c.AB_UpEndDownCabin = keys::cabinMod;
    c.arrowCabin = &Node(upper, "CabinArm", {1.2f, 0, 0});
    c.maxValuearrowCabin = 20, c.speedArrowCabin = 10;
    c.arrowCabinForKey = keys::slideOut, c.arrowCabinBackKey = keys::slideHome, c.AB_CabinFor = keys::slideMod;
    c.AF_min = {0, 0, 1.5f}, c.AF_max = {0, 0, 3.0f}, c.speedArrowCabinFor = 1;
    // The slide starts at AF_max, so the full 1.5 of travel to AF_min lies ahead of it.
    c.arrowCabinFor = &Node(c.arrowCabin->gameObject(), "CabinSlide", c.AF_max);
    c.cabin = &Node(c.arrowCabinFor->gameObject(), "Cabin");
    c.pisA1 = &Node(upper, "PisA1", {1, 0, 1}), c.pisA2 = &Node(c.arrowCabin->gameObject(), "PisA2", {0, 0, 1});
    c.pisB1 = &Node(upper, "PisB1", {1.4f, 0, 1}), c.pisB2 = &Node(c.arrowCabin->gameObject(), "PisB2", {0.2f, 0, 1});

    hook = &rt.CreateObject("Hook");  // beside the truck: its body must not join the carrier's
    hook->transform().SetLocalPosition({0, 1, 4});
    c.hookC1 = hook;
    c.speedLight = 0.5f;
    c.lightCrane = {&Add<eng::Light>(upper, "WorkLight1"), &Add<eng::Light>(upper, "WorkLight2")};
    // Switched off so that a light seen on later was lit by the crane's blinking.
    for (auto& l : c.lightCrane) l->SetEnabled(false);
}

void CraneRig::BuildPanel() {
    ZelkCompactCrane& c = *crane;
    auto& canvasObj = rt.CreateObject("CraneCanvas");
    canvasObj.AddComponent<eng::Canvas>();
    c.panelRot = &Add<eng::Image>(canvasObj, "PanelRot");
    c.aR = &Add<eng::Image>(canvasObj, "AR");
    c.aF = &Add<eng::Image>(canvasObj, "AF");
    c.aU = &Add<eng::Image>(canvasObj, "AU");
    c.powerCrane = &Add<eng::Image>(canvasObj, "PowerCrane");
    c.arrowUpIm = &Add<eng::Image>(canvasObj, "ArrowUpIm");
    c.panelCrane = {&Add<eng::Image>(canvasObj, "Dials"), &Add<eng::Image>(canvasObj, "Lamps")};
    c.displayRot = &Add<eng::Text>(canvasObj, "DisplayRot");
    c.distanceArrow = &Add<eng::Text>(canvasObj, "DistanceArrow");
    c.panelInfo = &Add<eng::Image>(canvasObj, "PanelInfo");
    c.panelInfoText = &Add<eng::Text>(c.panelInfo->gameObject(), "PanelInfoText");
    c.panelInfoText->fontSize = 18;
    // The stroke is 100 units, 10 per frame of 0.02 s, so the panel opens in 0.2 s; the slide
    // tests count on these numbers.
    c.minPanelInfo = -60, c.maxPanelInfo = 40, c.speedOpenPanel = 500;
    c.panelInfo->gameObject().AddComponent<eng::UiRect>().anchoredPosition = {135.786f, -60};
    c.scriptC = support;
    ZelkCompactSupport& s = *support;
    s.lightFL = &Add<eng::Image>(canvasObj, "LightFL"), s.lightFR = &Add<eng::Image>(canvasObj, "LightFR");
    s.lightBL = &Add<eng::Image>(canvasObj, "LightBL"), s.lightBR = &Add<eng::Image>(canvasObj, "LightBR");
}

void CraneRig::BuildOutriggers() {
    ZelkCompactSupport& s = *support;
    s.forKey = keys::open, s.backKey = keys::close, s.supportForward = keys::beams, s.supportLift = keys::jacks;
    s.stand = keys::stand;
    s.speedSupport = 2;
    // The signs mirror one layout into four corners: the first is -1 on the left, the second -1 at
    // the back.
    BuildOutrigger("FL", -1, 1);
    BuildOutrigger("FR", 1, 1);
    BuildOutrigger("BL", -1, -1);
    BuildOutrigger("BR", 1, -1);
}

// A beam closed at |x| 1 and open at |x| 2.5 (beam distance 0 closed, 1.5 open), a jack
// that lowers from y 0 to -1, the stand stowed on the deck.
void CraneRig::BuildOutrigger(const char* corner, float side, float front) {
    ZelkCompactSupport& s = *support;
    const std::string k = corner;
    eng::Transform& beam = Node(*root, "Support" + k, {side, 0.5f, 3 * front});
    eng::Transform& jack = Node(beam.gameObject(), "Lift" + k, {0.3f * side, 0, 0});
    eng::Transform& placeLift = Node(beam.gameObject(), "PointLift" + k, {0.3f * side, -1.4f, 0});
    eng::Transform& placeCrane = Node(*root, "PointCrane" + k, {0.5f * side, 1.2f, 2 * front});
    // Stands on the root at the beam's closed position and stays there when the beam moves, which
    // makes the distance between them the measure of how far the beam is out.
    eng::Transform& reference = Node(*root, "DisSupport" + k, {side, 0.5f, 3 * front});
    eng::Transform& st = Node(placeCrane.gameObject(), "Stand" + k);
    auto set = [&](eng::Ref<eng::Transform>& b, float& open, float& closed, eng::Ref<eng::Transform>& l,
                   float& lOpen, float& lClosed, eng::Ref<eng::Transform>& det, eng::Ref<eng::Transform>& pc,
                   eng::Ref<eng::Transform>& pl, eng::Ref<eng::Transform>& ref) {
        // The calls below pass the min fields as open and the max fields as closed, so min means
        // the open end and not the smaller number: left beams get -2.5 and -1, right beams 2.5 and
        // 1. Jacks are alike on both sides, -1 lowered and 0 raised.
        b = &beam, open = 2.5f * side, closed = side, l = &jack, lOpen = -1, lClosed = 0;
        det = &st, pc = &placeCrane, pl = &placeLift, ref = &reference;
    };
    if (k == "FL")
        set(s.supportFL, s.minSupportFL, s.maxSupportFL, s.liftFL, s.minLiftFL, s.maxLiftFL, s.supportDetFL,
            s.pointCraneFL, s.pointLiftFL, s.disSupport_FL);
    else if (k == "FR")
        set(s.supportFR, s.minSupportFR, s.maxSupportFR, s.liftFR, s.minLiftFR, s.maxLiftFR, s.supportDetFR,
            s.pointCraneFR, s.pointLiftFR, s.disSupport_FR);
    else if (k == "BL")
        set(s.supportBL, s.minSupportBL, s.maxSupportBL, s.liftBL, s.minLiftBL, s.maxLiftBL, s.supportDetBL,
            s.pointCraneBL, s.pointLiftBL, s.disSupport_BL);
    else
        set(s.supportBR, s.minSupportBR, s.maxSupportBR, s.liftBR, s.minLiftBR, s.maxLiftBR, s.supportDetBR,
            s.pointCraneBR, s.pointLiftBR, s.disSupport_BR);
}

void CraneRig::Hold(std::initializer_list<eng::Key> ks) {
    for (eng::Key k : ks) input.PressKey(k);
}

void CraneRig::Release(std::initializer_list<eng::Key> ks) {
    for (eng::Key k : ks) input.ReleaseKey(k);
}

void CraneRig::ReleaseHook() {
    if (!hook->GetComponent<eng::Rigidbody>()) hook->AddComponent<eng::Rigidbody>().isKinematic = true;
}

void CraneRig::StowHook() {
    if (auto* body = hook->GetComponent<eng::Rigidbody>()) body->Destroy();
}

// sistemgel toggles, so a second call would switch the crane off again. The frame afterwards lets
// the crane run once with power before a test looks at it.
void CraneRig::PowerOn() {
    crane->sistemgel();
    Step();
}

// These look-ups dereference the result at once, so the path must name an existing object, which
// for the next two must also carry the component asked for.
eng::Transform& CraneRig::T(const std::string& path) { return rt.Find(path)->transform(); }
eng::Image& CraneRig::Img(const std::string& path) { return *rt.Find(path)->GetComponent<eng::Image>(); }
eng::Text& CraneRig::Txt(const std::string& path) { return *rt.Find(path)->GetComponent<eng::Text>(); }

}  // namespace crane_test
