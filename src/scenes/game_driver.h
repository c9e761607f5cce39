#pragma once

namespace gt {

class HeadlessDriver;

/// The game's state fields (level, gold, playing, board, undo, panels) and `tap-tube ID`.
void register_game_driver(HeadlessDriver& driver);

}  // namespace gt
