/*
 * Turns the settings of holographic signs and banners into material colours, scroll speeds and
 * textures, and animates those settings over time. The animators only write public fields on the
 * props; each prop's OnFrame pushes colours and speeds to its materials every time, but swaps a
 * texture only when the chosen number differs from the remembered one. Banner, sign and frame
 * numbers pass through lookup tables to reach the texture lists. A prop's OnStart must run before
 * its OnFrame, since it finds the children and sets the start time of the pulse.
 */
#include "game/world/holo.h"

#include <cmath>

namespace world {

namespace {

// Indexed by the Banner value and giving the position in the banners list: Quarantine01 is 2 and
// takes entry 0. Reordering the enum or the texture list means changing this table too.
constexpr int kBannerEntry[16] = {4, 15, 0, 1, 2, 3, 5, 6, 8, 7, 12, 14, 13, 9, 10, 11};
// The same for signs: values 0 to 8 map to themselves, then Explosives, 9, takes entry 24.
constexpr int kSignEntry[25] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 24, 14, 15, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23};
// The same for frames: NoFrame, 0, takes entry 10, and Barrier01, 2, takes entry 0.
constexpr int kFrameEntry[12] = {10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Throws with the given name when the object, its renderer or the material is missing, so callers
// can use the reference without a check.
eng::Material& MaterialOf(eng::GameObject* obj, const char* path) {
    if (!obj) throw eng::MissingReference(path, "GameObject");
    auto* r = obj->GetComponent<eng::MeshRenderer>();
    if (!r || !r->material()) throw eng::MissingReference(path, eng::MeshRenderer::kTypeName);
    return *r->material();
}

std::shared_ptr<eng::Texture> EntryOf(const std::vector<eng::AssetRef<eng::Texture>>& list, int entry) {
    // An entry outside the list gives a null texture instead of an exception, so a list shorter
    // than its table does not stop the prop.
    return entry >= 0 && entry < int(list.size()) ? list[size_t(entry)].shared() : nullptr;
}

// The result is handed on unchecked; MaterialOf and HoloStands::Apply test it when it is used.
eng::GameObject* Child(eng::GameObject& root, const char* path) { return root.Find(path); }

}  // namespace

// --- ColorGradient ---

void ColorGradient::Key::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, time);
    ENG_FIELD(f, color);
}

void ColorGradient::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, keys); }

// Keys must be in ascending time order, since the search stops at the first key not earlier than
// t. Times before the first key or after the last take that key's colour, and an empty list gives
// white.
eng::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return eng::Colors::White;
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Past this line t lies between keys i - 1 and i. Two keys at the same time make a hard
        // step: the first one's colour holds at that time, and the second one's starts just after
        // it.
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        // With keys at 0.2 and 0.6, t = 0.3 gives k = 0.1 / 0.4 = 0.25, a quarter of the way to
        // the later colour.
        const float k = span > 0 ? (t - a.time) / span : 1.0f;
        return {a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
                a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
    }
    return keys.back().color;
}

// --- Posts ---

float HoloPulse(float blinkIntensity, float blinksPerSecond, double elapsed) {
    // The cosine is shifted from -1..1 to 0..2 and halved. With intensity 2 and one blink a second
    // it gives 2 at 0 s, 1 at 0.25 s and 0 at 0.5 s. The angle stays in double so that long
    // running times keep their precision.
    return blinkIntensity * float(std::cos(6.283185307179586 * double(blinksPerSecond) * elapsed) + 1.0) * 0.5f;
}

// Stores plain pointers to the children, which Apply uses every frame, so this has to run first.
void HoloStands::Find(eng::GameObject& root) {
    leftGroup = Child(root, "StandLeft");
    standLeftMain = Child(root, "StandLeft/Main");
    standLeftTop = Child(root, "StandLeft/Top");
    standLeftBottom = Child(root, "StandLeft/Bottom");
    rightGroup = Child(root, "StandRight");
    standRightMain = Child(root, "StandRight/Main");
    standRightTop = Child(root, "StandRight/Top");
    standRightBottom = Child(root, "StandRight/Bottom");
}

