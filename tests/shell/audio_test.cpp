/*
 * Checks the music and sound switches, which are stored inverted: a missing key or 0 is on, and
 * any other value is off. Reading the music switch is not a plain read, as it also starts the
 * music when the switch is on, so tests stop the source first to see that effect. The holder is a
 * single shared instance.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "sound/audio.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Switches : public GameFixture {
 protected:
  Audio& audio_holder() { return *Audio::instance; }
};

TEST_F(Switches, MissingKeysReadAsOnAndTheGameScreenStartsTheMusic) {
  start(1);
  EXPECT_TRUE(audio_holder()._OnSound());
  EXPECT_TRUE(audio_holder().Musicgame->is_playing());
  audio_holder().Musicgame->stop();
  EXPECT_TRUE(audio_holder()._OnMusic());
  EXPECT_TRUE(audio_holder().Musicgame->is_playing()) << "reading the switch restarts it";
}

TEST_F(Switches, CreationStartsNoSound) {
  Scene scene("s");
  Node& n = scene.create_node("Audio");
  Audio& a = n.add<Audio>();
  Node& music = scene.create_node("Musicgame", &n);
  a.Musicgame = &music.add<AudioSource>();
  // The source gets a clip so that it has something to play. The scene goes through creation but
  // never through run_start().
  a.Musicgame->set_clip(std::make_shared<const AudioClip>(AudioClip::silent("Musicgame", 5.f)));
  scene.flush_created();
  EXPECT_FALSE(a.Musicgame->is_playing());
}

TEST_F(Switches, WithMusicOffACompletedTubeIsSilentAndStartsNoMusic) {
  // Written before start(), so the game finds music switched off as it launches.
  Preferences::open(data.path())->set_int("Music", 1);  // saved by an earlier run
  start(1);
  EXPECT_FALSE(audio_holder().Musicgame->is_playing());
  // Drops the cues from start-up, so the count covers the two moves alone.
  audio().take_cues();
  move(1, 3);
  move(2, 1);  // completes tube 1
  auto cues = audio().take_cues();
  EXPECT_EQ(std::count(cues.begin(), cues.end(), "Phao"), 0);
  EXPECT_FALSE(audio_holder().Musicgame->is_playing());
}

TEST_F(Switches, AnyNonZeroValueIsOff) {
  start(1);
  audio_holder().Musicgame->stop();
  // 2 and -7 show that the test is for non-zero, not for 1 or for a positive value.
  for (int stored : {1, 2, -7}) {
    Preferences::main().set_int("Music", stored);
    Preferences::main().set_int("Sound", stored);
    EXPECT_FALSE(audio_holder()._OnMusic());
    EXPECT_FALSE(audio_holder()._OnSound());
    EXPECT_FALSE(audio_holder().Musicgame->is_playing());
  }
}

TEST_F(Switches, WritingTheMusicSwitchStoresAndStartsOrStops) {
  start(1);
  audio_holder().set_OnMusic(true);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Preferences::main().get_int("Music", -1), 0);
  EXPECT_TRUE(audio_holder().Musicgame->is_playing());
  audio_holder().set_OnMusic(false);
  EXPECT_EQ(Preferences::main().get_int("Music", -1), 1);
  EXPECT_FALSE(audio_holder().Musicgame->is_playing());
  audio_holder().set_OnSound(false);
  EXPECT_EQ(Preferences::main().get_int("Sound", -1), 1);
}

TEST_F(Switches, ASecondAudioDestroysItself) {
  start(1);
  Audio* first = &audio_holder();
  Node& extra = app->scenes().active()->create_node("Audio2");
  extra.add<Audio>();
  // The duplicate gives way during creation. Its node is only marked for destruction, so it can
  // still be asked here.
  app->scenes().active()->flush_created();
  EXPECT_EQ(Audio::instance, first);
  EXPECT_TRUE(extra.is_destroying());
}

}  // namespace
}  // namespace gt::test
