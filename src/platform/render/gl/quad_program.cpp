/*
 * Builds a single GLSL program with two paths, switched by the u_copy uniform: quads placed in
 * pixels, and a copy over the whole viewport. build() has to succeed before either use_ method,
 * which write through the uniform locations it looks up. Both set u_copy each time, because a
 * uniform keeps its value from one draw to the next.
 */
#include "platform/render/gl/quad_program.h"

namespace gt {
namespace {

// In copy mode vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle that covers the
// viewport once clipped.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform bool u_copy;
out vec2 v_uv;
out vec4 v_color;
void main() {
  if (u_copy) {
    // One triangle over the whole viewport.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_uv = vec2(0.0);
    v_color = vec4(1.0);
    gl_Position = vec4(p, 0.0, 1.0);
    return;
  }
  v_uv = a_uv;
  // Premultiplied, to match the textures.
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform bool u_copy;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  if (u_copy) o_color = texelFetch(u_texture, ivec2(gl_FragCoord.xy), 0);
  else o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace

bool QuadProgram::build(std::string& error) {
  if (!shader_.build(kVertex, kFragment, error)) return false;
  screen_ = shader_.uniform("u_screen");
  copy_ = shader_.uniform("u_copy");
  return true;
}

void QuadProgram::use_for_quads(glm::ivec2 screen) const {
  shader_.use();
  glUniform1i(copy_, 0);
  glUniform2f(screen_, static_cast<float>(screen.x), static_cast<float>(screen.y));
}

void QuadProgram::use_for_copy() const {
  shader_.use();
  glUniform1i(copy_, 1);
}

}  // namespace gt
