// EventSystem: raycasts and pointer routing, run in the Input phase of every frame.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace brimble {

namespace {

struct PointerState {
  PointerEventData data;
  bool down = false;
};
std::map<int, PointerState>& Pointers() {
  static std::map<int, PointerState> p;
  return p;
}

bool HitTest(const UiDrawItem& it, Vec2 p) {
  const Graphic* g = it.graphic;
  if (!g->raycastTarget || !g->IsActiveAndEnabled() || g->Object()->IsDestroying()) return false;
  if (it.clipped && !it.clip.Contains(p)) return false;
  const UiRect* r = g->Rect();
  if (!r || !it.toScreen.Invertible()) return false;
  return r->Rect().Contains(it.toScreen.Inverse().Apply(p));
}

Graphic* Topmost(const std::vector<UiDrawItem>& items, Vec2 p) {
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (HitTest(*it, p)) return it->graphic;
  return nullptr;
}

// The enabled components of `o` that implement I, taken before any of them runs.
template <class I>
std::vector<Ref<Component>> HandlersOn(const SceneObject& o) {
  std::vector<Ref<Component>> out;
  for (const auto& c : o.Components())
    if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

// The nearest object from `o` up the parent chain with a handler of I.
template <class I>
SceneObject* FindHandler(SceneObject* o) {
  for (; o; o = o->Parent())
    if (!HandlersOn<I>(*o).empty()) return o;
  return nullptr;
}

template <class I, class F>
bool Execute(SceneObject* o, F&& call) {
  if (!o) return false;
  auto handlers = HandlersOn<I>(*o);
  for (auto& h : handlers)
    if (Component* c = h.get(); c && c->IsActiveAndEnabled())
      if (auto* i = dynamic_cast<I*>(c)) call(*i);
  return !handlers.empty();
}

template <class I, class F>
SceneObject* ExecuteHierarchy(SceneObject* o, F&& call) {
  SceneObject* target = FindHandler<I>(o);
  Execute<I>(target, call);
  return target;
}

void Release(PointerState& st, SceneObject* over) {
  PointerEventData& d = st.data;
  SceneObject* press = d.pointerPress.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  if (press && d.eligibleForClick && FindHandler<IPointerClickHandler>(over) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging)
    Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  st = PointerState{};
}

}  // namespace

UiRectArea EventSystem::ScreenRectOf(const SceneObject& o) {
  const UiRect* r = o.GetComponent<UiRect>();
  if (!r) return {};
  LayoutUi();
  return ScreenBounds(LocalUiToScreen(o), r->Rect());
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 p) {
  std::vector<UiDrawItem> items;
  CollectUi(items);
  std::vector<Graphic*> out;
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (HitTest(*it, p)) out.push_back(it->graphic);
  return out;
}

SceneObject* EventSystem::RaycastTop(Vec2 p) {
  std::vector<UiDrawItem> items;
  CollectUi(items);
  Graphic* g = Topmost(items, p);
  return g ? g->Object() : nullptr;
}

bool EventSystem::IsPointerOverUi(int fingerId) {
  for (int i = 0; i < Input::TouchCount(); ++i)
    if (Touch t = Input::GetTouch(i); t.fingerId == fingerId)
      return RaycastTop(t.position) != nullptr;
  return fingerId == 0 && RaycastTop(Input::MousePosition()) != nullptr;
}

void EventSystem::Reset() {
  Pointers().clear();
}

void EventSystem::Process() {
  auto& pointers = Pointers();
  const int n = Input::TouchCount();
  const float wheel = Input::WheelDelta();
  if (n == 0 && pointers.empty() && wheel == 0) return;  // nothing to route: skip the raycast

  static std::vector<UiDrawItem> items;
  CollectUi(items);
  auto over = [&](Vec2 p) {
    Graphic* g = Topmost(items, p);
    return g ? g->Object() : nullptr;
  };

  std::vector<int> seen;
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    seen.push_back(t.fingerId);
    PointerState& st = pointers[t.fingerId];
    PointerEventData& d = st.data;
    d.pointerId = t.fingerId;
    d.position = t.position;
    d.delta = t.deltaPosition;
    SceneObject* hit = over(t.position);
    d.pointerCurrent = hit;

    if (t.phase == Touch::Phase::Began && !st.down) {
      st.down = true;
      d.pressPosition = t.position;
      d.pressTime = float(Time::unscaledTime);
      d.eligibleForClick = true;
      d.dragging = false;
      SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(
          hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
      if (!press) press = FindHandler<IPointerClickHandler>(hit);
      d.pointerPress = press;
      d.pointerDrag = FindHandler<IDragHandler>(hit);
    }
    if (!st.down) continue;

    // Drags: begin once the finger has moved far enough, then follow every move.
    if (SceneObject* drag = d.pointerDrag.get()) {
      if (!d.dragging && (t.position - d.pressPosition).Length() >= kDragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag taken by something else (a list scrolling under a button) ends the press.
        if (SceneObject* press = d.pointerPress.get(); press && press != drag) {
          Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
          d.pointerPress.Reset();
        }
        d.eligibleForClick = false;
        // The first drag step covers the whole way from the press, so what is dragged stays
        // under the finger rather than lagging by the threshold.
        d.delta = t.position - d.pressPosition;
      }
      if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
    if (t.phase == Touch::Phase::Ended) Release(st, hit);
  }
  // A finger that vanished without its release (input reset, focus lost) is released in place,
  // with no click.
  for (auto it = pointers.begin(); it != pointers.end();) {
    if (std::find(seen.begin(), seen.end(), it->first) == seen.end() || !it->second.down) {
      if (it->second.down) {
        it->second.data.eligibleForClick = false;
        Release(it->second, nullptr);
      }
      it = pointers.erase(it);
    } else {
      ++it;
    }
  }

  if (wheel != 0) {
    PointerEventData d;
    d.position = Input::WheelPosition();
    d.scrollDelta = {0, wheel};
    SceneObject* hit = over(d.position);
    d.pointerCurrent = hit;
    ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
  }
}

}  // namespace brimble
