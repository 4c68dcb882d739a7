// Graphic: the base of everything a canvas draws (Image, Text). Carries the tint colour and
// whether the element takes pointer hits.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class UiRect;
class UiDrawContext;

class Graphic : public Extends<Graphic, Component> {
 public:
  Color color;                // tint, alpha included
  bool raycastTarget = true;  // false: pointer hits pass through to what lies below

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // The UiRect on the same object (added on creation when missing).
  UiRect* Rect() const;
  // The colour drawn this frame: the tint times the look of a button on the same object
  // (pressed or not interactable).
  Color DrawColor() const;

  // Emits this graphic's geometry; called by the renderer in draw order.
  virtual void Populate(UiDrawContext& ctx) = 0;

  void Awake() override;
};

}  // namespace brimble
