#include "platform/audio/cue_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace gt {
namespace {

constexpr float kRate = static_cast<float>(CueSynth::kSampleRate);
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

constexpr std::array<std::string_view, 11> kNames = {
    "Musicgame", "Button", "ChooseBall", "GetGift", "Runtext", "Tientrinh",
    "Win",       "Quaydo", "Datbong",    "Demtien", "Phao"};

float midi_hz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// A buffer being written. Notes that run past the end of a looping buffer wrap round to its
// start, so the loop point has no seam.
class Buffer {
 public:
  Buffer(float seconds, bool wrap)
      : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.f), wrap_(wrap) {}

  void add(std::size_t i, float v) {
    if (i >= samples_.size()) {
      if (!wrap_) return;
      i %= samples_.size();
    }
    samples_[i] += v;
  }
  std::size_t size() const { return samples_.size(); }
  std::vector<float>& samples() { return samples_; }

 private:
  std::vector<float> samples_;
  bool wrap_;
};

// Deterministic white noise.
class Noise {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) * (2.f / 16777216.f) - 1.f;
  }

 private:
  std::uint32_t state_ = 0x2545f491u;
};

struct Tone {
  float start = 0.f;       // seconds
  float duration = 0.2f;   // seconds, to the end of the release
  float hz = 440.f;
  float end_hz = 0.f;      // a sweep to this pitch when non-zero (exponential)
  float gain = 0.3f;
  float attack = 0.005f;   // seconds
  float decay = 4.f;       // exponential decay rate per second after the attack
  // Harmonic mix: amplitudes of partials 1..4 (a sine by default).
  std::array<float, 4> partials{1.f, 0.f, 0.f, 0.f};
  float vibrato = 0.f;     // depth in semitones at 5 Hz
};

void add_tone(Buffer& out, const Tone& t) {
  const auto first = static_cast<std::size_t>(std::lround(t.start * kRate));
  const auto count = static_cast<std::size_t>(std::lround(t.duration * kRate));
  float phase = 0.f;
  const float release = std::min(0.02f, t.duration * 0.25f);
  for (std::size_t n = 0; n < count; ++n) {
    float time = static_cast<float>(n) / kRate;
    float hz = t.hz;
    if (t.end_hz > 0.f) hz = t.hz * std::pow(t.end_hz / t.hz, time / t.duration);
    if (t.vibrato > 0.f) hz *= std::pow(2.f, t.vibrato * std::sin(kTwoPi * 5.f * time) / 12.f);
    phase += hz / kRate;
    phase -= std::floor(phase);
    float env = time < t.attack ? time / t.attack : std::exp(-t.decay * (time - t.attack));
    // A short linear release ends every tone at exactly zero: no click.
    float left = t.duration - time;
    if (left < release) env *= left / release;
    float v = 0.f;
    for (std::size_t k = 0; k < t.partials.size(); ++k)
      if (t.partials[k] != 0.f) v += t.partials[k] * std::sin(kTwoPi * phase * static_cast<float>(k + 1));
    out.add(first + n, v * env * t.gain);
  }
}

// Band-limited noise burst: white noise through a one-pole low-pass at `cutoff_hz`.
void add_noise(Buffer& out, Noise& noise, float start, float duration, float gain, float decay,
               float cutoff_hz) {
  const auto first = static_cast<std::size_t>(std::lround(start * kRate));
  const auto count = static_cast<std::size_t>(std::lround(duration * kRate));
  const float a = 1.f - std::exp(-kTwoPi * cutoff_hz / kRate);
  float y = 0.f;
  for (std::size_t n = 0; n < count; ++n) {
    float time = static_cast<float>(n) / kRate;
    y += a * (noise.next() - y);
    float env = std::exp(-decay * time) * std::min(1.f, time / 0.002f);
    float left = duration - time;
    if (left < 0.01f) env *= left / 0.01f;
    out.add(first + n, y * env * gain);
  }
}

// Scales the clip so its loudest sample sits at `peak`.
void normalise(std::vector<float>& s, float peak) {
  float m = 0.f;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m <= 0.f) return;
  for (float& v : s) v *= peak / m;
}

