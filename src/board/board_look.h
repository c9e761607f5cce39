#pragma once
// The board's side of a theme change: the pooled tubes and balls, in play or parked, wear the
// theme in use, so a copy taken later already wears it.

#include <memory>
#include <span>

namespace gt {

class Mesh;
class ObjectPooler;
class Stylecontroller;

/// Makes every pooled ball's rubber copies of `ball_meshes` (every theme's ball).
void prepare_pooled_balls(ObjectPooler& pool, std::span<const std::shared_ptr<Mesh>> ball_meshes);
/// Puts the style's ball and tube meshes and materials on every pooled copy.
void dress_pooled_board(ObjectPooler& pool, const Stylecontroller& style);

}  // namespace gt
