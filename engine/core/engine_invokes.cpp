// Engine: scheduled member calls of behaviours (invoke, invokeRepeating), run at step 6.
#include "engine/core/engine.h"

#include <algorithm>

namespace engine {

// A negative delay counts as zero. At time 10, a delay of 2 and a period of 0.5 make the call due
// at 12, then 12.5; a period of zero or less means a single call.
void Engine::scheduleInvoke(Behaviour& owner, std::string key, std::function<void()> call, float delay,
                            float period) {
  invokes_.push_back(Invoke{nextInvokeId_++, owner.handle(), std::move(key), std::move(call),
                            time_.time + std::max(0.0f, delay), period});
}

// Only marks the entries, because an invoked call may cancel while runInvokes is walking the
// vector. An empty key matches every call of the owner.
void Engine::cancelInvoke(Behaviour& owner, std::string_view key) {
  for (auto& inv : invokes_)
    if (inv.owner == owner.handle() && (key.empty() || inv.key == key)) inv.cancelled = true;
}

bool Engine::isInvoking(const Behaviour& owner, std::string_view key) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.owner == owner.handle() && (key.empty() || inv.key == key)) return true;
  return false;
}

// The count is taken up front, so calls scheduled by other calls wait for the next pass even with
// no delay.
void Engine::runInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > time_.time) continue;
    auto* owner = static_cast<Behaviour*>(Object::resolve(invokes_[i].owner));
    if (!owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    // The call may schedule more calls (and so move this vector): take what it needs first.
    std::function<void()> call = invokes_[i].call;
    // Settled before the call runs, so a cancelInvoke from inside it holds. The next time builds
    // on the last due time and not on the current one, which avoids drift: due at 1.0 with period
    // 0.5 and run at 1.2, it is next due at 1.5.
    if (invokes_[i].period > 0.0f)
      invokes_[i].due += invokes_[i].period;
    else
      invokes_[i].cancelled = true;
    guarded(owner, "an invoked call", call);
  }
  std::erase_if(invokes_, [](const Invoke& inv) { return inv.cancelled; });
}

}  // namespace engine
