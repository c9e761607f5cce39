#pragma once
// Colour symbols for colour-blind play: with the "Symbols" switch on (preference, 1 = on,
// missing = off), every ball carries a small flat shape that belongs to its colour id, drawn in
// black or white, whichever stands out from the ball's own colour, so the board can be played
// without telling colours apart. The symbol is a child of the ball, so it turns and travels
// with it, and it follows whatever material the ball wears (any theme).

#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/single_instance.h"

namespace gt {

class Material;
class Mesh;
class MeshRenderer;
class Ball;

class BallSymbols : public SingleInstance<BallSymbols> {
 public:
  static constexpr const char* kKey = "Symbols";
  /// Distinct shapes; colour ids past the last start over.
  static constexpr int kShapes = 12;

  /// The switch as stored (read once when the scene is built; written by set_enabled). The
  /// settings panel's `Symboltoggle` shows and sets it.
  bool enabled() const { return enabled_; }
  /// Stores the switch (1 on, 0 off); every ball follows at its next frame.
  void set_enabled(bool on);

  /// The shape of colour id `colour` (1 upwards), in the xy plane facing +z, within a unit disc.
  static const std::shared_ptr<Mesh>& mesh_for(int32_t colour);
  /// Black or white ink for a ball whose own colour is `ball` (linear 0..1).
  static const std::shared_ptr<Material>& ink_for(const glm::vec4& ball);

 protected:
  void on_instance_create() override;

 private:
  bool enabled_ = false;
};

/// On each ball: shows, hides and re-dresses the ball's symbol child when the switch, the
/// ball's colour id or its material changes. Costs two compares a frame; allocates nothing.
class BallSymbol : public Behaviour {
 public:
  /// The child node that carries the symbol's renderer (set by the ball's template).
  Node* symbol = nullptr;
  /// The switch (set by the ball's template).
  const BallSymbols* symbols = nullptr;

 protected:
  void on_frame() override;

 private:
  Ball* ball_ = nullptr;
  MeshRenderer* body_ = nullptr;
  MeshRenderer* ink_ = nullptr;
  bool shown_ = false;
  int32_t colour_ = -1;
  const Material* material_ = nullptr;
  const Mesh* body_mesh_ = nullptr;
};

}  // namespace gt