SynthClip finish(std::string_view name, Buffer& b, bool loop, float peak) {
  SynthClip clip;
  clip.name = std::string(name);
  clip.samples = std::move(b.samples());
  normalise(clip.samples, peak);
  clip.sample_rate = CueSynth::kSampleRate;
  clip.length = static_cast<float>(clip.samples.size()) / kRate;
  clip.loop = loop;
  return clip;
}

constexpr std::array<float, 4> kBell{1.f, 0.f, 0.35f, 0.1f};
constexpr std::array<float, 4> kBrass{1.f, 0.5f, 0.33f, 0.2f};
constexpr std::array<float, 4> kSoft{1.f, 0.15f, 0.05f, 0.f};

// A calm tune in C major, 80 beats a minute, four bars of four beats (12 s): a soft pad on
// C - Am - F - G, a bass note per bar and a gentle plucked melody on top.
SynthClip music() {
  const float beat = 60.f / 80.f;
  Buffer b(16 * beat, true);
  const float chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const float bass[4] = {48, 45, 41, 43};
  const float melody[16] = {72, 76, 79, 76, 72, 76, 74, 72, 69, 72, 77, 76, 74, 71, 74, 79};
  for (int bar = 0; bar < 4; ++bar) {
    const float t0 = static_cast<float>(bar) * 4 * beat;
    for (float note : chords[bar])
      add_tone(b, {.start = t0, .duration = 4 * beat + 0.6f, .hz = midi_hz(note), .gain = 0.05f,
                   .attack = 0.6f, .decay = 0.25f, .partials = kSoft, .vibrato = 0.04f});
    add_tone(b, {.start = t0, .duration = 4 * beat, .hz = midi_hz(bass[bar]), .gain = 0.12f,
                 .attack = 0.02f, .decay = 0.6f, .partials = kSoft});
    add_tone(b, {.start = t0 + 2 * beat, .duration = 2 * beat, .hz = midi_hz(bass[bar] + 7),
                 .gain = 0.06f, .attack = 0.02f, .decay = 0.9f, .partials = kSoft});
  }
  for (int i = 0; i < 16; ++i)
    add_tone(b, {.start = static_cast<float>(i) * beat, .duration = beat * 1.5f,
                 .hz = midi_hz(melody[i]), .gain = 0.08f, .attack = 0.01f, .decay = 3.f,
                 .partials = kBell});
  return finish("Musicgame", b, true, 0.5f);
}

SynthClip button() {
  Buffer b(0.06f, false);
  Noise noise;
  add_tone(b, {.duration = 0.06f, .hz = 1400.f, .end_hz = 900.f, .gain = 0.5f, .attack = 0.001f,
               .decay = 70.f});
  add_noise(b, noise, 0.f, 0.02f, 0.3f, 200.f, 6000.f);
  return finish("Button", b, false, 0.6f);
}

SynthClip choose_ball() {
  Buffer b(0.16f, false);
  add_tone(b, {.duration = 0.16f, .hz = 620.f, .end_hz = 1250.f, .gain = 0.4f, .attack = 0.004f,
               .decay = 14.f, .partials = kSoft});
  return finish("ChooseBall", b, false, 0.55f);
}

SynthClip drop_ball() {
  Buffer b(0.22f, false);
  Noise noise;
  add_tone(b, {.duration = 0.22f, .hz = 320.f, .end_hz = 120.f, .gain = 0.5f, .attack = 0.003f,
               .decay = 16.f, .partials = kSoft});
  add_noise(b, noise, 0.f, 0.05f, 0.15f, 80.f, 1500.f);
  return finish("Datbong", b, false, 0.6f);
}

// Two bright ticks a quarter of a second apart, looping for as long as the count runs.
SynthClip coin_tick() {
  Buffer b(0.25f, true);
  for (int i = 0; i < 2; ++i)
    add_tone(b, {.start = static_cast<float>(i) * 0.125f, .duration = 0.09f,
                 .hz = i == 0 ? 2093.f : 2637.f, .gain = 0.4f, .attack = 0.001f, .decay = 45.f,
                 .partials = kBell});
  return finish("Demtien", b, true, 0.45f);
}

