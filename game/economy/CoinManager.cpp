// The coin balance: lazy load, write-through persistence and change listeners.
#include "game/economy/CoinManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "game/framework/StoredNumber.h"

namespace brimble {

namespace {
constexpr const char* kKey = "coin";
const TypeRegistration<CoinManager> reg("CoinManager", [](auto&) {});
}  // namespace

int CoinManager::coin() {
  if (firstget) {
    // Cleared first: the setter's listeners may read the balance again.
    firstget = false;
    // A balance below nothing is no balance a player can earn: tampered, it is taken as none. One
    // of another kind is read as the number it holds, and written back as an int below.
    coin(StoredInt("CoinManager", kKey, 0, 0, INT_MAX));
  }
  return _coin;
}

void CoinManager::coin(int value) {
  _coin = value;
  SettingsStore::Get().SetInt(kKey, value);
  Announce();
}

int CoinManager::shown() {
  return std::max(0, coin() - arriving);
}

void CoinManager::AddArriving(int value) {
  // Raised first, so the credit below shows nothing yet.
  if (value > 0 && __builtin_add_overflow(arriving, value, &arriving)) arriving = INT_MAX;
  AddCoin(value);
}

void CoinManager::Arrive(int value) {
  arriving -= std::clamp(value, 0, arriving);
  Announce();
}

void CoinManager::Announce() {
  if (UpdateCoin.empty()) return;
  const int now = shown();
  auto listeners = UpdateCoin;  // a listener may bind or clear others
  for (auto& l : listeners)
    if (l.action) l.action(now);
}

void CoinManager::AddCoin(int value) {
  // Saturates instead of wrapping: a god-mode balance near the top must never turn negative.
  int sum;
  if (__builtin_add_overflow(coin(), value, &sum)) sum = value > 0 ? INT_MAX : INT_MIN;
  coin(sum);
}

void CoinManager::BindEvent(const void* owner, CoinListener action) {
  const int now = shown();
  if (action) action(now);
  UpdateCoin.push_back({owner, std::move(action)});
}

void CoinManager::ClearBind(const void* owner) {
  std::erase_if(UpdateCoin, [owner](const Listener& l) { return l.owner == owner; });
}

}  // namespace brimble
