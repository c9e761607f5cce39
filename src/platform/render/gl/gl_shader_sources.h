#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace gt::glsl {

// Meshes, drawn instanced: each instance brings its model and normal matrices, its colour and
// its glossiness. The highlight's exponent and strength depend on the glossiness only, so
// they are worked out here once per vertex rather than per pixel.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normal_matrix;
layout(location = 10) in vec4 a_color;
layout(location = 11) in float a_gloss;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
out vec3 v_view;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_local;
flat out vec4 v_color;
flat out vec2 v_shine;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_local = a_position;
  v_view = u_camera_pos - world.xyz;
  v_normal = a_normal_matrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  v_shine = vec2(mix(8.0, 160.0, a_gloss * a_gloss), mix(0.15, 1.0, a_gloss));
  gl_Position = u_view_proj * world;
}
)";

// Shared head of the lit fragment programs: one key light plus a sky/ground ambient. The
// renderer puts it in front of each body below.
inline constexpr const char* kLightingPrelude = R"(#version 300 es
precision highp float;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_sky;
uniform vec3 u_ground;
in vec3 v_view;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec2 v_shine;
out vec4 o_color;
vec3 surface_normal() {
  vec3 n = normalize(v_normal);
  return gl_FrontFacing ? n : -n;
}
vec3 ambient(vec3 n) { return mix(u_ground, u_sky, n.y * 0.5 + 0.5); }
float highlight(vec3 n, vec3 v) {
  vec3 h = normalize(u_light_dir + v);
  return pow(max(dot(n, h), 0.0), v_shine.x) * v_shine.y;
}
// An opaque body of colour `base`: diffuse under the key light and ambient, a glossy
// highlight, a faint sky rim.
vec3 lit(vec3 base, vec3 n, vec3 v) {
  float ndl = max(dot(n, u_light_dir), 0.0);
  vec3 color = base * (ambient(n) + u_light_color * ndl);
  color += vec3(highlight(n, v));
  color += u_sky * pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.3;
  return color;
}
)";

// Opaque lit.
inline constexpr const char* kLitFragment = R"(
void main() {
  vec3 n = surface_normal();
  o_color = vec4(lit(v_color.rgb, n, normalize(v_view)), 1.0);
}
)";

// Glass: nearly clear face-on, bright towards the silhouette (fresnel), a lit lip band at the
// top of the shape (uv.y past 1 is the rounded lip).
inline constexpr const char* kGlassFragment = R"(
void main() {
  vec3 n = surface_normal();
  vec3 v = normalize(v_view);
  float facing = abs(dot(n, v));
  float fresnel = (1.0 - facing) * (1.0 - facing);
  float spec = highlight(n, v);
  float lip = smoothstep(0.995, 1.0, v_uv.y);
  vec3 color = mix(v_color.rgb * ambient(n), vec3(1.0), clamp(fresnel * 0.8 + lip * 0.7, 0.0, 1.0));
  color += vec3(spec);
  float alpha = clamp(v_color.a * 0.25 + fresnel * 0.75 + lip * 0.6 + spec, 0.0, 1.0);
  o_color = vec4(color, alpha);
}
)";

// Water: the tint over what lies behind, a little denser at grazing angles, the flat top
// catching the light.
inline constexpr const char* kWaterFragment = R"(
void main() {
  vec3 n = surface_normal();
  vec3 v = normalize(v_view);
  float facing = abs(dot(n, v));
  float top = smoothstep(0.8, 0.95, n.y);
  vec3 color = v_color.rgb * (0.75 + 0.35 * max(dot(n, u_light_dir), 0.0));
  color = mix(color, vec3(1.0), top * 0.25);
  color += vec3(highlight(n, v) * 0.6);
  float alpha = clamp(v_color.a * (0.5 + 0.5 * (1.0 - facing)) + top * 0.15, 0.0, 1.0);
  o_color = vec4(color, alpha);
}
)";

// Polished metal: the colour lit evenly with a studio mirrored in it (a soft box above, a thin
// horizon line), so the piece reads as metal from any side while its colour stays whole; a
// dark floor reflected over the lower half made every colour a two-tone of itself.
inline constexpr const char* kMetalFragment = R"(
void main() {
  vec3 n = surface_normal();
  vec3 v = normalize(v_view);
  vec3 r = reflect(-v, n);
  float up = r.y;
  float ndl = max(dot(n, u_light_dir), 0.0);
  vec3 color = v_color.rgb * (0.62 + 0.3 * ndl + 0.12 * smoothstep(-0.5, 0.6, up));
  color *= 0.84 + 0.16 * smoothstep(0.0, 0.1, abs(up - 0.05));
  color += mix(v_color.rgb, vec3(1.0), 0.6) * smoothstep(0.6, 0.85, up) * 0.3;
  color += mix(v_color.rgb, vec3(1.0), 0.5) * highlight(n, v);
  o_color = vec4(color, 1.0);
}
)";

