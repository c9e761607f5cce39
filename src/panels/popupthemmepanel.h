#pragma once
// The short reward popup: shown, it plays its entrance ("themepopup"), and about two seconds
// later plays it back and hides itself. It announces gold, a new theme, and the end of the
// levels.

#include <string>

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class Label;

class Popupthemmepanel : public SingleInstance<Popupthemmepanel> {
 public:
  static constexpr const char* kTweenId = "themepopup";
  static constexpr float kShowSeconds = 2.f;
  static constexpr float kRewindSeconds = 0.25f;

  /// The popup's visible body: its image (the reward picture) and, beneath it, its text.
  Node* ThemeImage = nullptr;
  /// The card drawn behind the body; shown and hidden with it.
  Node* Halo = nullptr;
  /// Shown past the last level, apart from the popup so it stays after the popup has gone: the
  /// control that starts again at level 1.
  Node* LevelsDone = nullptr;

  /// Shows the body and starts the routine that rewinds and hides it again.
  void OpenPopUp();
  /// Hides the body at once (and the end-of-levels control). A running routine goes on.
  void ClosePanel();

  /// The popup's text: the first label under the popup, which lies under `ThemeImage`
  /// (found on creation when unset). Callers fill it right after opening the popup.
  Label* PopupText = nullptr;

  void set_text(const std::string& text);
  /// Past the last level: the popup says so, and the start-again control stays up.
  void ShowLevelsDone();

 protected:
  void on_instance_create() override;

 private:
  Routine Open();
  void show_body(bool shown);
};

}  // namespace gt