// A muffled thump, a low noise bloom and a sparse crackle tail.
SynthClip firework_pop() {
  Buffer b(0.9f, false);
  Noise noise;
  add_tone(b, {.duration = 0.25f, .hz = 140.f, .end_hz = 55.f, .gain = 0.6f, .attack = 0.002f,
               .decay = 14.f});
  add_noise(b, noise, 0.f, 0.5f, 0.5f, 9.f, 900.f);
  for (int i = 0; i < 9; ++i) {
    float at = 0.18f + 0.07f * static_cast<float>(i) + 0.02f * noise.next();
    add_noise(b, noise, at, 0.03f, 0.25f * (1.f - 0.08f * static_cast<float>(i)), 120.f, 5000.f);
  }
  return finish("Phao", b, false, 0.6f);
}

// Rising C - E - G - C, then the full chord held.
SynthClip fanfare() {
  Buffer b(1.6f, false);
  const float notes[4] = {60, 64, 67, 72};
  for (int i = 0; i < 4; ++i)
    add_tone(b, {.start = 0.12f * static_cast<float>(i), .duration = 0.3f, .hz = midi_hz(notes[i]),
                 .gain = 0.25f, .attack = 0.01f, .decay = 3.f, .partials = kBrass});
  for (float n : {60.f, 64.f, 67.f, 72.f})
    add_tone(b, {.start = 0.5f, .duration = 1.1f, .hz = midi_hz(n), .gain = 0.15f, .attack = 0.03f,
                 .decay = 1.8f, .partials = kBrass, .vibrato = 0.08f});
  return finish("Win", b, false, 0.7f);
}

// A sparkling arpeggio up two octaves.
SynthClip gift() {
  Buffer b(0.75f, false);
  const float notes[6] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i)
    add_tone(b, {.start = 0.06f * static_cast<float>(i), .duration = 0.4f,
                 .hz = midi_hz(notes[i]), .gain = 0.22f, .attack = 0.002f, .decay = 7.f,
                 .partials = kBell});
  return finish("GetGift", b, false, 0.6f);
}

// Quick soft typing ticks.
SynthClip run_text() {
  Buffer b(0.5f, false);
  Noise noise;
  for (int i = 0; i < 8; ++i) {
    float at = 0.06f * static_cast<float>(i);
    add_tone(b, {.start = at, .duration = 0.03f, .hz = i % 2 ? 1800.f : 1500.f, .gain = 0.3f,
                 .attack = 0.001f, .decay = 120.f});
    add_noise(b, noise, at, 0.015f, 0.1f, 300.f, 7000.f);
  }
  return finish("Runtext", b, false, 0.5f);
}

// Three rising steps of progress.
SynthClip progress() {
  Buffer b(0.6f, false);
  const float notes[3] = {67, 71, 74};
  for (int i = 0; i < 3; ++i)
    add_tone(b, {.start = 0.12f * static_cast<float>(i), .duration = 0.3f,
                 .hz = midi_hz(notes[i]), .gain = 0.3f, .attack = 0.004f, .decay = 9.f,
                 .partials = kSoft});
  return finish("Tientrinh", b, false, 0.55f);
}

// A spinning wheel's ratchet, ticking slower as it winds down.
SynthClip roulette() {
  Buffer b(1.1f, false);
  Noise noise;
  float at = 0.f, gap = 0.04f;
  while (at < 1.f) {
    add_tone(b, {.start = at, .duration = 0.025f, .hz = 1100.f, .gain = 0.3f, .attack = 0.001f,
                 .decay = 150.f, .partials = kBell});
    add_noise(b, noise, at, 0.012f, 0.12f, 400.f, 4000.f);
    at += gap;
    gap *= 1.12f;
  }
  return finish("Quaydo", b, false, 0.5f);
}

}  // namespace

std::span<const std::string_view> CueSynth::cue_names() { return kNames; }

std::optional<SynthClip> CueSynth::make(std::string_view name) {
  if (name == "Musicgame") return music();
  if (name == "Button") return button();
  if (name == "ChooseBall") return choose_ball();
  if (name == "GetGift") return gift();
  if (name == "Runtext") return run_text();
  if (name == "Tientrinh") return progress();
  if (name == "Win") return fanfare();
  if (name == "Quaydo") return roulette();
  if (name == "Datbong") return drop_ball();
  if (name == "Demtien") return coin_tick();
  if (name == "Phao") return firework_pop();
  return std::nullopt;
}

std::vector<SynthClip> CueSynth::make_all() {
  std::vector<SynthClip> all;
  all.reserve(kNames.size());
  for (std::string_view n : kNames) all.push_back(*make(n));
  return all;
}

}  // namespace gt
