#pragma once
// A one-line text field: a click gives it the keyboard, typed characters go into its text
// label, Backspace takes the last character back and Return submits. One field has the
// keyboard at a time; a press anywhere else takes it away. Main thread only.

#include <string>
#include <string_view>

#include "platform/ui/selectable.h"

namespace gt {

class Label;

class InputField : public Selectable {
 public:
  /// Shows the text (set by the scene builder; may be null).
  Label* text_component = nullptr;
  /// Shown instead of the text while it is empty (may be null).
  Label* placeholder = nullptr;
  /// Shown, blinking, while the field has the keyboard (may be null).
  Node* caret = nullptr;
  /// Longest text in characters (UTF-8 code points); 0 for no limit.
  int character_limit = 0;

  const std::string& text() const { return text_; }
  /// Replaces the text as given (cut at the limit); the listeners of on_value_changed run.
  void set_text(std::string_view text);

  /// Runs after every change of the text.
  UiEvent<> on_value_changed;
  /// Runs when Return is typed; the field then lets go of the keyboard.
  UiEvent<> on_submit;

  /// The field with the keyboard, or null.
  static InputField* focused();
  void focus();
  /// Lets go of the keyboard if this field has it.
  void blur();
  bool has_focus() const { return focused() == this; }

  /// Applies typed characters: UTF-8 text, '\b' for Backspace, '\n' for Return.
  void type(std::string_view typed);

 protected:
  void clicked() override { focus(); }
  void on_create() override;
  void on_frame() override;

 private:
  void refresh();
  static std::size_t code_points(std::string_view s);

  std::string text_;
  float blink_ = 0.f;
};

}  // namespace gt
