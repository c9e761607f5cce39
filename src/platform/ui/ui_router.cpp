/*
 * Turns pointer and keyboard input into calls on widgets. process() finds the topmost graphic
 * under the pointer, then climbs from it to the nearest enabled Selectable and ScrollView. A press
 * is remembered in pressed_ and drag_target_ across calls, and once it becomes a drag it no longer
 * clicks. The commands at the end look a widget up by name instead, without a hit test.
 */
#include "platform/ui/ui_router.h"

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/toggle.h"

namespace gt {
namespace {

template <class T>
T* first_enabled_in_parents(Node& node) {
  // Starts at the node itself; a disabled match is passed over and the search goes on upwards.
  for (Node* n = &node; n; n = n->parent())
    for (auto& b : n->behaviours())
      if (auto* t = dynamic_cast<T*>(b.get()); t && t->enabled()) return t;
  return nullptr;
}

}  // namespace

UiRouter& UiRouter::main() {
  static UiRouter router;
  return router;
}

bool UiRouter::is_root(const Canvas& canvas) {
  Node* parent = canvas.node().parent();
  return !parent || !parent->find_in_parents<Canvas>();
}

Graphic* UiRouter::hit_in(Node& node, glm::vec2 point) {
  if (!node.active_self() || node.is_destroying()) return nullptr;
  // Content of a scroll view outside its viewport is clipped away.
  bool clipped = false;
  if (auto* sv = node.get<ScrollView>(); sv && sv->enabled())
    clipped = !sv->viewport_rect().contains(point);
  // Only the children are clipped: the scroll view's own graphics can still be hit below.
  if (!clipped) {
    // Last child first, so the later of two overlapping siblings takes the point.
    for (std::size_t i = node.child_count(); i-- > 0;)
      if (Graphic* g = hit_in(node.child(i), point)) return g;
  }
  // Children draw over their parent, so the node itself comes last.
  for (auto& b : node.behaviours()) {
    auto* g = dynamic_cast<Graphic*>(b.get());
    if (g && g->enabled() && g->raycast_target() && g->screen_rect().contains(point)) return g;
  }
  return nullptr;
}

Graphic* UiRouter::topmost_at(glm::vec2 screen_point) const {
  Graphic* found = nullptr;
  Canvas::each_in_order(scenes(), true, [&](Canvas& c) {
    // The first hit stands. Nested canvases are skipped because hit_in() reaches them as children
    // of their root.
    if (!found && c.is_active() && is_root(c)) found = hit_in(c.node(), screen_point);
  });
  return found;
}

Selectable* UiRouter::selectable_at(glm::vec2 screen_point) const {
  Graphic* g = topmost_at(screen_point);
  return g ? first_enabled_in_parents<Selectable>(g->node()) : nullptr;
}

ScrollView* UiRouter::scroll_view_of(Node& node) {
  return first_enabled_in_parents<ScrollView>(node);
}

void UiRouter::process(const Pointer& pointer) {
  // The wheel scrolls the scroll view under the pointer, as a drag of a few notches would.
  if (pointer.wheel != 0.f)
    if (Graphic* g = topmost_at(pointer.position))
      if (ScrollView* sv = scroll_view_of(g->node()); sv && sv->is_active())
        sv->wheel_by({0.f, pointer.wheel * kWheelStep});
  if (pointer.pressed_this_frame) {
    // Ends an earlier press that is still open, without a click.
    reset();
    press_position_ = last_position_ = pointer.position;
    // A press elsewhere takes the keyboard from the field that has it.
    if (InputField* field = InputField::focused(); field && selectable_at(pointer.position) != field)
      field->blur();
    if (Graphic* g = topmost_at(pointer.position)) {
      Selectable* s = first_enabled_in_parents<Selectable>(g->node());
      // A locked widget ends the search, so its press does not fall to a Selectable further up;
      // the scroll view can still be dragged.
      if (s && s->interactable()) {
        pressed_ = s;
        s->pointer_down();
      }
      drag_target_ = scroll_view_of(g->node());
    }
  }

  if (pointer.held || pointer.released_this_frame) {
    ScrollView* sv = drag_target_.get();
    if (sv && !dragging_ &&
        glm::length(pointer.position - press_position_) >= kDragThreshold) {
      dragging_ = true;
      sv->set_dragging(true);
      // A drag is not a click on the button it started on.
      if (Selectable* s = pressed_.get()) s->pointer_up(false);
      pressed_ = {};
      // Goes back to the press point so that the first drag step includes the distance covered
      // before the threshold.
      last_position_ = press_position_;
    }
    if (sv && dragging_ && sv->is_active()) sv->drag_by(pointer.position - last_position_);
    last_position_ = pointer.position;
  }

  // A press and release in the same call get here with pressed_ set, so a quick tap still clicks.
  if (pointer.released_this_frame) {
    if (Selectable* s = pressed_.get()) {
      // Emptied before the hooks run, so that reset() finds no press left to cancel.
      pressed_ = {};
      s->pointer_up(selectable_at(pointer.position) == s);
    }
    reset();
  }
}

void UiRouter::process_text(std::string_view typed) {
  if (typed.empty()) return;
  if (InputField* field = InputField::focused()) field->type(typed);
}

void UiRouter::reset() {
  if (ScrollView* sv = drag_target_.get()) sv->set_dragging(false);
  Selectable* s = pressed_.get();
  pressed_ = {};
  if (s) s->pointer_up(false);
  drag_target_ = {};
  dragging_ = false;
}

UiCommand UiRouter::click(std::string_view name) const {
  Button* b = find_shown<Button>(name);
  if (!b) return UiCommand::kNotFound;
  return b->click() ? UiCommand::kDone : UiCommand::kNotInteractable;
}

UiCommand UiRouter::set_text(std::string_view name, std::string_view text) const {
  InputField* field = find_shown<InputField>(name);
  if (!field) return UiCommand::kNotFound;
  if (!field->interactable()) return UiCommand::kNotInteractable;
  field->set_text(text);
  return UiCommand::kDone;
}

UiCommand UiRouter::set_toggle(std::string_view name, bool on) const {
  Toggle* t = find_shown<Toggle>(name);
  if (!t) return UiCommand::kNotFound;
  if (!t->interactable()) return UiCommand::kNotInteractable;
  if (t->is_on() == on) return UiCommand::kDone;
  // Going through click() runs the press and release hooks as a tap would; the flip gives the
  // wanted state because the two differ here.
  return t->click() ? UiCommand::kDone : UiCommand::kNotInteractable;
}

}  // namespace gt
