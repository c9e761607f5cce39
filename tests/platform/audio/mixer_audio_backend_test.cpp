#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/cue_synth.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/core/scene.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {

// SDL's disk driver writes the mixed output to a file: the test listens to that.
class MixerDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = (dir_ / "out.raw").string();
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    std::string error;
    mixer_ = MixerAudioBackend::open(&error);
    ASSERT_NE(mixer_, nullptr) << error;
    AudioBackend::set_main(mixer_.get());
  }
  void TearDown() override {
    AudioBackend::set_main(nullptr);
    mixer_.reset();
  }
  AudioSource& cue(const char* name) {
    Node& n = scene_.create_node(name);
    AudioSource& s = n.add<AudioSource>();
    CueClip c = synthesize_cue(name);
    s.set_loop(c.loop);
    s.set_clip(std::make_shared<const AudioClip>(std::move(c.clip)));
    return s;
  }
  // Lets the device run for `ms` of real time while the frame loop calls update().
  void run_for(int ms) {
    for (int t = 0; t < ms; t += 10) {
      mixer_->update();
      SDL_Delay(10);
    }
  }
  // The disk device takes the mixer's own output: mono 16-bit.
  std::vector<std::int16_t> samples() {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
  }
  static int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
  }
  std::size_t bytes_so_far() {
    std::ifstream in(file_, std::ios::binary | std::ios::ate);
    return in ? static_cast<std::size_t>(in.tellg()) : 0u;
  }

  test::ScratchDir dir_;
  std::string file_;
  std::unique_ptr<MixerAudioBackend> mixer_;
  Scene scene_{"audio"};
};

TEST_F(MixerDiskTest, APlayedCueIsHeardAndEndsOnItsOwn) {
  ASSERT_EQ(mixer_->frequency(), 44100);
  ASSERT_TRUE(mixer_->plays_clips_in_place());
  AudioSource& button = cue("Button");
  const float length = button.clip()->length;
  ASSERT_GT(length, 0.f);
  run_for(100);
  EXPECT_EQ(peak(samples(), 0, samples().size()), 0) << "silence before any play";
  button.play();
  EXPECT_TRUE(button.is_playing());
  run_for(static_cast<int>(length * 1000.f) + 300);
  EXPECT_FALSE(button.is_playing()) << "a one-shot cue ends by itself";
  mixer_.reset();  // closes the device and flushes the file
  const std::vector<std::int16_t> heard = samples();
  EXPECT_GT(peak(heard, 0, heard.size()), 1000) << "the cue reached the device";
  // Played alone at full volume, the cue reaches the device sample for sample as synthesised
  // (the mixer plays the clip's own samples, with no copy in another format between).
  const std::vector<std::int16_t>& made = button.clip()->samples;
  const auto first = std::find_if(heard.begin(), heard.end(), [](std::int16_t v) { return v != 0; });
  const auto at = static_cast<std::size_t>(first - heard.begin());
  const auto lead = static_cast<std::size_t>(
      std::find_if(made.begin(), made.end(), [](std::int16_t v) { return v != 0; }) - made.begin());
  ASSERT_GE(at, lead);
  ASSERT_LE(at - lead + made.size(), heard.size()) << "the whole cue was played";
  for (std::size_t i = 0; i < made.size(); ++i)
    ASSERT_EQ(heard[at - lead + i], made[i]) << "sample " << i << " of " << made.size();
  EXPECT_EQ(peak(heard, at - lead + made.size(), heard.size()), 0) << "silence after the cue";
}

TEST_F(MixerDiskTest, AStoppedLoopingCueFallsSilent) {
  AudioSource& music = cue("Musicgame");
  ASSERT_TRUE(music.loop());
  music.play();
  run_for(400);
  EXPECT_TRUE(music.is_playing());
  music.stop();
  EXPECT_FALSE(music.is_playing());
  // What the device had taken before the stop, plus a buffer or two in flight.
  const std::size_t at_stop = bytes_so_far() / 2 + 4 * 1024;
  run_for(500);
  mixer_.reset();
  std::vector<std::int16_t> s = samples();
  ASSERT_GT(s.size(), at_stop + 4096) << "the device kept running after the stop";
  EXPECT_GT(peak(s, 0, at_stop), 1000) << "the music sounded";
  EXPECT_EQ(peak(s, at_stop, s.size()), 0) << "the loop went on after stop()";
}

TEST_F(MixerDiskTest, ADelayedPlayWaitsAndAStopCancelsIt) {
  AudioSource& win = cue("Win");
  win.play_delayed(0.3f);
  EXPECT_TRUE(win.is_playing()) << "a waiting play counts as playing";
  win.stop();
  EXPECT_FALSE(win.is_playing());
  run_for(500);
  EXPECT_FALSE(win.is_playing()) << "a stopped delayed play never starts";
  win.play_delayed(0.2f);
  run_for(350);
  EXPECT_TRUE(win.is_playing());
  mixer_.reset();
  EXPECT_GT(peak(samples(), 0, samples().size()), 1000);
}

}  // namespace
}  // namespace gt
