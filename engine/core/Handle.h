// Generation-checked references to scene objects and components. A Ref reads as none once its
// target is destroyed, so nothing outside the owning tree ever holds a pointer that can dangle.
#pragma once
#include <cassert>
#include <cstdint>

namespace brimble {

// Base of everything a Ref can point at. Registers itself in a slot table on construction and
// retires its slot (bumping the generation) on destruction.
class Entity {
 public:
  Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity();
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return gen_; }

 private:
  uint32_t slot_;
  uint32_t gen_;
};

namespace detail {
Entity* ResolveEntity(uint32_t slot, uint32_t gen);  // null when the slot was retired
uint32_t LiveEntityCount();                          // for tests and leak checks
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) {  // NOLINT: implicit from a pointer is the point of a handle
    if (p) {
      slot_ = p->Slot();
      gen_ = p->Generation();
    }
  }
  T* get() const { return gen_ ? static_cast<T*>(detail::ResolveEntity(slot_, gen_)) : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref: target was destroyed or never set");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  bool IsSet() const { return gen_ != 0; }  // set at some point, alive or not
  void Reset() { slot_ = gen_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace brimble
