// Canvas scaling and draw groups.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
// Converts the device's pixel size to UI units, fits root canvases to it and decides which canvas
// an object's graphics draw under. The scaling is worked out from Device on each call, so no
// cached size can go stale. OnEnable, OnDisable and the destructor keep the shared list that Live
// hands out.
const TypeRegistration<Canvas> reg("Canvas", [](auto& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder).Field("overrideSorting", &Canvas::overrideSorting);
});
}  // namespace

// The device's screen is the one size everything agrees on (ZepKit reads it too).
Vec2 Canvas::ScreenSize() {
  return {float(Device::ScreenWidth()), float(Device::ScreenHeight())};
}

void Canvas::SetScreenSize(int widthPx, int heightPx) {
  Device::SetScreenSize(widthPx, heightPx);
}

float Canvas::ScaleFactor() {
  const Vec2 s = ScreenSize();
  // On a 1080 x 2400 screen the ratios are 1 and 1.25; the smaller wins, so CanvasSize gives 1080
  // x 2400 units.
  return std::min(s.x / kReferenceSize.x, s.y / kReferenceSize.y);
}

Vec2 Canvas::CanvasSize() {
  return ScreenSize() / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
  const SceneObject* o = Object();
  for (const SceneObject* p = o ? o->Parent() : nullptr; p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

// The search starts at the object itself. A nested canvas without overrideSorting is passed over,
// and the result is null when no canvas is found.
Canvas* Canvas::GroupOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (Canvas* c = p->GetComponent<Canvas>())
      if (c->overrideSorting || c->IsRootCanvas()) return c;
  return nullptr;
}

void Canvas::FitToScreen() {
  if (!IsRootCanvas()) return;
  UiRect* r = Object()->GetComponent<UiRect>();
  if (!r) return;
  const Vec2 s = CanvasSize();
  if (r->size == s && r->anchorMin == r->anchorMax && r->AnchoredPosition() == Vec2{}) return;
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetSizeDelta(s);
  r->SetAnchoredPosition({0, 0});
}

void Canvas::Awake() {
  if (!Object()->GetComponent<UiRect>()) Object()->AddComponent<UiRect>();
  FitToScreen();
}

namespace {
// Never destroyed: canvases may be freed during static destruction, after this list.
std::vector<Canvas*>& LiveList() {
  static auto* list = new std::vector<Canvas*>;
  return *list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::Live() {
  return LiveList();
}
void Canvas::OnEnable() {
  LiveList().push_back(this);
}
void Canvas::OnDisable() {
  std::erase(LiveList(), this);
}
Canvas::~Canvas() {
  // Covers a canvas destroyed while still listed; erasing an absent pointer does nothing.
  std::erase(LiveList(), this);
}

}  // namespace brimble
