/*
 * Edits a line of UTF-8 text and keeps its label, placeholder and caret in step. A single shared
 * reference names the field with the keyboard; focus() and blur() move it, and has_focus() is
 * derived from it. Each edit ends in refresh() and then on_value_changed, so listeners find the
 * label already updated.
 */
#include "platform/ui/input_field.h"

#include "platform/core/time.h"
#include "platform/ui/label.h"

namespace gt {
namespace {
Ref<InputField>& focus_ref() {
  static Ref<InputField> field;
  return field;
}
constexpr float kBlinkPeriod = 1.f;  // seconds, half shown and half hidden
}  // namespace

InputField* InputField::focused() {
  // An inactive field reads as unfocused though the reference stays, so it has the keyboard again
  // once active, unless the reference has moved on.
  InputField* f = focus_ref().get();
  return f && f->is_active() ? f : nullptr;
}

void InputField::on_create() {
  text_.reserve(32);
  refresh();
}

std::size_t InputField::code_points(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void InputField::set_text(std::string_view text) {
  if (character_limit > 0) {
    // Cut at a code point boundary.
    std::size_t points = 0, end = 0;
    // With a limit of 2, "aéb" stops at the 'b', the third code point, and keeps the first three
    // bytes.
    for (; end < text.size(); ++end) {
      if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 &&
          ++points > static_cast<std::size_t>(character_limit))
        break;
    }
    text = text.substr(0, end);
  }
  text_.assign(text);
  refresh();
  on_value_changed.invoke();
}

void InputField::focus() {
  if (!is_active() || !interactable()) return;
  // The other field is blurred before the reference moves, as blur() does nothing for a field that
  // no longer holds it.
  if (InputField* other = focused(); other && other != this) other->blur();
  focus_ref() = this;
  blink_ = 0.f;
  refresh();
}

void InputField::blur() {
  if (focus_ref().get() != this) return;
  focus_ref() = {};
  refresh();
}

void InputField::type(std::string_view typed) {
  bool changed = false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '\b') {
      while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
      if (!text_.empty()) text_.pop_back();
      changed = true;
    } else if (c == '\n') {
      if (changed) {
        refresh();
        on_value_changed.invoke();
        changed = false;
      }
      // Focus goes before on_submit runs, so a listener can focus a field and have it stick. Bytes
      // after the Return are dropped.
      blur();
      on_submit.invoke();
      return;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      const bool starts_point = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      if (starts_point && character_limit > 0 &&
          code_points(text_) >= static_cast<std::size_t>(character_limit)) {
        // Skip the whole code point.
        while (i + 1 < typed.size() && (static_cast<unsigned char>(typed[i + 1]) & 0xC0) == 0x80) ++i;
        continue;
      }
      text_.push_back(c);
      changed = true;
    }
  }
  if (!changed) return;
  blink_ = 0.f;
  refresh();
  on_value_changed.invoke();
}

void InputField::on_frame() {
  if (!caret) return;
  if (!has_focus()) {
    caret->hide();
    return;
  }
  blink_ += Time::unscaled_delta_time();
  if (blink_ >= kBlinkPeriod) blink_ -= kBlinkPeriod;
  caret->set_active(blink_ < kBlinkPeriod * 0.5f);
}

void InputField::refresh() {
  if (text_component) text_component->set_text(text_);
  if (placeholder) placeholder->node().set_active(text_.empty() && !has_focus());
  if (caret) caret->set_active(has_focus());
}

}  // namespace gt
