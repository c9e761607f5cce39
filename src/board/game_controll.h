#pragma once
// The board controller of the game scene: builds levels from their assets, checks for the win
// and rebuilds the board for the next level or a restart.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "board/level_asset.h"
#include "platform/core/single_instance.h"

namespace gt {

class Ball;
class Button;
class Column;

class GameControll : public SingleInstance<GameControll> {
 public:
  /// The asset of the level on the board (null while the board is empty).
  const LevelAsset* Level = nullptr;
  Transform* row1 = nullptr;
  Transform* row2 = nullptr;
  Ball* Ballchoise = nullptr;
  Column* Columnchoise = nullptr;
  int32_t Maxball = 4;
  std::vector<Column*> columnList;
  bool _removeballed = false;
  bool _addcolumned = false;
  bool _playing = false;
  glm::vec3 LocalPosRow1{0.f};
  int32_t MaxLevel = 0;
  Button* AddcolumnBTN = nullptr;

  void CreateLevel();
  void instantiateColumn(const glm::vec3& Row1Pos, bool row2active, int32_t row1maxColumn);
  void instantiatetoRow(const ColumnAsset& column, Transform& row);
  void NextLevel();
  void ResetLevel();
  void Runlevel();
  void CheckWin();
  void ResetALlLevel();

  /// Tube count -> (row 1 capacity, row 2 shown).
  static int32_t row1_capacity(std::size_t tube_count);

  /// Counts board builds; a callback scheduled for one board can tell it was replaced.
  std::uint64_t build_serial() const { return build_serial_; }

 protected:
  void on_instance_create() override;
  void on_start() override;

 private:
  void park(Node& node);
  std::uint64_t build_serial_ = 0;
};

}  // namespace gt
