#include "scenes/notices_screen.h"

#include "board/game_controll.h"
#include "panels/level_fault_panel.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "scenes/ui_builder.h"
#include "shell/save_notice.h"

namespace gt {

void add_level_fault_screen(Scene& scene, Node& canvas, GameControll& game) {
  constexpr glm::vec4 kCard{0.16f, 0.19f, 0.42f, 0.94f};
  constexpr glm::vec4 kNext{0.3f, 0.62f, 1.f, 1.f};
  UiBuilder ui(scene);
  // Where the board would stand: the player looks there for it.
  Node& card = ui.panel("LevelFault", &canvas, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 440.f}, kCard);
  LevelFaultPanel& panel = card.add<LevelFaultPanel>();
  panel.Text = &ui.label("LevelFaultText", &card, "", 64, {0.f, 100.f}, {840.f, 120.f});
  Node& skip = ui.button("SkipLevelBTN", &card, {0.5f, 0.5f}, {0.f, -80.f}, {600.f, 160.f}, kNext);
  ui.label("SkipLevelText", &skip, "Next level", 66, {0.f, 2.f}, {520.f, 110.f});
  panel.SkipLevelBTN = skip.get<Button>();
  card.hide();
  // Every build says whether the board stands, and if not, why.
  game.level_built.connect([&panel, &game](int32_t number, GameControll::Built built) {
    if (built == GameControll::Built::kRefused) panel.show_unreadable(number, number < game.MaxLevel);
    else if (built == GameControll::Built::kNoLevels) panel.show_no_levels();
    else panel.hide();
  });
  skip.get<Button>()->on_click.add([&panel, &game] {
    // Nothing readable after it: the card stays, without the way on.
    if (!game.SkipUnreadableLevel()) panel.SkipLevelBTN->node().hide();
  });
}

void add_save_notice(Scene& scene, Node& canvas) {
  UiBuilder ui(scene);
  Node& watch = ui.panel("SaveNoticeWatch", &canvas, {0.5f, 1.f}, {0.f, -440.f}, {620.f, 70.f});
  SaveNotice& notice = watch.add<SaveNotice>();
  // Dark under light text: readable over every backdrop.
  Node& back = ui.panel("SaveNoticeBack", &watch, {0.5f, 0.5f}, {0.f, 0.f}, {620.f, 70.f},
                        glm::vec4(0.06f, 0.07f, 0.18f, 0.78f));
  if (Image* image = back.get<Image>()) {
    image->set_sprite("pill");
    image->set_raycast_target(false);  // a notice, not a control
  }
  Label& text = ui.label("SaveNotice", &back, SaveNotice::kText, 40, {0.f, 0.f}, {600.f, 64.f});
  text.set_color({1.f, 0.78f, 0.72f, 1.f});
  notice.Notice = &back;
  back.hide();
}

}  // namespace gt
