#pragma once
// How a surface is shaded. Shared: renderers hold std::shared_ptr<Material>, so one change of
// colour reaches every surface drawn with it. Main thread only.

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace gt {

enum class MaterialKind {
  Lit,    // opaque, diffuse with a glossy highlight
  Glass,  // transparent, bright fresnel rim
  Water,  // tinted translucent body
  Unlit,  // flat colour; blended when alpha < 1
  // Opaque surface styles of game pieces; each is its own program.
  Metal,   // polished metal: the colour tints a mirrored studio sky
  Marble,  // a glass marble: deep tinted glass with a bright swirl of the colour inside
  Face,    // lit like Lit, with a cheerful face painted on the side that looks along +z
  Glow,    // a neon light: bright core, saturated rim, no shading
};

struct MaterialDef {
  std::string name{};
  MaterialKind kind = MaterialKind::Lit;
  /// Linear-ish RGBA in 0..1 (the shaders treat it as display colour).
  glm::vec4 color{1.f};
  /// 0 = matte, 1 = mirror-sharp highlight.
  float glossiness = 0.5f;
};

class Material {
 public:
  explicit Material(MaterialDef def);
  static std::shared_ptr<Material> create(MaterialDef def);

  const std::string& name() const { return name_; }
  MaterialKind kind() const { return kind_; }
  /// The main colour.
  const glm::vec4& color() const { return color_; }
  void set_color(const glm::vec4& color) { color_ = color; }
  float glossiness() const { return glossiness_; }
  /// Clamped to 0..1.
  void set_glossiness(float glossiness);
  /// Drawn in the blended pass, after every opaque surface, back to front.
  bool is_transparent() const;

 private:
  std::string name_;
  MaterialKind kind_;
  glm::vec4 color_;
  float glossiness_;
};

}  // namespace gt