// A glass marble: deep tinted glass with two bright ribbons of the colour wound inside, the sky
// at its edge and light gathered on the side away from the lamp.
inline constexpr const char* kMarbleFragment = R"(
void main() {
  vec3 n = surface_normal();
  vec3 v = normalize(v_view);
  float facing = max(dot(n, v), 0.0);
  float swirl = sin(v_uv.x * 12.566 + v_uv.y * 7.0 + sin(v_uv.y * 6.283) * 1.5);
  float ribbon = smoothstep(0.1, 0.5, swirl);
  float ndl = max(dot(n, u_light_dir), 0.0);
  vec3 deep = v_color.rgb * 0.42 + vec3(0.02, 0.03, 0.05);
  vec3 bright = mix(v_color.rgb, vec3(1.0), 0.15) * (0.7 + 0.45 * ndl);
  vec3 color = mix(deep, bright, ribbon);
  color = mix(color, u_sky, pow(1.0 - facing, 3.0) * 0.55);
  color += v_color.rgb * max(-dot(n, u_light_dir), 0.0) * 0.3;
  color += vec3(highlight(n, v) * 1.3);
  o_color = vec4(color, 1.0);
}
)";

// Lit, with a face painted on the side that looks along +z of the mesh: two eyes with a glint,
// rosy cheeks and a smile, in dark ink (light ink on dark colours), anti-aliased per pixel.
inline constexpr const char* kFaceFragment = R"(
in vec3 v_local;
void main() {
  vec3 n = surface_normal();
  vec3 v = normalize(v_view);
  vec3 base = v_color.rgb;
  vec3 d = normalize(v_local);
  vec2 p = d.xy;
  float eyes = min(length(p - vec2(-0.3, 0.2)), length(p - vec2(0.3, 0.2))) - 0.1;
  float smile = max(abs(length(p - vec2(0.0, 0.14)) - 0.42) - 0.05, p.y + 0.06);
  float ink_d = min(eyes, smile);
  float w = fwidth(ink_d) + 1e-4;
  float front = smoothstep(0.25, 0.4, d.z);
  float ink = (1.0 - smoothstep(-w, w, ink_d)) * front;
  float glint_d = min(length(p - vec2(-0.27, 0.24)), length(p - vec2(0.33, 0.24))) - 0.03;
  float glint = (1.0 - smoothstep(-w, w, glint_d)) * front;
  float cheek_d = min(length(p - vec2(-0.5, -0.02)), length(p - vec2(0.5, -0.02)));
  float cheek = (1.0 - smoothstep(0.05, 0.12, cheek_d)) * front * 0.35;
  float luma = dot(base, vec3(0.299, 0.587, 0.114));
  vec3 ink_color = luma < 0.3 ? vec3(0.95) : vec3(0.14, 0.07, 0.08);
  base = mix(base, vec3(1.0, 0.45, 0.5), cheek);
  base = mix(base, ink_color, ink);
  base = mix(base, vec3(1.0), glint);
  o_color = vec4(lit(base, n, v), 1.0);
}
)";

// A neon light: unshaded, a pale hot spot where it faces the eye, the pure colour towards the
// rim. A white core any larger bleaches neighbouring hues into one another.
inline constexpr const char* kGlowFragment = R"(
void main() {
  vec3 n = surface_normal();
  vec3 v = normalize(v_view);
  float facing = max(dot(n, v), 0.0);
  vec3 color = mix(v_color.rgb, vec3(1.0), pow(facing, 12.0) * 0.3) * (0.75 + 0.3 * facing);
  color += vec3(highlight(n, v) * 0.35);
  o_color = vec4(color, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision highp float;
flat in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// The backdrop: a clip-space grid on the far plane with a vertical gradient and a soft glow
// at the upper middle, shaded per vertex (the grid is fine enough for both to look smooth).
inline constexpr const char* kBackdropVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform vec3 u_top;
uniform vec3 u_bottom;
uniform float u_glow;
uniform float u_aspect;
uniform vec4 u_tint;
out vec3 v_color;
void main() {
  float t = smoothstep(0.0, 1.0, a_uv.y);
  vec2 d = vec2((a_uv.x - 0.5) * u_aspect, a_uv.y - 0.72);
  v_color = mix(u_bottom, u_top, t) + vec3(u_glow) * exp(-dot(d, d) * 6.0);
  // A tint laid over everything behind the scene, as a sheet blended over it would be.
  v_color = mix(v_color, u_tint.rgb, u_tint.a);
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

inline constexpr const char* kBackdropFragment = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// Particles: one instanced quad per particle, facing the camera.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_center_size;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_angle_life;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_confetti;
out vec4 v_color;
out vec2 v_corner;
void main() {
  float a = a_angle_life.x;
  vec2 c = a_corner;
  // Confetti is a paper strip that flips as it tumbles; sparks are round.
  if (u_confetti > 0.5) c *= vec2(1.0, 0.55 * abs(cos(a * 1.7)) + 0.1);
  vec2 r = vec2(c.x * cos(a) - c.y * sin(a), c.x * sin(a) + c.y * cos(a));
  vec3 world = a_center_size.xyz + (u_right * r.x + u_up * r.y) * a_center_size.w;
  float life = a_angle_life.y;
  v_color = vec4(a_color.rgb, a_color.a * (1.0 - smoothstep(0.65, 1.0, life)));
  v_corner = a_corner;
  gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
uniform float u_confetti;
in vec4 v_color;
in vec2 v_corner;
out vec4 o_color;
void main() {
  if (u_confetti > 0.5) {
    o_color = v_color;
  } else {
    float d = length(v_corner) * 2.0;
    float glow = clamp(1.0 - d, 0.0, 1.0);
    o_color = vec4(v_color.rgb * glow * glow * v_color.a + vec3(glow * glow * glow) * 0.5, 1.0);
  }
}
)";

}  // namespace gt::glsl
