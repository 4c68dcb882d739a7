// UIPanel: base of every screen and pop-up below "[UI]". Show/Hide activate and deactivate the
// panel's object through the LShow/LHide hooks that panels extend with their animations; the
// UITo* operations scale or tint all of the panel's images and texts at once.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/LBehaviour.h"

namespace brimble {

class Image;
class Text;
class UiRect;

class UIPanel : public Extends<UIPanel, LBehaviour> {
 public:
  std::vector<Ref<Image>> imagelist;  // every image in the subtree (also inactive), tree order
  std::vector<Ref<Text>> textlist;    // every text label in the subtree (also inactive), tree order
  Ref<UiRect> rect;                   // the panel's own rectangle, taken by Adapt

  bool ShowIng() const { return showIng_; }  // true after Show, false after Hide
  void SetShowing(bool state) { showIng_ = state; }

  // Creation step: collects imagelist and textlist, then Adapt(). Panels that override it call
  // the base step first. It runs when the panel's object is first active: at load for panels
  // that start visible, at the first Show for those that start hidden.
  void Awake() override;
  void Init() override;

  void Show();           // ShowIng = true, then LShow()
  void Hide();           // ShowIng = false, then LHide()
  virtual void LShow();  // activates the panel's object; overrides add entrance work
  virtual void LHide();  // deactivates the panel's object
  virtual void Adapt();  // takes the panel's own UiRect into rect

  // `except` names objects to skip (whole name, case-sensitive); empty skips nothing.
  void UIToScale(Vec3 scale, const std::string& except = "");
  void UIToColor(Color color, const std::string& except = "");
  // Tweens on unscaled time with the default easing, over `timer` seconds; `complete` runs
  // through the one-slot delay of this object `timer` seconds of game time later (never for
  // timer <= 0, and a later delay on this object replaces it). UIToColorTween's filter applies
  // to images only.
  void UIToScaleTween(Vec3 scale, float timer, const std::string& except = "",
                      std::function<void()> complete = nullptr);
  void UIToColorTween(Color color, float timer, const std::string& except = "",
                      std::function<void()> complete = nullptr);

 private:
  bool showIng_ = false;
};

}  // namespace brimble
