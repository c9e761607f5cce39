/*
 * Finds a drawn element's screen rectangle by handing its node to Rect.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/rect.h"

namespace gt {

ScreenRect Graphic::screen_rect() const { return Rect::screen_rect_of(node()); }

}  // namespace gt
