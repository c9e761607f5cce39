/*
 * Plays clips through SDL_mixer, one channel per source. play() first stops whatever the source
 * has sounding or waiting, then either starts a channel at once or queues the source's id with a
 * due time; update() starts queued entries once they are due. owner_ maps each channel to the
 * source that last started on it, and stop(), is_playing() and set_volume() search it. Chunks are
 * built on a clip's first start and kept until the destructor.
 */
#include "platform/audio/mixer_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace gt {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<MixerAudioBackend> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("cannot start SDL audio");
  // The mixer runs in the clips' own format (mono 16-bit at their rate), so a chunk plays the
  // clip's samples where they are; SDL converts the mixed stream for the device.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("cannot open an audio device");
  }
  std::unique_ptr<MixerAudioBackend> m(new MixerAudioBackend());
  // The spec read back here decides, in plays_clips_in_place(), whether chunk_for() has to convert
  // clips.
  Mix_QuerySpec(&m->frequency_, &m->format_, &m->device_channels_);
  Mix_AllocateChannels(kChannels);
  m->owner_.assign(kChannels, Behaviour::Id{});
  m->pending_.reserve(kChannels);
  log_info("audio: {} Hz, {} channels on {}", m->frequency_, m->device_channels_,
           SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return m;
}

// Channels are halted before the chunks go, since a playing channel reads chunk memory.
// Mix_QuickLoad_RAW chunks do not own their samples, so Mix_FreeChunk leaves those to the clip or
// to `bytes`, which samples_.clear() then lets go.
MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [clip, sample] : samples_) Mix_FreeChunk(sample.chunk);
  samples_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk_for(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->samples.empty()) return nullptr;
  if (auto it = samples_.find(clip.get()); it != samples_.end()) return it->second.chunk;
  Sample s;
  s.clip = clip;
  // The mixer only reads a chunk's samples: in the clip's own format it plays them in place.
  auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
  Uint32 length = static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t));
  if (!plays_clips_in_place()) {
    // A mixer in another format than asked for: the clip converted once to it.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, format_,
                          static_cast<Uint8>(device_channels_), frequency_) < 0) {
      log_error("audio: cannot convert clip {}: {}", clip->name, SDL_GetError());
      return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate result: 2000 input
    // bytes with len_mult 4 need 8000.
    s.bytes.resize(length * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(s.bytes.data(), data, length);
    cvt.buf = s.bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      log_error("audio: cannot convert clip {}: {}", clip->name, SDL_GetError());
      return nullptr;
    }
    s.bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The conversion needed room for its widest step (len_mult times the input).
    s.bytes.shrink_to_fit();
    // Taken only now because shrink_to_fit may move the buffer.
    data = s.bytes.data();
    length = static_cast<Uint32>(s.bytes.size());
  }
  s.chunk = Mix_QuickLoad_RAW(data, length);
  if (!s.chunk) {
    log_error("audio: cannot load clip {}: {}", clip->name, Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = s.chunk;
  // Moving the Sample hands over the vector's buffer without relocating it, so the pointer held by
  // the chunk stays valid. Failures return earlier and are not cached, so the next play tries
  // again.
  samples_.emplace(clip.get(), std::move(s));
  return chunk;
}

bool MixerAudioBackend::plays_clips_in_place() const {
  return frequency_ == AudioClip::kSampleRate && format_ == AUDIO_S16SYS && device_channels_ == 1;
}

// Unowned channels hold a default id, whose generation 0 no live source has, so they never match.
int MixerAudioBackend::channel_of(const AudioSource& source) const {
  for (int c = 0; c < kChannels; ++c)
    if (owner_[static_cast<std::size_t>(c)] == source.id()) return c;
  return -1;
}

void MixerAudioBackend::cancel_pending(const AudioSource& source) {
  std::erase_if(pending_, [&](const Pending& p) { return p.source == source.id(); });
}

void MixerAudioBackend::start_now(const AudioSource& source) {
  Mix_Chunk* chunk = chunk_for(source.clip());
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, source.loop() ? -1 : 0);
  if (channel < 0 || channel >= kChannels) {
    log_warning("audio: no free channel for {}", source.cue_name());
    return;
  }
  // The volume belongs to the channel and outlives the sound, so each start sets it anew: 0.5
  // gives 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(source.volume() * MIX_MAX_VOLUME)));
  owner_[static_cast<std::size_t>(channel)] = source.id();
}

void MixerAudioBackend::play(const AudioSource& source, float delay_seconds) {
  if (!source.clip()) return;
  // A source sounds one clip at a time: a new play replaces the old one.
  stop(source);
  if (delay_seconds <= 0.f) {
    start_now(source);
    return;
  }
  // Only the id and due time are kept, so clip, loop and volume are read from the source when the
  // delay ends.
  const auto delay_ms = static_cast<std::uint64_t>(std::lround(delay_seconds * 1000.f));
  pending_.push_back({source.id(), SDL_GetTicks64() + delay_ms});
}

void MixerAudioBackend::stop(const AudioSource& source) {
  cancel_pending(source);
  int channel = channel_of(source);
  if (channel < 0) return;
  owner_[static_cast<std::size_t>(channel)] = Behaviour::Id{};
  Mix_HaltChannel(channel);
}

// A play still waiting out its delay counts as playing.
bool MixerAudioBackend::is_playing(const AudioSource& source) const {
  for (const Pending& p : pending_)
    if (p.source == source.id()) return true;
  int channel = channel_of(source);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::set_volume(const AudioSource& source, float volume) {
  int channel = channel_of(source);
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

double MixerAudioBackend::seconds_until_pending() const {
  if (pending_.empty()) return std::numeric_limits<double>::infinity();
  const std::uint64_t now = SDL_GetTicks64();
  std::uint64_t soonest = pending_.front().due_ms;
  for (const Pending& p : pending_) soonest = std::min(soonest, p.due_ms);
  // The comparison comes first since the unsigned difference would wrap for an overdue entry. Due
  // at 1250 with now at 1000 gives 0.25 s.
  return soonest <= now ? 0.0 : static_cast<double>(soonest - now) / 1000.0;
}

void MixerAudioBackend::update() {
  // A channel that has fallen silent no longer belongs to its source.
  for (int c = 0; c < kChannels; ++c)
    if (!Mix_Playing(c)) owner_[static_cast<std::size_t>(c)] = Behaviour::Id{};
  if (pending_.empty()) return;
  const std::uint64_t now = SDL_GetTicks64();
  for (std::size_t i = 0; i < pending_.size();) {
    if (pending_[i].due_ms > now) {
      ++i;
      continue;
    }
    Behaviour::Id id = pending_[i].source;
    // The next entry slides into position i, so i stays put after an erase.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    // A source destroyed during the delay resolves to null and its play is dropped.
    if (auto* source = dynamic_cast<AudioSource*>(Behaviour::resolve(id))) start_now(*source);
  }
}

}  // namespace gt
