#pragma once
// The game's eleven sound cues and the music and sound switches. A switch is stored as an
// integer where 0 means on (a missing key reads as on).

#include <array>
#include <string>
#include <string_view>

#include "platform/core/single_instance.h"

namespace gt {

class AudioSource;

class Audio : public SingleInstance<Audio> {
 public:
  /// The cue of each field below, by its name, in the same order.
  static constexpr std::array<std::string_view, 11> kCueNames{
      "Musicgame", "Button", "ChooseBall", "GetGift", "Runtext", "Tientrinh",
      "Win",       "Quaydo", "Datbong",    "Demtien", "Phao"};

  AudioSource* Musicgame = nullptr;
  AudioSource* Button = nullptr;
  AudioSource* ChooseBall = nullptr;
  AudioSource* GetGift = nullptr;
  AudioSource* Runtext = nullptr;
  AudioSource* Tientrinh = nullptr;
  AudioSource* Win = nullptr;
  AudioSource* Quaydo = nullptr;
  AudioSource* Datbong = nullptr;
  AudioSource* Demtien = nullptr;
  AudioSource* Phao = nullptr;
  std::string Music = "Music";
  std::string Sound = "Sound";

  /// The music switch. Reading it while on also starts the music when it is not playing.
  bool _OnMusic();
  void set_OnMusic(bool on);
  bool _OnSound() const;
  void set_OnSound(bool on);
};

}  // namespace gt
