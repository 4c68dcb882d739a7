// RateBoxUI: the rating box: a title, a message, five stars and the rate, later and opt-out
// buttons. Its scene bindings call Stars, Rate, Later and OptOut; its animations call Show and,
// when hiding ends, Die.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class Animator;
class Button;
class Image;
class SceneObject;
class Text;
class UiRect;

class RateBoxUI : public Extends<RateBoxUI, Component> {
 public:
  Ref<UiRect> rectTrans;       // the box's own rectangle
  Ref<Animator> showAnimator;  // triggers "Show" and "Hide"
  Ref<Text> titleText, messageText;
  Ref<SceneObject> optOutButton;
  Ref<Text> optOutText;
  Ref<SceneObject> laterButton;
  Ref<Text> laterText;
  Ref<Button> rateButton;
  Ref<Text> rateText;
  std::vector<Ref<Image>> stars;  // in order, one to five
  Color emptyColor{0.75f, 0.75f, 0.75f, 1};
  Color filledColor{1, 0.8f, 0.2f, 1};
  int rating = 0;  // the stars chosen

  // Fills the captions, locks the rate button until a star is chosen, hides the later and
  // opt-out buttons whose caption is empty, and stretches the box over its parent.
  RateBoxUI* SetUIText(const std::string& title, const std::string& message,
                       const std::string& optOut, const std::string& later,
                       const std::string& rate);
  void Stars(int _rating);  // 0..number of stars
  void Rate();              // "Hide", then the manager's Rate(rating)
  void Later();             // "Hide"
  void OptOut();            // "Hide"
  void Show();              // "Show"
  void Die();               // destroys the box
};

}  // namespace brimble
