#pragma once
// Routes the pointer to the interface. The frame loop calls process() right after
// Input::begin_frame(). A press goes to the topmost element under it; the router never
// consumes it, so the board's ray cast sees the same press. Main thread only.

#include <cstdint>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/scene_manager.h"
#include "platform/input/pointer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"

namespace gt {

class Button;
class Toggle;

/// Outcome of a command of the headless driver on a widget.
enum class UiCommand : std::uint8_t { kDone, kNotFound, kNotInteractable };

class UiRouter {
 public:
  /// The router of the running app.
  static UiRouter& main();

  /// Screen pixels the pointer must travel from the press before a drag of a scroll view
  /// starts (which cancels the click of a button under the press).
  static constexpr float kDragThreshold = 10.f;
  /// Screen pixels a scroll view's content moves for one notch of the mouse wheel (away from
  /// the user moves the content down, showing what is above).
  static constexpr float kWheelStep = 60.f;

  /// The scenes whose canvases take presses: the loaded scenes of `manager` (the app's), or
  /// one scene (tests). Both must outlive the router's use of them.
  void watch(const SceneManager* manager) {
    manager_ = manager;
    scene_ = nullptr;
  }
  void watch(Scene* scene) {
    scene_ = scene;
    manager_ = nullptr;
  }
  std::span<Scene* const> scenes() const {
    if (manager_) return manager_->loaded();
    if (scene_) return scene_->as_list();
    return {};
  }

  /// Handles the frame's pointer: press, drag, wheel, release and click. Allocation-free.
  void process(const Pointer& pointer);
  /// Hands the frame's typed text to the field with the keyboard. Called right after process().
  void process_text(std::string_view typed);
  /// Ends a press in progress without a click (its release listeners run) and stops a drag
  /// (scene change, tests).
  void reset();

  /// The topmost shown, enabled raycast-target graphic containing `screen_point`, searched
  /// in reverse draw order over every canvas, or null (transient: do not store).
  Graphic* topmost_at(glm::vec2 screen_point) const;
  /// The widget a press at `screen_point` would reach: the first enabled button or toggle
  /// on the topmost graphic or its parents, interactable or not; null when none.
  Selectable* selectable_at(glm::vec2 screen_point) const;

  /// Calls `fn(T&)` for each enabled T on a shown node under a canvas, canvases from
  /// bottom to top and each in draw order.
  template <class T, class F>
  void for_each_shown(F&& fn) const {
    Canvas::each_in_order(scenes(), false, [&](Canvas& c) {
      if (c.is_active() && is_root(c)) visit_shown<T>(c.node(), fn);
    });
  }
  /// The first shown T whose node is called `name`, or null.
  template <class T>
  T* find_shown(std::string_view name) const {
    T* found = nullptr;
    for_each_shown<T>([&](T& t) {
      if (!found && t.node().name() == name) found = &t;
    });
    return found;
  }

  /// Clicks the shown button whose node is `name` (press, release and click listeners).
  UiCommand click(std::string_view name) const;
  /// Sets the text of the shown input field whose node is `name`, as typing it would end.
  UiCommand set_text(std::string_view name, std::string_view text) const;
  /// Brings the shown toggle whose node is `name` to `on` by clicking it; nothing when it
  /// already is.
  UiCommand set_toggle(std::string_view name, bool on) const;

 private:
  static bool is_root(const Canvas& canvas);
  template <class T, class F>
  static void visit_shown(Node& node, F& fn) {
    if (!node.active_self() || node.is_destroying()) return;
    // The visitor may run any code: the children are guarded, and ones it adds are not visited.
    Node::Walk walk(node);
    const std::size_t behaviours = node.behaviours().size();
    for (std::size_t i = 0; i < behaviours; ++i)
      if (auto* t = dynamic_cast<T*>(node.behaviours()[i].get()); t && t->enabled()) fn(*t);
    const std::size_t children = node.child_count();
    for (std::size_t i = 0; i < children; ++i) visit_shown<T>(node.child(i), fn);
  }
  static Graphic* hit_in(Node& node, glm::vec2 point);
  static ScrollView* scroll_view_of(Node& node);

  const SceneManager* manager_ = nullptr;
  Scene* scene_ = nullptr;
  Ref<Selectable> pressed_;
  Ref<ScrollView> drag_target_;
  glm::vec2 press_position_{0.f};
  glm::vec2 last_position_{0.f};
  bool dragging_ = false;
};

}  // namespace gt
