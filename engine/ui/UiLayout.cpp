// Layout pass and draw order.
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {

UiRectArea Intersect(const UiRectArea& a, const UiRectArea& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width),
              y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct Clip {
  bool on = false;
  UiRectArea area;
};

Clip WithMask(Clip c, const SceneObject& o) {
  const RectMask* m = o.GetComponent<RectMask>();
  const UiRect* r = o.GetComponent<UiRect>();
  if (!m || !m->Enabled() || !r) return c;
  const UiRectArea b = ScreenBounds(LocalUiToScreen(o), r->Rect());
  c.area = c.on ? Intersect(c.area, b) : b;
  c.on = true;
  return c;
}

float RasterScaleOf(const SceneObject& o) {
  const Vec3 s = o.LossyScale();
  const float k = std::max(std::fabs(s.x), std::fabs(s.y));
  return k <= 1.01f ? 1.f : k <= 2.01f ? 2.f : 4.f;
}

void Visit(SceneObject& o, Canvas* group, Clip clip, std::vector<UiDrawItem>* out) {
  if (!o.ActiveInTree() || o.IsDestroying()) return;
  if (Canvas* c = o.GetComponent<Canvas>(); c && c != group && c->Enabled() && c->overrideSorting)
    return;  // its own draw group, collected separately
  if (UiRect* r = o.GetComponent<UiRect>()) r->Sync();
  if (out) {
    bool placed = false;
    UiAffine m;
    for (const auto& comp : o.Components()) {
      // Every component of every object, every frame: a registry comparison, not a
      // dynamic_cast whose misses compare type names as strings.
      auto* g = ComponentAs<Graphic>(comp.get());
      if (!g || !g->Enabled()) continue;
      if (!placed) {
        m = LocalUiToScreen(o);
        placed = true;
      }
      out->push_back({g, group, m, clip.on, clip.area, RasterScaleOf(o)});
    }
  }
  const Clip inner = out ? WithMask(clip, o) : clip;
  for (const auto& ch : o.Children()) Visit(*ch, group, inner, out);
}

// Sibling indices from the top of the scene down to the object: compares in tree order.
std::vector<int> TreeKey(const SceneObject& o) {
  std::vector<int> key;
  for (const SceneObject* p = &o; p; p = p->Parent()) key.push_back(p->SiblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

void CollectGroups(std::vector<Canvas*>& groups) {
  // The few live canvases, not a walk of the whole scene: this runs every frame.
  std::vector<std::pair<Canvas*, std::vector<int>>> found;
  for (Canvas* c : Canvas::Live())
    if (c->IsActiveAndEnabled() && (c->overrideSorting || c->IsRootCanvas()))
      found.emplace_back(c, TreeKey(*c->Object()));
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first->sortingOrder != b.first->sortingOrder)
      return a.first->sortingOrder < b.first->sortingOrder;
    return a.second < b.second;  // ties in tree order
  });
  for (auto& f : found) groups.push_back(f.first);
}

long long gPasses = 0;

void Run(std::vector<UiDrawItem>* out) {
  ++gPasses;
  std::vector<Canvas*> groups;
  CollectGroups(groups);
  for (Canvas* c : groups) c->FitToScreen();
  for (Canvas* c : groups) {
    Clip clip;
    if (out) {
      // A canvas sorting on its own inside a scroll view is still clipped by the views above it.
      std::vector<const SceneObject*> chain;
      for (const SceneObject* p = c->Object()->Parent(); p; p = p->Parent()) chain.push_back(p);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) clip = WithMask(clip, **it);
    }
    Visit(*c->Object(), c, clip, out);
  }
}

std::vector<UiDrawItem>& FrameItems() {
  static std::vector<UiDrawItem> items;
  return items;
}

}  // namespace

void CollectUi(std::vector<UiDrawItem>& out) {
  out.clear();
  Run(&out);
}

void LayoutUi() {
  Run(nullptr);
}

void CollectFrameUi() {
  CollectUi(FrameItems());
}

const std::vector<UiDrawItem>& FrameUi() {
  return FrameItems();
}

void ClearFrameUi() {
  FrameItems().clear();
}

long long UiLayoutPasses() {
  return gPasses;
}

}  // namespace brimble
