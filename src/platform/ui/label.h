#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/graphic.h"

namespace gt {

/// Where text sits inside its rectangle.
enum class TextAlignment : std::uint8_t {
  kUpperLeft, kUpperCenter, kUpperRight,
  kMiddleLeft, kMiddleCenter, kMiddleRight,
  kLowerLeft, kLowerCenter, kLowerRight,
};

/// A line or block of text.
class Label : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text) { SceneRevision::set(text_, std::move(text)); }

  /// Reference pixels; values below 1 read as 1.
  int font_size() const { return font_size_; }
  void set_font_size(int size) { SceneRevision::set(font_size_, size < 1 ? 1 : size); }

  TextAlignment alignment() const { return alignment_; }
  void set_alignment(TextAlignment a) { SceneRevision::set(alignment_, a); }

  /// A text wider than its rectangle breaks into lines at spaces (otherwise it is drawn
  /// smaller until it fits on one line).
  bool wrap() const { return wrap_; }
  void set_wrap(bool on) { SceneRevision::set(wrap_, on); }

  /// Markup tags such as <color> and <b> are read instead of shown.
  bool rich_text() const { return rich_text_; }
  void set_rich_text(bool on) { SceneRevision::set(rich_text_, on); }

 private:
  std::string text_;
  int font_size_ = 40;
  TextAlignment alignment_ = TextAlignment::kMiddleCenter;
  bool rich_text_ = true;
  bool wrap_ = false;
};

}  // namespace gt