void HoloStands::Apply(bool left, bool right, eng::Color mainColor, eng::Color lightColor) {
    auto post = [&](bool on, eng::GameObject* group, eng::GameObject* main, eng::GameObject* top,
                    eng::GameObject* bottom, const char* name) {
        // The group is needed even for a post that is switched off, while its three parts are
        // looked at only when the post is on.
        if (!group) throw eng::MissingReference(name, "GameObject");
        if (on) {
            // SetActive is called only on a real change, as this runs every frame.
            if (!group->activeSelf()) group->SetActive(true);
            // The main part takes the steady colour; only the top and bottom get the light colour,
            // which the callers have already scaled by the pulse.
            MaterialOf(main, name).SetColor("_EmissionColor", mainColor);
            MaterialOf(top, name).SetColor("_EmissionColor", lightColor);
            MaterialOf(bottom, name).SetColor("_EmissionColor", lightColor);
        } else if (group->activeSelf()) {
            group->SetActive(false);
        }
    };
    post(left, leftGroup, standLeftMain, standLeftTop, standLeftBottom, "StandLeft");
    post(right, rightGroup, standRightMain, standRightTop, standRightBottom, "StandRight");
}

// --- HoloBanner ---

int HoloBanner::Entry(int b) { return b >= 0 && b < 16 ? kBannerEntry[b] : -1; }

void HoloBanner::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, banner);
    ENG_FIELD(f, bannerSpeed);
    ENG_FIELD(f, bannerColor);
    ENG_FIELD(f, leftStand);
    ENG_FIELD(f, rightStand);
    ENG_FIELD(f, standColor);
    ENG_FIELD(f, blinksPerSecond, "1/s");
    ENG_FIELD(f, blinkIntensity);
    ENG_FIELD(f, banners);
}

void HoloBanner::ShowBanner() {
    if (Entry(banner) < 0) return;  // out of range: remembered, no texture changes
    MaterialOf(banner_obj, "banner_obj").SetTexture("_MainTex", EntryOf(banners, Entry(banner)));
}

void HoloBanner::OnStart() {
    banner_obj = Child(gameObject(), "HoloBanner/holo_frame");
    stands.Find(gameObject());
    // Measuring from here starts the pulse at its peak, whatever the time when the prop appears.
    phase = time().time;
    // Remembering the number now keeps the first OnFrame from setting the same texture again.
    oldFrame = banner;
    ShowBanner();
}

void HoloBanner::OnFrame() {
    eng::Material& strip = MaterialOf(banner_obj, "banner_obj");
    // Written every frame, so a colour or speed changed by an animator shows without any
    // notification.
    strip.SetColor("_Color", bannerColor);
    strip.SetFloat("_HScrollSpeed", bannerSpeed);
    if (banner != oldFrame) {
        // Stored before the range check in ShowBanner, so a bad number is tried once and the old
        // picture stays.
        oldFrame = banner;
        ShowBanner();
    }
    const float pulse = HoloPulse(blinkIntensity, blinksPerSecond, time().time - phase);
    // The multiplication scales alpha along with red, green and blue.
    stands.Apply(leftStand, rightStand, bannerColor, standColor * pulse);
}

// --- HoloSign ---

int HoloSign::SignEntry(int s) { return s >= 0 && s < 25 ? kSignEntry[s] : -1; }
int HoloSign::FrameEntry(int fr) { return fr >= 0 && fr < 12 ? kFrameEntry[fr] : -1; }

void HoloSign::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, frame);
    ENG_FIELD(f, frameSpeed);
    ENG_FIELD(f, frameColor);
    ENG_FIELD(f, sign);
    ENG_FIELD(f, signColor);
    ENG_FIELD(f, pattern);
    ENG_FIELD(f, scrollSpeed);
    ENG_FIELD(f, glowIntensity);
    ENG_FIELD(f, patternScale);
    ENG_FIELD(f, leftStand);
    ENG_FIELD(f, rightStand);
    ENG_FIELD(f, standColor);
    ENG_FIELD(f, blinksPerSecond, "1/s");
    ENG_FIELD(f, blinkIntensity);
    ENG_FIELD(f, signs);
    ENG_FIELD(f, patterns);
    ENG_FIELD(f, frames);
}

