#pragma once
// The one program that draws the interface's textured quads and copies the offscreen layers
// texel for texel: every program a software GL draws with keeps about a megabyte of its memory
// (its linked form and the machine code of each state it is drawn in), so the two share it.
// Needs a current GLES 3 context from build() until destruction.

#include <string>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/render/gl/gl_shader.h"

namespace gt {

class QuadProgram {
 public:
  /// Compiles and links; on failure returns false with the driver's log in `error`.
  bool build(std::string& error);
  bool ready() const { return shader_.id() != 0; }
  /// Quads: attribute 0 the position in pixels of a `screen`-sized viewport (y down),
  /// 1 the texture coordinate, 2 the straight-alpha colour; the texture (unit 0) is
  /// premultiplied and multiplied by the colour.
  void use_for_quads(glm::ivec2 screen) const;
  /// One triangle over the viewport (glDrawArrays(GL_TRIANGLES, 0, 3), no attributes) that
  /// writes each pixel the texel of the same place of the texture on unit 0.
  void use_for_copy() const;

 private:
  GlShader shader_;
  GLint screen_ = -1, copy_ = -1;
};

}  // namespace gt
