#pragma once
// The rate-the-game prompt, asked on every tenth level until the player submits four stars or
// more, which opens the store page and ends the asking for good.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/single_instance.h"

namespace gt {

class OpenPanels;

class Button;

class RatePanel : public SingleInstance<RatePanel> {
 public:
  /// The open panels of the screen, told when this one opens and closes (set by the scene).
  OpenPanels* open_panels = nullptr;
  static constexpr const char* kRatedKey = "rated";
  static constexpr int32_t kSendOn = 4;  // ratings from here on are sent to the store
  static constexpr float kScaleDelay = 0.25f;
  static constexpr float kScaleSeconds = 0.25f;

  std::vector<Button*> starbtns;  // from the first star
  glm::vec4 ratecolor{1.f};
  glm::vec4 hidecolor{0.5f};
  Transform* _RatePanel = nullptr;  // the prompt's root, shown and hidden
  Transform* _RateTable = nullptr;  // the card that scales in
  int32_t ratevalue = 0;
  Transform* Stars = nullptr;

  /// Rated once "rated" holds 1; any other value, or none, reads as not rated. Writing false
  /// does nothing.
  bool rated() const;
  void set_rated(bool value);

  /// Opens the prompt unless the player has rated, with no star chosen, and pauses play.
  void CheckRate();
  void rate(int32_t value);
  void LateBTN();
  void Submit();

 private:
  void color_stars(int32_t lit);
};

}  // namespace gt
