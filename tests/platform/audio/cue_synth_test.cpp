#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/audio/cue_synth.h"

namespace gt {
namespace {

float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / double(std::max<std::size_t>(1, to - from))));
}

struct Expect {
  float min_seconds, max_seconds;
  bool loop;
};

TEST(CueSynth, EveryCueIsAudibleInRangeAndOfItsExpectedLength) {
  const std::map<std::string, Expect> expected = {
      {"Musicgame", {8.f, 16.f, true}},  {"Demtien", {0.1f, 1.f, true}},
      {"Phao", {0.3f, 1.5f, false}},     {"Win", {0.8f, 3.f, false}},
      {"Button", {0.02f, 0.15f, false}}, {"ChooseBall", {0.05f, 0.4f, false}},
      {"Datbong", {0.05f, 0.5f, false}}, {"GetGift", {0.2f, 1.5f, false}},
      {"Runtext", {0.2f, 1.5f, false}},  {"Tientrinh", {0.2f, 1.5f, false}},
      {"Quaydo", {0.3f, 2.f, false}},
  };
  auto clips = CueSynth::make_all();
  ASSERT_EQ(clips.size(), expected.size());
  std::set<std::string> seen;
  for (const SynthClip& c : clips) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(expected.count(c.name));
    seen.insert(c.name);
    const Expect& e = expected.at(c.name);
    EXPECT_EQ(c.sample_rate, 44100);
    EXPECT_NEAR(c.length, static_cast<float>(c.samples.size()) / 44100.f, 1e-6f);
    EXPECT_GE(c.length, e.min_seconds);
    EXPECT_LE(c.length, e.max_seconds);
    EXPECT_EQ(c.loop, e.loop);
    float peak = 0.f;
    for (float v : c.samples) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.2f);
    EXPECT_GT(rms(c.samples, 0, c.samples.size()), 0.01f);
    if (!c.loop) {
      // A one-shot ends on silence, so stopping at its end does not click.
      EXPECT_LT(std::abs(c.samples.back()), 1e-3f);
    }
  }
  EXPECT_EQ(seen.size(), expected.size());
}

TEST(CueSynth, LoopingClipsJoinWithoutAJump) {
  for (const char* name : {"Musicgame", "Demtien"}) {
    auto c = CueSynth::make(name);
    ASSERT_TRUE(c);
    const auto& s = c->samples;
    // The step across the loop point is no bigger than the clip's typical sample-to-sample step.
    float worst = 0.f;
    for (std::size_t i = 1; i < s.size(); ++i) worst = std::max(worst, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), worst) << name;
    EXPECT_LT(std::abs(s.front() - s.back()), 0.05f) << name;
  }
  // The tune keeps playing through the whole loop: no silent stretch of a quarter second.
  auto music = CueSynth::make("Musicgame");
  const std::size_t window = 44100 / 4;
  for (std::size_t at = 0; at + window <= music->samples.size(); at += window)
    EXPECT_GT(rms(music->samples, at, at + window), 0.02f) << "silent near " << at / 44100.f << " s";
}

TEST(CueSynth, DeterministicDistinctAndUnknownNamesGiveNothing) {
  auto a = CueSynth::make("Phao");
  auto b = CueSynth::make("Phao");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples, b->samples);

  auto clips = CueSynth::make_all();
  for (std::size_t i = 0; i < clips.size(); ++i)
    for (std::size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_NE(clips[i].samples, clips[j].samples) << clips[i].name << " " << clips[j].name;

  EXPECT_FALSE(CueSynth::make("musicgame"));
  EXPECT_FALSE(CueSynth::make(""));
  EXPECT_EQ(CueSynth::cue_names().size(), 11u);
}

}  // namespace
}  // namespace gt
