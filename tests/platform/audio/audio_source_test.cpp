/*
 * Checks how audio sources play, stop, loop and delay their clips. The fixture installs a
 * recording backend as the main one; its records hold the starts and stops, and take_cues drains
 * the names of cues that have begun to sound. Time moves when run_for steps it frame by frame, so
 * the tests need not wait for real seconds to pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace gt {
namespace {

using Cues = std::vector<std::string>;

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time is shared by the whole process, including the time scale that one test sets to 0, so it
    // is reset before and after.
    Time::reset();
    AudioBackend::set_main(&backend);
  }
  void TearDown() override {
    // main was given a bare pointer to a member of this fixture, so it must be cleared before the
    // fixture goes away.
    AudioBackend::set_main(nullptr);
    Time::reset();
  }

  AudioSource& source(const std::string& name, float length, bool loop = false) {
    AudioSource& s = scene.create_node(name).add<AudioSource>();
    s.set_clip(std::make_shared<AudioClip>(AudioClip::silent(name, length)));
    s.set_loop(loop);
    return s;
  }

  /// Advances real time by whole 1/60 s frames.
  static void run_for(float seconds) {
    // Adding a half rounds to the nearest frame: 0.05 s gives 3 frames and 0.45 s gives 27. Plain
    // truncation could lose one to float error.
    int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) Time::begin_frame(1.f / 60.f);
  }

  // Declared before scene so that it is destroyed after it, since the sources go with the scene.
  RecordingAudioBackend backend;
  Scene scene{"audio"};
};

TEST_F(Audio, OneShotPlaysForItsRealLengthWhateverTheTimeScale) {
  AudioSource& chime = source("ChooseBall", 0.5f);
  Time::set_time_scale(0.f);  // paused game: audio still runs in real time
  chime.play();
  EXPECT_TRUE(chime.is_playing());
  EXPECT_EQ(backend.take_cues(), (Cues{"ChooseBall"}));
  run_for(0.45f);
  EXPECT_TRUE(chime.is_playing());
  // 27 + 3 = 30 frames make up the full 0.5 s, so the clip must be over at this very frame,
  // whatever rounding the sum of 1/60 steps has gathered.
  run_for(0.05f);
  EXPECT_FALSE(chime.is_playing());
  EXPECT_TRUE(backend.take_cues().empty());

  // A replay restarts the clip from its beginning.
  chime.play();
  run_for(0.3f);
  chime.play();
  // This is 0.6 s after the first of these two plays, longer than the clip, so it can still be
  // playing only if the second play began anew.
  run_for(0.3f);
  EXPECT_TRUE(chime.is_playing());
  EXPECT_EQ(backend.take_cues(), (Cues{"ChooseBall", "ChooseBall"}));
}

TEST_F(Audio, LoopPlaysUntilStopped) {
  AudioSource& music = source("Musicgame", 2.f, true);
  music.play();
  run_for(30.f);
  EXPECT_TRUE(music.is_playing());
  music.stop();
  EXPECT_FALSE(music.is_playing());
  // 30 s is 15 turns of the 2 s clip, yet there are two records, the start and the stop: a repeat
  // is not a new play.
  ASSERT_EQ(backend.records().size(), 2u);
  EXPECT_EQ(backend.records()[1].kind, RecordingAudioBackend::Record::Kind::kStop);
  EXPECT_EQ(backend.records()[1].cue, "Musicgame");
  EXPECT_NEAR(backend.records()[1].time, 30.0, 1e-3);
}

TEST_F(Audio, DelayedPlaySoundsAfterItsDelay) {
  AudioSource& win = source("Win", 1.f);
  AudioSource& pop = source("Phao", 0.4f);
  win.play_delayed(1.8f);
  pop.play();
  EXPECT_TRUE(win.is_playing()) << "a scheduled play counts as playing";
  EXPECT_EQ(backend.take_cues(), (Cues{"Phao"}));
  run_for(1.75f);
  EXPECT_TRUE(backend.take_cues().empty());
  // 1.75 + 0.05 reaches the delay of 1.8 s, and the clip's own 1 s is counted from here.
  run_for(0.05f);
  EXPECT_EQ(backend.take_cues(), (Cues{"Win"}));
  run_for(0.95f);
  EXPECT_TRUE(win.is_playing());
  run_for(0.05f);
  EXPECT_FALSE(win.is_playing());
  // Records keep the order of the calls, so entry 0 is Win, although Phao was heard first.
  EXPECT_NEAR(backend.records()[0].delay, 1.8f, 1e-6f);

  // Stopped before its delay ran out: never heard.
  win.play_delayed(1.f);
  run_for(0.5f);
  win.stop();
  run_for(1.f);
  EXPECT_FALSE(win.is_playing());
  EXPECT_TRUE(backend.take_cues().empty());
}

TEST_F(Audio, CueNamesNoClipAndDestruction) {
  AudioSource& named = source("Node", 1.f);
  // The node and its clip are both called Node; a cue name set by hand takes precedence over them.
  named.set_cue_name("Button");
  named.play();
  AudioSource& empty = scene.create_node("Silent").add<AudioSource>();
  empty.play();  // no clip: nothing plays
  EXPECT_FALSE(empty.is_playing());
  EXPECT_EQ(backend.take_cues(), (Cues{"Button"}));

  AudioSource& music = source("Musicgame", 2.f, true);
  scene.flush_created();
  music.play();
  music.node().destroy();
  // No frame loop runs here, so the scene's steps are called by hand. Nothing calls stop on the
  // music, so the stop record must come from the destruction itself.
  scene.run_destroyed();
  EXPECT_EQ(backend.records().back().kind, RecordingAudioBackend::Record::Kind::kStop);
  EXPECT_EQ(backend.records().back().cue, "Musicgame");
}

TEST_F(Audio, BuiltInBackendWhenNoneIsChosen) {
  AudioBackend::set_main(nullptr);
  AudioSource& s = source("Demtien", 1.f, true);
  s.play();
  EXPECT_TRUE(s.is_playing());
  EXPECT_FALSE(backend.is_playing(s)) << "the test's backend was not asked";
  s.stop();
  EXPECT_FALSE(s.is_playing());
}

}  // namespace
}  // namespace gt