void HoloSign::OnStart() {
    sign_obj = Child(gameObject(), "HoloSign/holo_sign");
    frame_obj = Child(gameObject(), "HoloSign/holo_frame");
    stands.Find(gameObject());
    phase = time().time;
    oldPattern = pattern;
    // Patterns have no lookup table: the number is the list position itself, limited to 0..2.
    if (pattern >= 0 && pattern <= 2) MaterialOf(sign_obj, "sign_obj").SetTexture("_AlphaTexture", EntryOf(patterns, pattern));
    oldFrame = frame;
    if (FrameEntry(frame) >= 0) MaterialOf(frame_obj, "frame_obj").SetTexture("_MainTex", EntryOf(frames, FrameEntry(frame)));
    oldSign = sign;
    if (SignEntry(sign) >= 0) MaterialOf(sign_obj, "sign_obj").SetTexture("_MainTex", EntryOf(signs, SignEntry(sign)));
}

void HoloSign::OnFrame() {
    eng::Material& pict = MaterialOf(sign_obj, "sign_obj");
    eng::Material& fr = MaterialOf(frame_obj, "frame_obj");
    pict.SetColor("_Color", signColor);
    fr.SetColor("_Color", frameColor);
    pict.SetFloat("_ScrollSpeed", scrollSpeed);
    pict.SetFloat("_Scale", patternScale);
    pict.SetFloat("_GlowIntensity", glowIntensity);
    fr.SetFloat("_HScrollSpeed", frameSpeed);
    if (sign != oldSign) {
        oldSign = sign;
        // Changing to NoSign borrows entry 10 of the frames list, the one kFrameEntry gives
        // NoFrame. Other numbers outside 1..24 are remembered but leave the picture as it was.
        if (sign >= 1 && sign <= 24)
            pict.SetTexture("_MainTex", EntryOf(signs, SignEntry(sign)));
        else if (sign == int(Sign::NoSign))
            pict.SetTexture("_MainTex", EntryOf(frames, 10));  // the empty frame's picture
    }
    if (pattern != oldPattern) {
        oldPattern = pattern;
        if (pattern >= 0 && pattern <= 2) pict.SetTexture("_AlphaTexture", EntryOf(patterns, pattern));
    }
    if (frame != oldFrame) {
        oldFrame = frame;
        // An unknown frame number likewise keeps the last frame's texture.
        if (FrameEntry(frame) >= 0) fr.SetTexture("_MainTex", EntryOf(frames, FrameEntry(frame)));
    }
    const float pulse = HoloPulse(blinkIntensity, blinksPerSecond, time().time - phase);
    // The main parts of the posts follow the frame's colour, not the sign's.
    stands.Apply(leftStand, rightStand, frameColor, standColor * pulse);
}

// --- AnimateIt: banners together ---

void AnimateIt::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, gradient1);
    ENG_FIELD(f, gradient2);
    ENG_FIELD(f, gradient3);
    ENG_FIELD(f, changeSign, "s");
    ENG_FIELD(f, banners);
    ENG_FIELD(f, duration, "s");
    ENG_FIELD(f, t);
    ENG_FIELD(f, deltaSign);
    ENG_FIELD(f, totalSign);
}

void AnimateIt::OnStart() {
    startTimeSign = startTimeFrame = time().time;
    for (auto& b : banners) {
        // Overrides the picture and speed set on each banner. It works whichever starts first: a
        // banner starting later reads the new number in its OnStart, and one already started sees
        // the change in OnFrame.
        b->banner = int(HoloBanner::Banner::Barrier01);
        b->bannerSpeed = 5;
    }
}

