// The house-ad pictures: one persistent canvas above every other, built once from the layout
// below, whose parts are shown, filled in and hidden to match the network's state.
#include "engine/platform/plugins/DesktopAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {

// Above every game canvas, so an ad covers panels and pop-ups alike. The banner's height is
// kBannerHeight (the key tip stands on it). The full-screen dimmer of
// "Overlay" is a raycast target: while an ad is up, no pointer reaches the game beneath it.
constexpr const char* kLayout = R"(<Object name="[HouseAds]">
  <Canvas sortingOrder="32000"/>
  <Object name="Banner" active="false" rect="anchorMin=0,0 anchorMax=1,0 pivot=0.5,0 size=0,150">
    <Image color="#2B1D14F0"/>
    <Object name="Icon" rect="pos=85,0 size=120,120 anchor=0,0.5"><Image sprite="art/ui/icon" preserveAspect="true" raycastTarget="false"/></Object>
    <Object name="Title" rect="pos=20,22 size=-420,56 anchorMin=0,0.5 anchorMax=1,0.5"><Text text="" fontSize="38" color="#FFF4E0" raycastTarget="false"/></Object>
    <Object name="Line" rect="pos=20,-30 size=-420,44 anchorMin=0,0.5 anchorMax=1,0.5"><Text text="" fontSize="30" color="#E8CDAA" raycastTarget="false"/></Object>
    <Object name="Get" rect="pos=-110,0 size=180,96 anchor=1,0.5"><Image sprite="art/ui/button_green" raycastTarget="false"/>
      <Object name="Label" rect="anchorMin=0,0 anchorMax=1,1"><Text text="" fontSize="38" color="#FFFFFF" raycastTarget="false"/></Object></Object>
    <Object name="Tag" rect="pos=8,-8 size=60,34 anchor=0,1 pivot=0,1"><Image color="#FFC24BFF" raycastTarget="false"/>
      <Object name="Label" rect="anchorMin=0,0 anchorMax=1,1"><Text text="" fontSize="24" color="#2B1D14" raycastTarget="false"/></Object></Object>
  </Object>
  <Object name="Native" active="false" rect="anchorMin=0,1 anchorMax=1,1 pivot=0.5,1 size=-80,280">
    <Image sprite="art/ui/panel_small"/><Button/>
    <Object name="Icon" rect="pos=150,0 size=190,190 anchor=0,0.5"><Image sprite="art/ui/logo" preserveAspect="true" raycastTarget="false"/></Object>
    <Object name="Title" rect="pos=120,40 size=-520,70 anchorMin=0,0.5 anchorMax=1,0.5"><Text text="" fontSize="44" color="#5A3825" raycastTarget="false"/></Object>
    <Object name="Line" rect="pos=120,-36 size=-520,60 anchorMin=0,0.5 anchorMax=1,0.5"><Text text="" fontSize="32" color="#8A5A3C" raycastTarget="false"/></Object>
    <Object name="Tag" rect="pos=-30,-24 size=110,44 anchor=1,1 pivot=1,1"><Image color="#FFC24BFF" raycastTarget="false"/>
      <Object name="Label" rect="anchorMin=0,0 anchorMax=1,1"><Text text="" fontSize="24" color="#5A3825" raycastTarget="false"/></Object></Object>
  </Object>
  <Object name="Overlay" active="false" rect="anchorMin=0,0 anchorMax=1,1">
    <Image color="#120B07EB"/>
    <Object name="Card" rect="size=900,1240"><Image sprite="art/ui/panel"/>
      <Object name="Shine" tag="Decoration" rect="pos=0,240 size=760,760"><Image sprite="art/ui/shine" preserveAspect="true" raycastTarget="false"/></Object>
      <Object name="Logo" rect="pos=0,240 size=560,560"><Image sprite="art/ui/logo" preserveAspect="true" raycastTarget="false"/></Object>
      <Object name="Hero" rect="pos=275,-40 size=260,260"><Image sprite="art/props/cat" preserveAspect="true" raycastTarget="false"/></Object>
      <Object name="Title" rect="pos=-60,-170 size=640,110"><Text text="" fontSize="76" color="#5A3825" raycastTarget="false"/></Object>
      <Object name="Line" rect="pos=0,-290 size=760,120"><Text text="" fontSize="36" color="#8A5A3C" raycastTarget="false"/></Object>
      <Object name="Stars" rect="pos=0,-420 size=400,80"><Image sprite="art/ui/icon_star" preserveAspect="true" raycastTarget="false"/></Object>
    </Object>
    <Object name="Progress" rect="pos=0,0 size=0,14 anchorMin=0,0 anchorMax=1,0 pivot=0.5,0"><Image color="#FFFFFF26" raycastTarget="false"/>
      <Object name="Bar" rect="anchorMin=0,0 anchorMax=1,1"><Image color="#FFC24BFF" fillMethod="Horizontal" fillAmount="0" raycastTarget="false"/></Object></Object>
    <Object name="Countdown" rect="pos=-50,-70 size=300,96 anchor=1,1 pivot=1,1"><Image color="#00000099" raycastTarget="false"/>
      <Object name="Label" rect="anchorMin=0,0 anchorMax=1,1"><Text text="" fontSize="40" color="#FFFFFF" raycastTarget="false"/></Object></Object>
    <Object name="Skip" rect="pos=50,-70 size=96,96 anchor=0,1 pivot=0,1"><Image sprite="art/ui/icon_close"/><Button/></Object>
    <Object name="Close" active="false" rect="pos=0,190 size=640,170 anchor=0.5,0"><Image sprite="art/ui/button_green"/><Button/>
      <Object name="Label" rect="anchorMin=0,0 anchorMax=1,1"><Text text="" fontSize="52" color="#FFFFFF" raycastTarget="false"/></Object></Object>
  </Object>
