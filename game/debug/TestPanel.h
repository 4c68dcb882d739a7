// TestPanel: the tester's panel, shown with the debug overlay of a --debug run: frames per second
// and the last frame's times, the device model, the screen size and the language, the key balance,
// and a button that flies one key from itself to the counter through the real fly-in. Hidden, it
// is an inactive object: not drawn, not hit by taps and never updated. A player's run never shows
// it, and its button stores no key there.
#pragma once
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Button;
class Text;

class TestPanel : public Extends<TestPanel, UIPanel> {
 public:
  Ref<Text> statsText;    // child "Stats": the numbers, refreshed a few times a second
  Ref<Button> flyBtn;     // child "FlyBtn": one key flies to the counter
  float refresh = 0.25f;  // editor: seconds between refreshes of the numbers
  float timer = 0;

  void Awake() override;
  void LShow() override;  // shows the numbers at once
  void Update() override;
  void OnFlyBtnClick();  // one key from the button to the counter, credited on arrival
  void UpdateStats();    // writes the numbers now

  // The overlay's text for these facts (one line of timings, one of the device).
  static std::string StatsText(float fps, float workMs, float frameMs, const std::string& model,
                               int width, int height, const std::string& language);
};

}  // namespace brimble
