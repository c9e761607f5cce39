#include "platform/audio/cue_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gt {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTau = 6.28318530718f;

// A few building blocks mixed into one buffer.
class Track {
 public:
  explicit Track(float seconds) : samples_(static_cast<std::size_t>(seconds * kRate), 0.f) {}

  /// A tone from `start` for `length` seconds with a short attack and an exponential decay;
  /// `glide` multiplies the frequency by the end. `bright` adds a soft octave overtone.
  void tone(float start, float length, float freq, float gain, float decay = 6.f,
            float glide = 1.f, float bright = 0.25f, float attack = 0.005f) {
    std::size_t first = index(start);
    std::size_t count = static_cast<std::size_t>(length * kRate);
    // Glide and decay as per-sample factors: no pow or exp in the loop.
    const double glide_step = std::pow(static_cast<double>(glide), 1.0 / (static_cast<double>(length) * kRate));
    const double decay_step = std::exp(-static_cast<double>(decay) / kRate);
    double f = freq, env = 1.0;
    float phase = 0.f;
    // A steady pitch turns a phasor by one fixed step a sample (the music is minutes of
    // these: two sines a sample were most of the start-up's sound work).
    const bool steady = glide == 1.f;
    const double step = static_cast<double>(kTau) * freq / static_cast<double>(kRate);
    const double turn_c = std::cos(step), turn_s = std::sin(step);
    double c = 1.0, s = 0.0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      float wave;
      if (steady) {
        const double nc = c * turn_c - s * turn_s;
        s = s * turn_c + c * turn_s;
        c = nc;
        wave = static_cast<float>(s + static_cast<double>(bright) * 2.0 * s * c);
      } else {
        phase += kTau * static_cast<float>(f) / kRate;
        if (phase > kTau) phase -= kTau;
        wave = std::sin(phase) + bright * std::sin(2.f * phase);
      }
      float shape = std::min(1.f, t / attack) * static_cast<float>(env);
      float tail = std::min(1.f, (length - t) / 0.01f);  // no click at the end
      samples_[first + i] += gain * shape * tail * wave;
      f *= glide_step;
      env *= decay_step;
    }
  }

  /// Filtered noise: a burst that decays, for pops and clicks.
  void noise(float start, float length, float gain, float decay, float smooth) {
    std::size_t first = index(start);
    std::size_t count = static_cast<std::size_t>(length * kRate);
    float low = 0.f;
    const float decay_step = std::exp(-decay / kRate);
    float env = 1.f;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      float white = next_random() * 2.f - 1.f;
      low += smooth * (white - low);
      samples_[first + i] += gain * env * low;
      env *= decay_step;
    }
  }

  /// Scales the whole clip so its loudest sample is `peak`.
  std::vector<float> finish(float peak = 0.8f) {
    float top = 0.f;
    for (float s : samples_) top = std::max(top, std::abs(s));
    if (top > 0.f)
      for (float& s : samples_) s *= peak / top;
    return std::move(samples_);
  }

 private:
  std::size_t index(float seconds) const { return static_cast<std::size_t>(std::max(0.f, seconds) * kRate); }
  float next_random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }
  std::vector<float> samples_;
  std::uint32_t seed_ = 12345u;
};

float note(int semitones_from_a4) { return 440.f * std::pow(2.f, static_cast<float>(semitones_from_a4) / 12.f); }

std::vector<float> music() {
  // Four bars of gentle arpeggios over C, A minor, F and G; 12 s that loop seamlessly
  // (every note ends inside the clip).
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
  const float bar = 3.f, step = bar / 8.f;
  Track t(bar * 4.f);
  for (int b = 0; b < 4; ++b) {
    float at = static_cast<float>(b) * bar;
    t.tone(at, bar - 0.05f, note(chords[b][0] - 12), 0.35f, 0.9f, 1.f, 0.1f, 0.08f);
    for (int k = 0; k < 8; ++k) {
      int pick = chords[b][k % 3] + (k >= 4 ? 12 : 0);
      t.tone(at + static_cast<float>(k) * step, step * 1.8f, note(pick), 0.22f, 3.5f, 1.f, 0.2f, 0.01f);
    }
  }
  return t.finish(0.5f);
}

// A cue's waveform with how it is meant to play.
struct Wave {
  std::vector<float> samples;
  bool loop = false;
  float volume = 1.f;
};

