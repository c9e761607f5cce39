/*
 * Keeps the music and sound switches in the preferences; the music switch also starts or stops its
 * source, while the sound switch only stores a value.
 */
#include "sound/audio.h"

#include "platform/audio/audio_source.h"
#include "platform/prefs/preferences.h"

namespace gt {

bool Audio::_OnMusic() {
  if (Preferences::main().get_int(Music, 0) != 0) return false;
  if (Musicgame && !Musicgame->is_playing()) Musicgame->play();
  return true;
}

void Audio::set_OnMusic(bool on) {
  if (on) {
    if (Musicgame) Musicgame->play();
    Preferences::main().set_int(Music, 0);
  } else {
    Preferences::main().set_int(Music, 1);
    if (Musicgame) Musicgame->stop();
  }
}

bool Audio::_OnSound() const { return Preferences::main().get_int(Sound, 0) == 0; }

// Stored inverted: on writes 0, off writes 1.
void Audio::set_OnSound(bool on) { Preferences::main().set_int(Sound, on ? 0 : 1); }

}  // namespace gt
