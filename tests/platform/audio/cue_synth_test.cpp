#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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
    for (float s : cue.clip.samples) {
      peak = std::max(peak, std::abs(s));
      energy += s * s;
    }
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(std::sqrt(energy / static_cast<float>(cue.clip.samples.size())), 0.02f);
    EXPECT_GT(cue.volume, 0.f);
  }
}

TEST(CueSynth, IsDeterministicAndCuesDiffer) {
  EXPECT_EQ(synthesize_cue("Phao").clip.samples, synthesize_cue("Phao").clip.samples);
  EXPECT_NE(synthesize_cue("ChooseBall").clip.samples, synthesize_cue("Datbong").clip.samples);
}

}  // namespace
}  // namespace gt