</Object>)";

// What the house ads say, in each language the game speaks: one language on a screen, never
// both (the Chinese edition names the game by its Chinese name).
struct Words {
  // Both tables below fill these fields by position, so a new or moved field has to change in the
  // same place in kEnglish and kChinese, or texts land in the wrong parts without an error.
  const char* bannerTitle;
  const char* bannerLine;
  const char* get;
  const char* tag;
  const char* nativeTitle;
  const char* nativeLine;
  const char* cardTitle;
  const char* cardLine;
  // Sync looks for the three characters {0} and replaces them without checking that they were
  // found. Each language must keep the marker exactly once, because std::string::replace throws
  // when the search finds nothing.
  const char* countdown;  // {0}: whole seconds left
  const char* collect;    // a played video's close button
  const char* close;      // an interstitial's close button
};
constexpr Words kEnglish = {"Brimble · New puzzles every day",
                            "Tricky little puzzles, one idea each",
                            "GET",
                            "AD",
                            "Brimble",
                            "Think sideways. Tap, tilt, shake!",
                            "Brimble",
                            "Tap, drag, tilt and shake your way through tricky little puzzles.",
                            "Reward in {0}s",
                            "Collect reward",
                            "Close"};
constexpr Words kChinese = {"脑洞小谜题 · 每天都有新谜题",
                            "一关一个小机关，换个思路就能过",
                            "获取",
                            "广告",
                            "脑洞小谜题",
                            "换个思路：点一点、歪一歪、摇一摇！",
                            "脑洞小谜题",
                            "点一点、拖一拖、歪一歪、摇一摇，闯过一个个小机关。",
                            "{0} 秒后得奖励",
                            "领取奖励",
                            "关闭"};
// The language is read on each call, so Sync notices a change made while the canvas is already up.
// The result refers to a constant table and stays valid for the whole run.
const Words& Said() { return DesktopAdNetwork::Chinese() ? kChinese : kEnglish; }

