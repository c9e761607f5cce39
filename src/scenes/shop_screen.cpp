#include "scenes/shop_screen.h"

#include "look/button_effect.h"

#include <string>

#include "economy/item_shop_controll.h"
#include "panels/shopcontroll.h"
#include "look/button_dimmer.h"
#include "look/stylecontroller.h"
#include "look/theme.h"
#include "look/theme_picture.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "scenes/overlay_card.h"
#include "scenes/ui_builder.h"

namespace gt {
namespace {

constexpr glm::vec4 kCard{0.17f, 0.15f, 0.38f, 1.f};
constexpr glm::vec4 kWell{0.08f, 0.07f, 0.2f, 0.85f};
constexpr glm::vec4 kRibbon{0.95f, 0.35f, 0.55f, 1.f};
constexpr glm::vec4 kBuy{0.3f, 0.82f, 0.38f, 1.f};
constexpr glm::vec4 kVideo{0.62f, 0.42f, 1.f, 1.f};
constexpr glm::vec4 kGoldOffer{1.f, 0.62f, 0.22f, 1.f};
constexpr glm::vec4 kShopButton{1.f, 0.86f, 0.35f, 1.f};
constexpr glm::vec4 kInk{0.16f, 0.12f, 0.3f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.84f, 0.3f, 1.f};

// The card's layout, in reference pixels from its centre.
constexpr glm::vec2 kViewport{920.f, 940.f};
constexpr float kViewportY = -30.f;
constexpr int kColumns = 3;
constexpr glm::vec2 kCell{300.f, 380.f};
constexpr float kItemSize = 256.f;

void on_click(Node& button, std::function<void()> fn) { button.get<Button>()->on_click.add(std::move(fn)); }

// A page anchored at the top of the viewport, `height` tall (it scrolls when taller).
Rect& page(Scene& scene, const char* name, Node& viewport, float height) {
  Node& n = scene.create_node(name, &viewport);
  Rect& rect = n.add<Rect>();
  rect.set_anchors({0.5f, 1.f}, {0.5f, 1.f});
  rect.set_pivot({0.5f, 1.f});
  rect.set_size_delta({kViewport.x, height});
  rect.set_anchored_position({0.f, 0.f});
  return rect;
}

// The theme in use as the shop marks it at start (the default on a fresh or unknown store).
std::string theme_marked_chosen() {
  std::string id = Preferences::main().get_text(Stylecontroller::kThemeKey, "");
  return find_theme(id) ? id : std::string(kDefaultThemeId);
}

Node& add_item(Scene& scene, Node& parent, const Theme& theme, int index, Shopcontroll& shop,
               const Stylecontroller& style,
               const std::string& chosen) {
  UiBuilder ui(scene);
  const int col = index % kColumns, row = index / kColumns;
  const glm::vec2 at{(static_cast<float>(col) - 1.f) * kCell.x, -40.f - kItemSize * 0.5f - static_cast<float>(row) * kCell.y};
  Node& item = scene.create_node(std::string(theme.id), &parent);
  Rect& rect = item.add<Rect>();
  rect.set_anchors({0.5f, 1.f}, {0.5f, 1.f});
  rect.set_size_delta({kItemSize, kItemSize});
  rect.set_anchored_position(at);
  Image& picture = item.add<Image>();
  picture.set_sprite(theme_picture_id(theme.id, false));
  item.add<Button>();
  item.add<ButtonEffect>();  // every button of the game has the press feel
  ItemShopControll& shop_item = item.add<ItemShopControll>();
  shop_item.IDshop = std::string(theme.id);
  shop_item.style = &style;
  shop_item.Gold = Shopcontroll::kThemePrice;
  shop_item.Choosesprite = theme_picture_id(theme.id, true);
  shop_item.NotChoosesprite = theme_picture_id(theme.id, false);
  shop_item._Choosed = theme.id == chosen;

  // A locked theme shows what it would bring under a veil and a padlock.
  Node& veil = ui.panel("Lock", &item, {0.5f, 0.5f}, {0.f, 0.f}, {kItemSize - 14.f, kItemSize - 14.f},
                        glm::vec4(0.05f, 0.04f, 0.12f, 0.5f));
  veil.get<Image>()->set_raycast_target(false);
  ui.icon("Padlock", &veil, "lock", {0.f, 0.f}, {120.f, 120.f});
  shop_item.lockiamge = &veil;
  shop_item.Pickimage = &ui.icon("Pick", &item, "tick", {92.f, 92.f}, {100.f, 100.f});
  Label& name = ui.label("Name", &item, std::string(theme.name), 44, {0.f, -kItemSize * 0.5f - 38.f}, {300.f, 60.f});
  name.set_color(glm::vec4(1.f));
  on_click(item, [&shop, &item] { shop.ChooseTheme(item); });
  return item;
}

// A wide button with an icon on its left and a caption.
Node& offer_button(Scene& scene, const char* name, Node& parent, glm::vec2 at, glm::vec2 size, glm::vec4 color,
                   const char* icon, const std::string& caption) {
  UiBuilder ui(scene);
  Node& b = ui.button(name, &parent, {0.5f, 0.5f}, at, size, color);
  const float icon_size = size.y * 0.62f;
  ui.icon("Icon", &b, icon, {-size.x * 0.5f + icon_size * 0.5f + 28.f, 4.f}, {icon_size, icon_size});
  ui.label("Caption", &b, caption, 58, {icon_size * 0.5f + 10.f, 4.f}, {size.x - icon_size - 60.f, size.y - 20.f});
  return b;
}

void add_tabs(Scene& scene, Node& card, Shopcontroll& shop, Rect& themes, Rect& gold) {
  UiBuilder ui(scene);
  struct Tab {
    const char* node;
    const char* caption;
    Rect* content;
  };
  const Tab tabs[] = {{"TabThemes", "Themes", &themes}, {"TabGold", "Free gold", &gold}};
  for (std::size_t i = 0; i < 2; ++i) {
    const float x = i == 0 ? -180.f : 180.f;
    Node& tab = ui.button(tabs[i].node, &card, {0.5f, 0.5f}, {x, Shopcontroll::kOtherTabY}, {340.f, 110.f}, glm::vec4(1.f));
    ui.label("Caption", &tab, tabs[i].caption, 50, {0.f, 8.f}, {320.f, 80.f}).set_color(kInk);
    Button* button = tab.get<Button>();
    shop.ShopButton.push_back(button);
    shop.Content.push_back(tabs[i].content);
    on_click(tab, [&shop, button, content = tabs[i].content] {
      shop.ChangeBTN(button);
      shop.ChangeContent(content);
    });
  }
}

Rect& add_gold_page(Scene& scene, Node& viewport, Shopcontroll& shop) {
  UiBuilder ui(scene);
  Rect& gold = page(scene, "GoldPage", viewport, kViewport.y);
  Node& offer = ui.panel("GoldOffer", &gold.node(), {0.5f, 1.f}, {0.f, -420.f}, {760.f, 720.f},
                         glm::vec4(0.24f, 0.2f, 0.5f, 1.f));
  offer.get<Image>()->set_raycast_target(false);
  ui.icon("GoldGlow", &offer, "glow", {0.f, 130.f}, {560.f, 420.f}).get<Image>()->set_color({1.f, 0.8f, 0.3f, 0.5f});
  ui.icon("BigCoin", &offer, "coin", {0.f, 130.f}, {260.f, 260.f});
  ui.label("Amount", &offer, "+ 350", 96, {0.f, -60.f}, {600.f, 120.f}).set_color(kGold);
  ui.label("Hint", &offer, "Watch a short video", 46, {0.f, -150.f}, {700.f, 70.f});
  Node& claim = offer_button(scene, "Claimp500G", offer, {0.f, -260.f}, {560.f, 150.f}, kGoldOffer, "video", "Get 350");
  shop.Claim300G = claim.get<Button>();
  on_click(claim, [&shop] { shop.WatchVideoForGold(); });
  return gold;
}

}  // namespace

void add_shop_screen(Scene& scene, Node& canvas, Stylecontroller& style) {
  UiBuilder ui(scene);
  // Items under a hidden page wait for their own redraw when they are shown.
  style.items_changed.connect([&scene] {
    scene.each<ItemShopControll>([](ItemShopControll& item) {
      if (item.node().active_in_hierarchy()) item.CheckItem();
    });
  });
  // Above the overlay that every panel shares, which the economy screen put on this canvas.
  Node& root = ui.stretch("Shopcontroll", &canvas);
  root.hide();
  Shopcontroll& shop = root.add<Shopcontroll>();
  shop.GoldSprite = "coin";

  // The gold counter stays above the shop, between its title and its tabs.
  const OverlayCard sheet =
      overlay_card(ui, root, {"ShopCard", "ShopRibbon", "ShopTitle", "ShopClose", "Theme Shop", kCard, kRibbon});
  Node& card = sheet.card;
  sheet.close.on_click.add([&shop] { shop.Active(false); });
  // "shop": the card rises into place; played back it drops away and takes the shop with it.
  TweenManager::main()
      .register_authored(Shopcontroll::kTweenId, card,
                         Tweens::scale(card, 1.f, 0.35f).from(glm::vec3(0.4f)).ease(Ease::kOutBack))
      .on_rewind([&root] { root.hide(); });

  // The pages slide under a well that clips them; a drag or the wheel scrolls the page shown.
  Node& viewport = ui.panel("ShopPages", &card, {0.5f, 0.5f}, {0.f, kViewportY}, kViewport, kWell);
  ScrollView& scroll = viewport.add<ScrollView>();
  scroll.set_horizontal(false);
  const auto all = themes();
  const int rows = (static_cast<int>(all.size()) + kColumns - 1) / kColumns;
  Rect& theme_page = page(scene, "ThemesPage", viewport, 40.f + static_cast<float>(rows) * kCell.y);
  const std::string chosen = theme_marked_chosen();
  for (std::size_t i = 0; i < all.size(); ++i)
    shop.Theme.push_back(&add_item(scene, theme_page.node(), all[i], static_cast<int>(i), shop, style, chosen));
  Rect& gold_page = add_gold_page(scene, viewport, shop);
  add_tabs(scene, card, shop, theme_page, gold_page);

  // The roulette's frame: parked under the shop until a roulette moves it onto an item.
  Node& frame = ui.icon("UnlockImage", &root, kRouletteFrameSprite, {0.f, 0.f}, {kItemSize + 40.f, kItemSize + 40.f});
  frame.hide();
  shop.UnlockImage = &frame;

  Node& unlock = offer_button(scene, "GetThemevs3000G", card, {-175.f, -640.f}, {560.f, 170.f}, kBuy, "coin", "3000");
  ui.label("Hint", &unlock, "random theme", 36, {50.f, -52.f}, {400.f, 50.f});
  shop.Unlock = unlock.get<Button>();
  on_click(unlock, [&shop] { shop.GetThemevs3000G(); });
  Node& free = offer_button(scene, "GetThemme", card, {305.f, -640.f}, {330.f, 170.f}, kVideo, "video", "Free");
  shop.free_unlock = free.get<Button>();
  on_click(free, [&shop] { shop.WatchVideoForTheme(); });
  // Greyed while a press could do nothing (the shop says when), as the used aids are.
  unlock.add<ButtonDimmer>();
  free.add<ButtonDimmer>();

  // The first tab and its page, as the shop opens.
  for (std::size_t i = 0; i < shop.ShopButton.size(); ++i) {
    Node& tab = shop.ShopButton[i]->node();
    tab.transform().set_local_position({tab.transform().local_position().x, i == 0 ? Shopcontroll::kChosenTabY : Shopcontroll::kOtherTabY, 0.f});
    tab.get<Image>()->set_color(i == 0 ? glm::vec4(1.f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
  }
  shop.ChangeContent(&theme_page);

  Node& open = ui.button("ShopBTN", &canvas, {1.f, 1.f}, {-150.f, -345.f}, {130.f, 130.f}, kShopButton);
  ui.icon("ShopIcon", &open, "shop", {0.f, 4.f}, {96.f, 96.f});
  under_panel_overlay(canvas, open);
  shop.ShopBTN = open.get<Button>();
  on_click(open, [&shop] { shop.Active(true); });
}

}  // namespace gt
