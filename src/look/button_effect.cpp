#include "look/button_effect.h"

#include "platform/audio/audio_source.h"
#include "platform/tween/tweens.h"
#include "platform/ui/selectable.h"
#include "sound/audio.h"

namespace gt {

void ButtonEffect::on_create() {
  LocalScale = transform().local_scale();
  Selectable* widget = node().get<Selectable>();
  if (!widget) return;
  // The widget lives on this node, so it never outlives this effect.
  widget->on_press.add([this] { OnPointerDown(); });
  widget->on_release.add([this] { OnPointerUp(); });
}

void ButtonEffect::OnPointerDown() {
  if (audio && audio->Button && audio->_OnSound()) audio->Button->play();
  scale_to(LocalScale * kPressedScale);
}

void ButtonEffect::OnPointerUp() { scale_to(LocalScale); }

void ButtonEffect::scale_to(const glm::vec3& end) {
  // One scale tween at a time: a quick release takes over from the press from where it is.
  tween_.kill();
  tween_ = Tweens::scale(node(), end, kSeconds);
}

}  // namespace gt
