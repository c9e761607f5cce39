#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "shell/audio.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Switches : public GameFixture {
 protected:
  Audio& audio_holder() { return *Audio::instance; }
};

TEST_F(Switches, MissingKeysReadAsOnAndTheFirstMusicReadStartsTheMusic) {
  start(1);
  EXPECT_FALSE(audio_holder().Musicgame->is_playing()) << "creation starts no sound";
  EXPECT_TRUE(audio_holder()._OnSound());
  EXPECT_TRUE(audio_holder()._OnMusic());
  EXPECT_TRUE(audio_holder().Musicgame->is_playing());
}

TEST_F(Switches, AnyNonZeroValueIsOff) {
  start(1);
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
  app->scenes().active()->flush_created();
  EXPECT_EQ(Audio::instance, first);
  EXPECT_TRUE(extra.is_destroying());
}

}  // namespace
}  // namespace gt::test