Wave synthesize(std::string_view name) {
  if (name == "Musicgame") return {music(), true, 0.45f};
  if (name == "Demtien") {
    Track t(0.32f);  // a coin tick four times per loop
    for (int i = 0; i < 4; ++i) t.tone(0.08f * static_cast<float>(i), 0.06f, 2093.f, 0.6f, 40.f, 1.05f, 0.4f);
    return {t.finish(0.5f), true, 0.7f};
  }
  if (name == "Phao") {
    Track t(0.9f);  // a soft firework pop with a crackle
    t.noise(0.f, 0.35f, 1.f, 14.f, 0.25f);
    t.tone(0.f, 0.25f, 180.f, 0.6f, 16.f, 0.5f, 0.f);
    for (int i = 0; i < 7; ++i) t.noise(0.25f + 0.07f * static_cast<float>(i), 0.03f, 0.35f, 80.f, 0.6f);
    return {t.finish(0.7f), false, 0.8f};
  }
  if (name == "Win") {
    Track t(1.5f);  // a short fanfare: rising arpeggio, then the chord
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) t.tone(0.12f * static_cast<float>(i), 0.3f, note(notes[i]), 0.5f, 5.f);
    for (int n : notes) t.tone(0.5f, 1.0f, note(n), 0.3f, 2.5f);
    return {t.finish(), false, 0.9f};
  }
  if (name == "Button") {
    Track t(0.06f);
    t.tone(0.f, 0.05f, 1400.f, 0.8f, 70.f, 0.7f, 0.1f, 0.001f);
    t.noise(0.f, 0.02f, 0.3f, 200.f, 0.5f);
    return {t.finish(0.6f), false, 0.8f};
  }
  if (name == "ChooseBall") {
    Track t(0.16f);  // a light pick-up: a quick rising blip
    t.tone(0.f, 0.15f, 660.f, 0.8f, 14.f, 1.6f, 0.3f);
    return {t.finish(0.6f), false, 0.8f};
  }
  if (name == "Datbong") {
    Track t(0.2f);  // a soft drop: a falling, rounded thump
    t.tone(0.f, 0.18f, 520.f, 0.8f, 18.f, 0.55f, 0.15f);
    t.noise(0.f, 0.04f, 0.2f, 90.f, 0.1f);
    return {t.finish(0.6f), false, 0.8f};
  }
  if (name == "GetGift") {
    Track t(0.7f);  // a sparkle chime
    const int notes[] = {15, 19, 22, 27};
    for (int i = 0; i < 4; ++i) t.tone(0.07f * static_cast<float>(i), 0.5f, note(notes[i]), 0.4f, 6.f, 1.f, 0.5f);
    return {t.finish(), false, 0.8f};
  }
  if (name == "Runtext") {
    Track t(0.5f);  // soft typing ticks
    for (int i = 0; i < 8; ++i) t.tone(0.06f * static_cast<float>(i), 0.03f, 1800.f + 120.f * static_cast<float>(i % 3), 0.4f, 90.f);
    return {t.finish(0.4f), false, 0.6f};
  }
  if (name == "Tientrinh") {
    Track t(0.7f);  // a rising progress sweep
    t.tone(0.f, 0.68f, 300.f, 0.6f, 1.5f, 3.f, 0.3f, 0.05f);
    return {t.finish(0.5f), false, 0.7f};
  }
  if (name == "Quaydo") {
    Track t(0.9f);  // a roulette: ticks slowing down
    float at = 0.f, gap = 0.04f;
    while (at < 0.85f) {
      t.tone(at, 0.03f, 1200.f, 0.5f, 80.f, 0.9f, 0.2f);
      at += gap;
      gap *= 1.18f;
    }
    return {t.finish(0.5f), false, 0.7f};
  }
  Track t(0.1f);
  t.tone(0.f, 0.09f, 880.f, 0.5f, 30.f);
  return {t.finish(0.4f), false, 0.6f};
}

}  // namespace

std::vector<std::int16_t> to_pcm16(std::span<const float> wave) {
  std::vector<std::int16_t> out(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i], -1.f, 1.f) * 32767.f));
  return out;
}

std::vector<float> synthesize_waveform(std::string_view name) { return synthesize(name).samples; }

CueClip synthesize_cue(std::string_view name) {
  Wave wave = synthesize(name);
  std::vector<std::int16_t> pcm = to_pcm16(wave.samples);
  wave.samples = {};  // the floats go before the clip is handed out
  return {AudioClip::from_samples(std::string(name), std::move(pcm)), wave.loop, wave.volume};
}

}  // namespace gt
