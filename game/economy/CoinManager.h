// CoinManager: the one currency (shown to the player as keys). The balance is loaded on its first
// read, persisted under "coin" on every change and announced to the UpdateCoin listeners.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "game/framework/GoController.h"

namespace brimble {

class CoinManager : public Extends<CoinManager, GoController> {
 public:
  using CoinListener = std::function<void(int)>;
  // A listener with the owner that binds and later clears it (a HUD label passes `this`).
  struct Listener {
    const void* owner;
    CoinListener action;
  };

  static inline int _coin = 0;                     // the balance in memory
  static inline bool firstget = true;              // not yet loaded from the settings store
  static inline std::vector<Listener> UpdateCoin;  // told the shown balance on every write
  // Keys already credited and stored but still flying to the counter (CoinPool): the counters
  // show them only as they land, so a reward is never lost to the game being closed mid-flight.
  static inline int arriving = 0;

  // The balance. The first read loads "coin" (default 0) through the setter, so it is written
  // back and announced once.
  static int coin();
  // Sets the balance (not clamped: any int), stores it under "coin" at once and announces the
  // shown balance.
  static void coin(int value);
  // What the counters show: the balance less the keys still arriving, never below none.
  static int shown();
  // AddCoin(value) at once, but shown only as Arrive() hands the keys over.
  static void AddArriving(int value);
  // Shows `value` more of the arriving keys (at most all of them) and announces it, also for 0.
  static void Arrive(int value);
  // coin = coin + value; a negative value spends, and 0 still stores and announces. A sum past
  // the int range stops at its edge rather than wrapping.
  static void AddCoin(int value);
  // Calls `action` at once with the shown balance, then on every change until ClearBind(owner).
  static void BindEvent(const void* owner, CoinListener action);
  // Removes every listener bound by `owner`; an owner with none changes nothing.
  static void ClearBind(const void* owner);

 private:
  static void Announce();  // tells every listener the shown balance
};

}  // namespace brimble
