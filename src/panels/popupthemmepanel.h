#pragma once
// The short reward popup: shown, it plays its entrance ("themepopup"), and about two seconds
// later plays it back and hides itself. It announces gold, a new theme, and the end of the
// levels.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class Label;
class Rect;

/// Where one piece of the popup stands in one of its layouts (reference pixels).
struct PopupPlace {
  Rect* rect = nullptr;
  glm::vec2 at{0.f};
  glm::vec2 size{0.f};
};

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

  /// The popup's two layouts (set by the scene): the card it opens as, and a low banner for
  /// gold announced on a screen whose upper half is taken.
  std::vector<PopupPlace> card_layout;
  std::vector<PopupPlace> banner_layout;

  /// Shows the body in its card layout and starts the routine that rewinds and hides it again.
  void OpenPopUp();
  /// Lays the opened popup out as the banner (until the next opening).
  void show_as_banner();
  /// Hides the body at once (and the end-of-levels control). A running routine goes on.
  void ClosePanel();

  /// The popup's text: the first label under the popup, which lies under `ThemeImage`
  /// (found on creation when unset). Callers fill it right after opening the popup.
  Label* PopupText = nullptr;

  void set_text(const std::string& text);
  /// Past the last level: the popup says so, and the start-again control stays up.
  void ShowLevelsDone();
  /// Puts the start-again control away: any other board (a replay, the daily) stands there.
  void HideLevelsDone();

 protected:
  void on_instance_create() override;

 private:
  Routine Open();
  void show_body(bool shown);
  static void lay_out(const std::vector<PopupPlace>& places);
};

}  // namespace gt
