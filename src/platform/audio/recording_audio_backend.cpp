/*
 * Simulates playback against unscaled time without producing sound. Each play with a clip updates
 * three lists: records_ logs the call, voices_ holds at most one entry per source for
 * is_playing(), and starts_ queues the cue name until take_cues() hands it out once due. stop() is
 * logged too, and removes the voice and the starts not yet due.
 */
#include "platform/audio/recording_audio_backend.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

namespace gt {
namespace {
// Frame times add up in floating point; a cue due within this margin counts as due.
constexpr double kEpsilon = 1e-6;
}  // namespace

RecordingAudioBackend::RecordingAudioBackend() {
  records_.reserve(kMaxKept);
  starts_.reserve(kMaxKept);
  voices_.reserve(64);
}

RecordingAudioBackend::Voice* RecordingAudioBackend::voice_of(const AudioSource& source) {
  for (Voice& v : voices_)
    if (v.source == source.id()) return &v;
  return nullptr;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::voice_of(
    const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (v.source == source.id()) return &v;
  return nullptr;
}

// Only starts still in the future go: with now at 2.0, one at 2.5 is removed, while one at 2.0 has
// begun and stays for take_cues().
void RecordingAudioBackend::cancel_pending(const AudioSource& source, double now) {
  std::erase_if(starts_, [&](const Start& s) {
    return s.source == source.id() && s.at > now + kEpsilon;
  });
}

void RecordingAudioBackend::play(const AudioSource& source, float delay_seconds) {
  const AudioClip* clip = source.clip().get();
  if (!clip) return;
  double now = Time::unscaled_time();
  Record r;
  r.kind = Record::Kind::kPlay;
  r.cue = source.cue_name();
  r.time = now;
  r.delay = delay_seconds;
  r.length = clip->length;
  r.volume = source.volume();
  r.loop = source.loop();
  keep_bounded(records_);
  records_.push_back(r);

  // A source sounds one clip at a time: a new play replaces the old one.
  cancel_pending(source, now);
  Voice* v = voice_of(source);
  if (!v) {
    // Drop the voices of sources that no longer exist before adding one.
    std::erase_if(voices_, [](const Voice& x) { return !Behaviour::resolve(x.source); });
    voices_.push_back({source.id()});
    // The pointer is taken after push_back, which may reallocate voices_.
    v = &voices_.back();
  }
  v->start = now + delay_seconds;
  v->length = clip->length;
  v->loop = source.loop();
  keep_bounded(starts_);
  starts_.push_back({source.id(), r.cue, v->start});
}

void RecordingAudioBackend::stop(const AudioSource& source) {
  double now = Time::unscaled_time();
  Record r;
  r.kind = Record::Kind::kStop;
  r.cue = source.cue_name();
  r.time = now;
  keep_bounded(records_);
  records_.push_back(r);
  cancel_pending(source, now);
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source.id(); });
}

bool RecordingAudioBackend::is_playing(const AudioSource& source) const {
  const Voice* v = voice_of(source);
  if (!v) return false;
  if (v->loop) return true;
  // The delay counts as playing: played at 10 s with delay 0.5 and length 2, the source reports
  // true until 12.5.
  return Time::unscaled_time() + kEpsilon < v->start + v->length;
}

void RecordingAudioBackend::set_volume(const AudioSource&, float) {
  // Volume is kept with each play; nothing sounds, so nothing else changes.
}

std::vector<std::string> RecordingAudioBackend::take_cues() {
  double now = Time::unscaled_time();
  // Starts are appended in call order, which delays can put out of time order. Sorting lets
  // find_if split due from waiting, and stability keeps call order for equal times.
  std::stable_sort(starts_.begin(), starts_.end(),
                   [](const Start& a, const Start& b) { return a.at < b.at; });
  std::vector<std::string> out;
  auto due_end = std::find_if(starts_.begin(), starts_.end(),
                              [now](const Start& s) { return s.at > now + kEpsilon; });
  for (auto it = starts_.begin(); it != due_end; ++it) out.push_back(std::move(it->cue));
  starts_.erase(starts_.begin(), due_end);
  return out;
}

void RecordingAudioBackend::clear() {
  records_.clear();
  voices_.clear();
  starts_.clear();
}

}  // namespace gt