void AnimateIt::OnFrame() {
    // t counts gradients, not seconds: each unit lasts duration seconds, so the three take 30 s at
    // the default 10. The remainder brings it back to the first gradient after the third.
    const float x = std::fmod(t, 3.0f);
    // A duration of zero or less freezes the colour and avoids dividing by zero.
    if (duration > 0) t += time().deltaTime / duration;
    // For example, t = 4.25 leaves x = 1.25, which reads gradient2 at 0.25. The colour jumps at a
    // boundary unless neighbouring gradients end and begin alike.
    const eng::Color c = x <= 1 ? gradient1.Evaluate(x) : x <= 2 ? gradient2.Evaluate(x - 1) : gradient3.Evaluate(x - 2);
    for (auto& b : banners) b->bannerColor = c;
    const double now = time().time;
    if (now - startTimeSign > changeSign) {
        // The timer restarts from the current time, so the part of a frame by which it overran is
        // not carried over.
        startTimeSign = now;
        // Wraps to 0 after totalSign - 1, so 15 is followed by 0 at the default 16. A total of
        // zero or less stays at 0 instead of dividing by zero.
        deltaSign = totalSign > 0 ? (deltaSign + 1) % totalSign : 0;
        for (auto& b : banners) b->banner = deltaSign;
    }
}

// --- AnimateIt2: one sign ---

void AnimateIt2::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, gradient1);
    ENG_FIELD(f, gradient2);
    ENG_FIELD(f, gradient3);
    ENG_FIELD(f, changeSign, "s");
    ENG_FIELD(f, changeFrame, "s");
    ENG_FIELD(f, hs);
    ENG_FIELD(f, duration, "s");
    ENG_FIELD(f, t);
    ENG_FIELD(f, deltaSign);
    ENG_FIELD(f, totalSign);
    ENG_FIELD(f, deltaFrame);
    ENG_FIELD(f, totalFrame);
}

void AnimateIt2::OnStart() {
    startTimeSign = startTimeFrame = time().time;
    // Replaces the frame, its speed and the sign set on the prop itself.
    hs->frame = int(HoloSign::Frame::Reticle);
    hs->frameSpeed = 0;
    hs->sign = int(HoloSign::Sign::NoSign);
}

void AnimateIt2::OnFrame() {
    HoloSign& sign = *hs;
    const float x = std::fmod(t, 3.0f);
    if (duration > 0) t += time().deltaTime / duration;
    // The frame runs through the sign's colour course backwards, taking at x the colour the sign
    // has at 3 - x. At x = 0.25 the sign reads gradient1 at 0.25 and the frame gradient3 at 0.75;
    // both meet in the middle of gradient2 at x = 1.5.
    if (x <= 1) {
        sign.signColor = gradient1.Evaluate(x);
        sign.frameColor = gradient3.Evaluate(1 - x);
    } else if (x <= 2) {
        sign.signColor = gradient2.Evaluate(x - 1);
        sign.frameColor = gradient2.Evaluate(2 - x);
    } else {
        sign.signColor = gradient3.Evaluate(x - 2);
        sign.frameColor = gradient1.Evaluate(3 - x);
    }
    const double now = time().time;
    // Sign and frame have separate timers, so with the defaults of 1 s and 1.5 s their pairings
    // keep shifting.
    if (now - startTimeSign > changeSign) {
        startTimeSign = now;
        deltaSign = totalSign > 0 ? (deltaSign + 1) % totalSign : 0;
        sign.sign = deltaSign;
    }
    if (now - startTimeFrame > changeFrame) {
        startTimeFrame = now;
        deltaFrame = totalFrame > 0 ? (deltaFrame + 1) % totalFrame : 0;
        sign.frame = deltaFrame;
        // Only frames 2 to 7, Barrier01 to Quarantine, scroll; the reticle, the static frames and
        // the empty one stand still.
        sign.frameSpeed = deltaFrame >= 2 && deltaFrame <= 7 ? 5.0f : 0.0f;
    }
}

}  // namespace world
