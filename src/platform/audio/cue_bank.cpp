/*
 * Makes each named cue once and shares it through a map from name to shared future. prepare()
 * fills the map with worker tasks; get() takes an entry, or adds one and makes the cue itself
 * after releasing the mutex.
 */
#include "platform/audio/cue_bank.h"
#include "platform/host/host.h"

namespace gt {
namespace {
std::shared_ptr<const CueClip> make(std::string name) {
  return std::make_shared<const CueClip>(synthesize_cue(name));
}
}  // namespace

CueBank& CueBank::main() {
  static CueBank bank;
  return bank;
}

void CueBank::prepare(std::span<const std::string_view> names) {
  std::lock_guard lock(mutex_);
  for (std::string_view name : names) {
    std::string key(name);
    if (cues_.contains(key)) continue;
    // The task holds its own copy of key, so moving key into the map below does not disturb it.
    Made made = host::run_async([key] { return make(key); }).share();
    cues_.emplace(std::move(key), std::move(made));
  }
}

std::shared_ptr<const CueClip> CueBank::get(std::string_view name) {
  Made made;
  std::promise<std::shared_ptr<const CueClip>> mine;
  bool make_here = false;
  {
    std::lock_guard lock(mutex_);
    std::string key(name);
    if (auto it = cues_.find(key); it != cues_.end()) {
      made = it->second;
    } else {
      // Entered in the map before the cue exists, so a second caller waits for this one instead of
      // synthesising it again.
      made = mine.get_future().share();
      cues_.emplace(std::move(key), made);
      make_here = true;
    }
  }
  // Outside the lock: others asking for this cue wait on its future, the rest go on.
  if (make_here) mine.set_value(make(std::string(name)));
  return made.get();
}

}  // namespace gt
