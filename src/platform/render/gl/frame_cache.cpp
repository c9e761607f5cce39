/*
 * Holds a colour texture, and for some caches a depth-stencil renderbuffer, behind one framebuffer
 * object, and copies the colour out to another framebuffer. bind() builds these for a size and
 * remembers a failure, so later calls at that size return false without retrying. Copies first ask
 * ready_copy() whether the triangle program is usable and otherwise fall back to a blit. A cache
 * given copies_with_ borrows that cache's program and vertex array, and sometimes its depth
 * buffer, which it must not delete. Damage rectangles count y down from the top, so the copies
 * flip them for GL.
 */
#include "platform/render/gl/frame_cache.h"

#include <string>

#include "platform/log/log.h"
#include "platform/render/damage_region.h"

namespace gt {
namespace {

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle that covers the whole clip
// square without a vertex buffer.
constexpr const char* kCopyVertex = R"(#version 300 es
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Fetches the texel at the pixel's own coordinates, unfiltered, so source and target must share
// size and origin.
constexpr const char* kCopyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_frame;
out vec4 o_color;
void main() { o_color = texelFetch(u_frame, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

FrameCache::~FrameCache() {
  release();
  if (copy_vao_) glDeleteVertexArrays(1, &copy_vao_);
}

// Tries a real bind() with the constructor's defaults, which include depth; the probe's destructor
// frees what it made. Framebuffer 0 is left bound, whatever was bound before.
bool FrameCache::layers_work() {
  FrameCache probe;
  bool fresh = false;
  const bool made = probe.bind({16, 16}, fresh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return made;
}

// Leaves size_ alone, so after a failed build bind() sees the same size and stops at failed_. The
// copy program and its vertex array do not depend on the size and survive.
void FrameCache::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_ && !depth_shared_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  depth_shared_ = false;
  valid_ = false;
}

bool FrameCache::bind(glm::ivec2 size, bool& fresh) {
  if (size.x <= 0 || size.y <= 0) return false;
  if (size != size_) {
    release();
    size_ = size;
    failed_ = false;
    depth_failed_ = false;
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    if (with_depth_) glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Immutable storage cannot be resized, which is why a new size starts from new objects.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (depth_) {
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      // With stencil, so a layer of the same size can draw into it too (add_depth_stencil()).
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log_warning("render: no offscreen frame of {}x{}; every frame is drawn whole", size.x, size.y);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      release();
      failed_ = true;
    }
  }
  if (failed_) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The picture counts as held from here on, before anything is drawn, so a caller told `fresh`
  // must draw all of it or call invalidate().
  fresh = !valid_;
  valid_ = true;
  return true;
}

bool FrameCache::add_depth_stencil() {
  if (depth_) return true;
  if (!framebuffer_ || failed_ || depth_failed_) return false;
  // Attaching needs this cache's framebuffer bound, so the caller's binding is saved here and put
  // back on success and failure alike.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // The other layer's depth and stencil, when it has them at this size: neither layer keeps
  // depth from one pass to the next (each pass clears, or overwrites, what it draws in).
  const FrameCache* other = copies_with_;
  // Requiring with_depth_ means the other cache made its depth buffer itself in bind(), so a
  // borrowed buffer is never lent on.
  const bool shared = other && other->depth_ && other->with_depth_ && other->size_ == size_ && !other->failed_;
  if (shared) {
    depth_ = other->depth_;
  } else {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  depth_shared_ = shared;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Detached first, so the framebuffer is usable again with colour only; a borrowed buffer is
    // left to its owner. depth_failed_ then stops further attempts until bind() sees another size.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (!depth_shared_) glDeleteRenderbuffers(1, &depth_);
    depth_ = 0;
    depth_shared_ = false;
    depth_failed_ = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return depth_ != 0;
}

// Builds the program on first use, in the cache that owns it. A failure is remembered, so the
// warning is logged once and later copies blit.
bool FrameCache::ready_copy() {
  if (copies_with_) return copies_with_->ready_copy();
  if (!copy_vao_ && !copy_failed_) {
    std::string why;
    if (copy_.build(kCopyVertex, kCopyFragment, why)) {
      glGenVertexArrays(1, &copy_vao_);
    } else {
      copy_failed_ = true;
      log_warning("render: the offscreen frame is copied by a blit ({})", why);
    }
  }
  return copy_vao_ != 0;
}

void FrameCache::show() {
  if (!ready_copy()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  copy(nullptr);
}

// An empty region copies nothing, but the screen's framebuffer still ends up bound.
void FrameCache::show(const DamageRegion& region) {
  if (region.whole()) return show();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  copy_into_bound(region);
}

void FrameCache::copy_into_bound(const DamageRegion& region) {
  if (region.empty()) return;
  if (!ready_copy()) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    for (const DamageRegion::Rect& r : region.rects()) {
      // Flips top-down y to GL's bottom-up y: at height 600, a rectangle from y 10 to 40 becomes
      // 560 to 590.
      const GLint y0 = size_.y - r.max.y, y1 = size_.y - r.min.y;
      glBlitFramebuffer(r.min.x, y0, r.max.x, y1, r.min.x, y0, r.max.x, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return;
  }
  copy(&region);
}

// Draws into whatever framebuffer is bound, and needs ready_copy() to have returned true. The four
// enable flags are put back at the end; the viewport, active texture unit and current program stay
// as set here.
void FrameCache::copy(const DamageRegion* region) {
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND),
                  cull = glIsEnabled(GL_CULL_FACE), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, size_.x, size_.y);
  const FrameCache& program = copies_with_ ? *copies_with_ : *this;
  program.copy_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(program.copy_vao_);
  if (!region || region->whole()) {
    glDisable(GL_SCISSOR_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (const DamageRegion::Rect& r : region->rects()) {
      // The full triangle is drawn for each rectangle and the scissor box cuts it down, so pixels
      // outside the region keep their contents.
      glScissor(r.min.x, size_.y - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (blend) glEnable(GL_BLEND);
  if (cull) glEnable(GL_CULL_FACE);
  // Scissoring may have been switched either way above, so it needs both branches; the other three
  // were only switched off.
  if (scissor) glEnable(GL_SCISSOR_TEST);
  else glDisable(GL_SCISSOR_TEST);
}

}  // namespace gt