// Set by Build and shared by every helper here. It is a handle rather than an owning pointer: once
// the scene drops the canvas it reads as none, and the next Build makes a new one.
Ref<SceneObject> root;
// Remembers that the layout could not be parsed, so that Sync does not parse it again and log the
// same error on every call. Reset clears it.
bool buildFailed = false;
// Build sets this back to -1, which equals neither language, so a fresh canvas gets its texts on
// the Sync that built it.
int wordsShown = -1;  // the language the fixed texts were last written in: 1 Chinese, 0 English

// Paths start below the [HouseAds] root, as in "Overlay/Card/Title". The result is null without a
// canvas or when nothing has that path, so each caller checks it before use.
SceneObject* Part(const char* path) {
  return root ? root->Find(path) : nullptr;
}

// Does nothing when the object or its Text is missing. A part renamed in the layout but not here
// would simply stay blank, with no message.
void SetText(const char* path, const std::string& text) {
  if (SceneObject* o = Part(path))
    if (auto* t = o->GetComponent<Text>()) t->SetText(text);
}

// The ad's own face. Its clicks go through the network's guard with the moment the touch began,
// which a Button does not pass on.
class AdFace : public Extends<AdFace, Component>, public IPointerClickHandler {
 public:
  // Passes on the moment the finger went down, not the moment of the click. A touch that began
  // before the overlay appeared can end on the card, and only the press time tells it apart from a
  // real tap on the ad.
  void OnPointerClick(const PointerEventData& e) override {
    DesktopAdNetwork::TouchAd(e.pressTime);
  }
};

// Adds a listener without removing earlier ones, so it must run once per canvas. Build makes sure
// of that by returning early while root is alive.
void OnClick(const char* path, void (*fn)()) {
  if (SceneObject* o = Part(path))
    if (auto* b = o->GetComponent<Button>()) b->onClick.AddListener(fn);
}

// Returns the canvas, building it on first need, or null when the layout cannot be used. The steps
// after parsing depend on their order: root has to be set before Part and OnClick can find
// anything.
SceneObject* Build() {
  if (root) return root.get();
  if (buildFailed) return nullptr;
  SceneFile::Roots roots;
  std::string error;
  if (!SceneFile::Parse(kLayout, "house-ads", roots, error) || roots.size() != 1) {
    buildFailed = true;  // the network still works; only its pictures are missing
    Log::Error("house-ads", "overlay layout: " + error);
    return nullptr;
  }
  // The scene takes ownership here. The canvas must also outlive scene loads, since an ad or
  // banner may still be showing when the game changes scene.
  SceneObject* o = Scene::Get().Adopt(std::move(roots[0]));
  Scene::Get().DontDestroyOnLoad(o);
  root = o;
  wordsShown = -1;
  // The click handler sits on the card and not on the full-screen dimmer, so a tap beside the card
  // counts as no ad click. The card's pictures and texts are not raycast targets, which lets taps
  // on them reach the card.
  if (SceneObject* card = Part("Overlay/Card")) card->AddComponent<AdFace>();
  OnClick("Overlay/Skip", DesktopAdNetwork::CloseAd);
  OnClick("Overlay/Close", DesktopAdNetwork::CloseAd);
  OnClick("Native", DesktopAdNetwork::ClickNativeAd);
  return o;
}

