/*
 * Checks the synthesiser that computes a cue from its name. synthesize_waveform gives float
 * samples, to_pcm16 turns floats into 16-bit ones, and synthesize_cue gives the clip with its loop
 * flag and volume. The tests measure length and loudness, compare repeated calls, and set the
 * stored samples against SDL's own conversion of the same waveform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio/cue_synth.h"

namespace gt {
namespace {

TEST(CueSynth, EveryCueIsAudibleBoundedAndShapedForItsUse) {
  struct Case {
    const char* name;
    float min_length;
    float max_length;
    bool loop;
  };
  const Case cases[] = {
      {"Musicgame", 8.f, 16.f, true}, {"Demtien", 0.1f, 1.f, true},  {"Phao", 0.3f, 1.5f, false},
      {"Win", 0.8f, 2.5f, false},     {"Button", 0.02f, 0.2f, false}, {"ChooseBall", 0.05f, 0.4f, false},
      {"Datbong", 0.05f, 0.4f, false}, {"GetGift", 0.2f, 1.5f, false}, {"Runtext", 0.2f, 1.5f, false},
      {"Tientrinh", 0.2f, 1.5f, false}, {"Quaydo", 0.2f, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CueClip cue = synthesize_cue(c.name);
    EXPECT_EQ(cue.clip.name, c.name);
    EXPECT_EQ(cue.loop, c.loop);
    EXPECT_GE(cue.clip.length, c.min_length);
    EXPECT_LE(cue.clip.length, c.max_length);
    ASSERT_FALSE(cue.clip.samples.empty());
    float peak = 0.f, energy = 0.f;
    // Dividing by 32767 undoes the 16-bit scaling. A sample clamped at full scale would come back
    // as 1, so a peak below 1 shows that none was.
    for (std::int16_t pcm : cue.clip.samples) {
      const float s = static_cast<float>(pcm) / 32767.f;
      peak = std::max(peak, std::abs(s));
      energy += s * s;
    }
    EXPECT_LT(peak, 1.f) << "no sample clips";
    // This is the root mean square, the loudness over the whole clip. A silent cue would pass the
    // peak check and fail here, as it must exceed 2% of full scale.
    EXPECT_GT(std::sqrt(energy / static_cast<float>(cue.clip.samples.size())), 0.02f);
    EXPECT_GT(cue.volume, 0.f);
  }
}

TEST(CueSynth, IsDeterministicAndCuesDiffer) {
  // Equal samples from two calls rule out unseeded noise and state carried from one call to the
  // next.
  EXPECT_EQ(synthesize_cue("Phao").clip.samples, synthesize_cue("Phao").clip.samples);
  EXPECT_NE(synthesize_cue("ChooseBall").clip.samples, synthesize_cue("Datbong").clip.samples);
}

// The cues are kept in 16 bits, the form the device was always fed: SDL used to convert the
// synthesised floats when a cue first played. What is stored is within one step of that.
TEST(CueSynth, StoredCuesAreWhatTheDeviceWasFedFromTheWaveform) {
  // SomethingNew is not among the names in the first test, so a name outside that table is
  // compared too.
  for (const char* name : {"Musicgame", "Demtien", "Phao", "Win", "Button", "ChooseBall", "Datbong", "GetGift",
                           "Runtext", "Tientrinh", "Quaydo", "SomethingNew"}) {
    SCOPED_TRACE(name);
    const std::vector<float> wave = synthesize_waveform(name);
    const std::vector<std::int16_t>& stored = synthesize_cue(name).clip.samples;
    ASSERT_EQ(stored.size(), wave.size());
    SDL_AudioCVT cvt;
    // Both sides are mono at 44100 Hz, so the sample format is all that changes.
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, 44100, AUDIO_S16SYS, 1, 44100), 0) << SDL_GetError();
    // SDL converts in place and may need more room on the way than the input takes, so the buffer
    // is len_mult times the input size.
    std::vector<std::uint8_t> bytes(wave.size() * sizeof(float) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(bytes.data(), wave.data(), wave.size() * sizeof(float));
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(wave.size() * sizeof(float));
    ASSERT_EQ(SDL_ConvertAudio(&cvt), 0) << SDL_GetError();
    // Both lengths are in bytes: 4 for a sample going in, 2 coming out.
    ASSERT_EQ(static_cast<std::size_t>(cvt.len_cvt), stored.size() * 2);
    std::vector<std::int16_t> fed(stored.size());
    std::memcpy(fed.data(), bytes.data(), fed.size() * 2);
    int worst = 0;
    // The 16-bit operands are widened to int, so the difference cannot overflow.
    for (std::size_t i = 0; i < fed.size(); ++i) worst = std::max(worst, std::abs(stored[i] - fed[i]));
    EXPECT_LE(worst, 1);
  }
}

TEST(CueSynth, SixteenBitSamplesRoundToTheNearestStepAndClampAtFullScale) {
  const std::vector<float> wave = {0.f, 1.f, -1.f, 1.5f, -1.5f, 0.5f / 32767.f * 1.01f, -0.49f / 32767.f, 0.25f};
  // 1.5 and -1.5 clamp to 32767 and -32767, so the range is symmetric and -32768 is not used. The
  // sixth value scales to 0.505 and rounds up to 1, the seventh to -0.49 and rounds to 0, and 0.25
  // * 32767 = 8191.75 becomes 8192.
  const std::vector<std::int16_t> expected = {0, 32767, -32767, 32767, -32767, 1, 0, 8192};
  EXPECT_EQ(to_pcm16(wave), expected);
}

}  // namespace
}  // namespace gt
