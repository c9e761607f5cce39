#pragma once
// The map of levels: chapters of fifty, each won level with its best stars, the level reached
// marked, the levels ahead locked, and each chapter's stars added up on its header. A won
// level's cell plays it again; the cell of the level reached goes back to it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/single_instance.h"

namespace gt {

class Button;
class Datacontroll;
class GameControll;
class Image;
class Label;
class Node;
class OpenPanels;
class Rect;
class ScrollView;

class LevelMap : public SingleInstance<LevelMap> {
 public:
  static constexpr int32_t kChapterSize = 50;

  struct Cell {
    int32_t level = 0;
    Button* button = nullptr;
    Image* image = nullptr;
    Label* number = nullptr;
    Label* stars = nullptr;
  };
  struct Chapter {
    int32_t first = 0;
    int32_t last = 0;
    Node* node = nullptr;  // the header and its cells; hidden while far outside the viewport
    Label* stars = nullptr;
  };
  /// What one level shows.
  struct LevelState {
    int32_t stars = 0;  // best stars won, 0 when never won
    bool locked = false;
    bool current = false;  // the level reached
  };

  // Handed in by the scene before the first frame; each must be there.
  GameControll* game = nullptr;
  Datacontroll* progress = nullptr;
  OpenPanels* open_panels = nullptr;
  ScrollView* scroll = nullptr;
  Rect* content = nullptr;
  Button* LevelsBTN = nullptr;
  /// Says which board a pick gives up, while the one on screen has been played on.
  Label* WarningText = nullptr;
  /// Builds the chapters and cells of `levels` levels under `content` (the scene's builder, run
  /// at the first opening so that a launch does not make two thousand cells).
  std::function<void(LevelMap&, int32_t levels)> build;
  // Filled by `build`, in level order.
  std::vector<Chapter> chapters;
  std::vector<Cell> cells;

  /// Opens the map at the chapter of the level reached, or closes it.
  void Active(bool active);
  bool is_open() const { return open_; }
  /// A press on level `number`'s cell: a won level is replayed, the level reached is played.
  void press_level(int32_t number);
  /// What level `number` shows (as read at the last opening).
  LevelState level_state(int32_t number) const;
  /// Stars won in chapter `index` (0 upwards) out of kMaxStars per level.
  int32_t chapter_stars(std::size_t index) const;
  /// The chapter (0 upwards) at the top third of the viewport.
  std::size_t shown_chapter() const;
  /// Scrolls so that chapter `index` starts at the top of the viewport.
  void scroll_to_chapter(std::size_t index);

 protected:
  void on_frame() override;

 private:
  void refresh();
  void cull();
  bool open_ = false;
  int32_t reached_ = 0;
  std::vector<int32_t> stars_;  // by level - 1
};

}  // namespace gt
