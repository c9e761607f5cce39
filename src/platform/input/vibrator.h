#pragma once
// Short vibrations of the device: SDL's haptic rumble (a phone's vibrator, a game pad). Every
// request is counted; where no device can rumble, nothing else happens. Main thread only.

struct _SDL_Haptic;

namespace gt {

class Vibrator {
 public:
  /// The vibrator of the app, created on first use.
  static Vibrator& main();

  /// Buzzes for `seconds` when a device can, and counts the request either way.
  void vibrate(float seconds = 0.15f);
  /// Requests since the last call (the driver's `vibrations`).
  int take_count();

  /// Lets requests reach a device (the window build). Off, requests are only counted; turning
  /// it off closes a device that was opened.
  void set_device_enabled(bool on);

 private:
  void open_device();
  int count_ = 0;
  bool enabled_ = false;
  bool tried_ = false;  // the device is looked for once, at the first request
  _SDL_Haptic* haptic_ = nullptr;
};

}  // namespace gt
