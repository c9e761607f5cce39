#pragma once
// The picture of the last drawn frame, kept in an offscreen framebuffer (colour and depth) of
// the screen's size. A frame redraws only its damaged rectangles into it and copies it to the
// screen, so a frame in which one ball moves does not pay for the whole backdrop, glass and
// interface again. Needs a current GLES 3 context from first use until destruction.

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/render/gl/gl_shader.h"

namespace gt {

class DamageRegion;

class FrameCache {
 public:
  /// `depth`: with a depth and stencil buffer (a layer the 3D scene is drawn into).
  /// `copies_with`: a cache whose copy program, and depth buffer when this one needs one, it
  /// uses (it must outlive this one): every program a software GL draws with keeps its
  /// machine code, and a depth buffer is as large as the picture.
  explicit FrameCache(bool depth = true, FrameCache* copies_with = nullptr)
      : copies_with_(copies_with), with_depth_(depth) {}
  ~FrameCache();
  /// Whether the current context can make a layer with depth and stencil (tried at a small
  /// size): when it cannot, frames are drawn straight to the screen, which then needs a
  /// depth buffer of its own.
  static bool layers_work();
  FrameCache(const FrameCache&) = delete;
  FrameCache& operator=(const FrameCache&) = delete;

  /// Binds the kept framebuffer, made anew at `size` when the size changed. False when it
  /// cannot be made (the frame is then drawn straight to the screen). `fresh` is set when
  /// it holds no picture yet: everything must be drawn.
  bool bind(glm::ivec2 size, bool& fresh);
  /// Copies the kept picture to the screen's framebuffer, which stays bound.
  void show();
  /// The same, inside `region` only: for a screen that still holds the rest.
  void show(const DamageRegion& region);
  /// Copies the kept picture into the framebuffer bound now, inside `region` only.
  void copy_into_bound(const DamageRegion& region);
  /// Gives a frame made without depth a depth and stencil buffer, kept until the size
  /// changes (what moves over the board is drawn into it with them): the one of the cache it
  /// copies with, when that has one of this size. False when it cannot have one.
  bool add_depth_stencil();
  /// Whether it holds a picture of `size` (a bind() would not report it fresh).
  bool holds(glm::ivec2 size) const { return valid_ && !failed_ && size_ == size; }
  /// Forgets the picture (the next bind() reports it fresh).
  void invalidate() { valid_ = false; }

 private:
  void release();
  bool ready_copy();
  void copy(const DamageRegion* region);

  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;  // colour is a texture, drawn by show()
  // The copy to the screen is a triangle over it, with a program of our own: a software GL
  // makes the framebuffer blit's shader anew in every context (tens of milliseconds on the
  // first frame), while ours comes from its shader cache.
  GlShader copy_;
  GLuint copy_vao_ = 0;
  bool copy_failed_ = false;
  FrameCache* copies_with_ = nullptr;
  glm::ivec2 size_{0};
  bool valid_ = false;
  bool failed_ = false;  // made once and incomplete: not tried again at this size
  bool with_depth_ = true;
  bool depth_failed_ = false;  // add_depth_stencil() failed at this size
  bool depth_shared_ = false;  // depth_ is the other layer's (see copies_with_)
};

}  // namespace gt
