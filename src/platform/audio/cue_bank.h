#pragma once
// The synthesised cues, made once per process and shared: prepare() starts them on worker
// threads as early as the app likes (the music takes tens of milliseconds), and get() hands
// each out, waiting only for a cue still being made. Thread-safe.

#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/cue_synth.h"

namespace gt {

class CueBank {
 public:
  static CueBank& main();

  /// Starts synthesising each cue of `names` that is not made or being made, one worker per
  /// cue.
  void prepare(std::span<const std::string_view> names);
  /// The cue of `name` (see synthesize_cue()): made now on this thread if nobody started it,
  /// else the one made or being made. Valid for the process; read-only.
  std::shared_ptr<const CueClip> get(std::string_view name);

 private:
  using Made = std::shared_future<std::shared_ptr<const CueClip>>;
  std::mutex mutex_;
  std::unordered_map<std::string, Made> cues_;
};

}  // namespace gt