// Compares first, so a part that is already in the wanted state gets no SetActive call. Sync can
// therefore repeat its whole list of parts at little cost.
void Show(const char* path, bool on) {
  if (SceneObject* o = Part(path))
    if (o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void DesktopAdOverlay::Reset() {
  buildFailed = false;  // the canvas itself goes with the scene, and its handle reads as none
}

// Derives every part's look from the network's state each time and keeps no ad state of its own.
// The buttons change only the network, so a click shows in the picture at the next Sync.
void DesktopAdOverlay::Sync() {
  using Overlay = DesktopAdNetwork::Overlay;
  const Overlay showing = DesktopAdNetwork::Showing();
  const bool anything = showing != Overlay::None || DesktopAdNetwork::BannerShown() ||
                        DesktopAdNetwork::NativeShown();
  // With a canvas already built, Sync goes on even when nothing is showing, because the parts that
  // were visible still have to be hidden.
  if (!anything && !root) return;  // nothing to draw yet: no canvas either
  if (!Build()) return;
  const Words& w = Said();
  // The fixed texts are written only when the language differs from the one last written. The
  // countdown and the close button's label depend on the ad's state and are set at the end
  // instead.
  if (wordsShown != (DesktopAdNetwork::Chinese() ? 1 : 0)) {
    wordsShown = DesktopAdNetwork::Chinese() ? 1 : 0;
    SetText("Banner/Title", w.bannerTitle);
    SetText("Banner/Line", w.bannerLine);
    SetText("Banner/Get/Label", w.get);
    SetText("Banner/Tag/Label", w.tag);
    SetText("Native/Title", w.nativeTitle);
    SetText("Native/Line", w.nativeLine);
    SetText("Native/Tag/Label", w.tag);
    SetText("Overlay/Card/Title", w.cardTitle);
    SetText("Overlay/Card/Line", w.cardLine);
  }

  Show("Banner", DesktopAdNetwork::BannerShown());
  if (SceneObject* b = Part("Banner"))
    if (auto* r = b->GetComponent<UiRect>()) {
      const bool top = DesktopAdNetwork::BannerPosition() == 1;
      // Both anchors get the same height, 1 for the top edge and 0 for the bottom, while their x
      // values 0 and 1 stretch the strip across the screen. The pivot moves to the same edge, so
      // position 0,0 puts the strip flush against it and inside the screen.
      r->SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
      r->SetPivot({0.5f, top ? 1.f : 0.f});
      r->SetAnchoredPosition({0, 0});
    }

  Show("Native", DesktopAdNetwork::NativeShown());
  if (SceneObject* n = Part("Native"))
    if (auto* r = n->GetComponent<UiRect>()) {
      const bool top = DesktopAdNetwork::NativePosition() == 1;
      const float spacing = DesktopAdNetwork::NativeSpacing();
      r->SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
      r->SetPivot({0.5f, top ? 1.f : 0.f});
      // Positive y points up, so the gap changes sign with the edge. A spacing of 40 gives -40 at
      // the top and 40 at the bottom, and both move the card inwards.
      r->SetAnchoredPosition({0, top ? -spacing : spacing});
    }

  Show("Overlay", showing != Overlay::None);
  // The parts of a hidden overlay are left as they were. They are all set again below on the first
  // Sync that shows the next ad.
  if (showing == Overlay::None) return;
  const bool video = showing == Overlay::Video;
  const bool finished = DesktopAdNetwork::VideoFinished();
  Show("Overlay/Countdown", video && !finished);
  Show("Overlay/Progress", video);
  if (SceneObject* bar = Part("Overlay/Progress/Bar"))
    if (auto* i = bar->GetComponent<Image>()) {
      const float length = DesktopAdNetwork::VideoSeconds();
      // With a 5 s video, 2 s played gives 0.4. A length of zero counts as full, which avoids
      // dividing by zero, and min keeps an overshooting last frame at 1.
      i->SetFillAmount(length > 0 ? std::min(1.f, DesktopAdNetwork::VideoElapsed() / length) : 1.f);
    }
  // An unfinished video offers only the small skip button, and a finished one only the large
  // button that collects the reward. An interstitial has the large button from the start.
  Show("Overlay/Skip", !finished);
  Show("Overlay/Close", !video || finished);
  if (video && !finished) {
    // Rounded up, so the number falls only when a whole second has passed: 5 s minus 3.2 s leaves
    // 1.8 and shows 2. The floor of 1 keeps "0" off the screen in the last moment before the video
    // counts as finished.
    const int left = static_cast<int>(
        std::ceil(DesktopAdNetwork::VideoSeconds() - DesktopAdNetwork::VideoElapsed()));
    std::string label = w.countdown;
    label.replace(label.find("{0}"), 3, std::to_string(left < 1 ? 1 : left));
    SetText("Overlay/Countdown/Label", label);
  }
  SetText("Overlay/Close/Label", video ? w.collect : w.close);
}

}  // namespace brimble
