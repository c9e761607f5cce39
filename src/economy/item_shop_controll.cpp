/*
 * Draws one shop item from flags it does not cache. Ownership is read from the preference store at
 * each check, so whatever changes it, the theme in use or the chosen mark must call CheckItem
 * afterwards for the item to show it.
 */
#include "economy/item_shop_controll.h"

#include "look/stylecontroller.h"
#include "look/theme.h"
#include "platform/core/node.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace gt {

bool ItemShopControll::equiped() const { return Preferences::main().get_text(IDshop, "") == kOwnedText; }

void ItemShopControll::set_equiped(bool owned) {
  Preferences::main().set_text(IDshop, owned ? kOwnedText : "False");
}

void ItemShopControll::on_create() {
  if (IDshop == kDefaultThemeId) set_equiped(true);
}

void ItemShopControll::on_start() { CheckItem(); }

void ItemShopControll::CheckItem() {
  const bool owned = equiped();
  Button* button = node().get<Button>();
  if (owned) {
    if (button) button->set_interactable(true);
    // The tick follows the theme in use, while the picture follows _Choosed, so an item can show
    // one without the other.
    const bool in_use = style->themeuse() == IDshop;
    if (Pickimage) Pickimage->set_active(in_use);
    if (lockiamge) lockiamge->hide();
  } else {
    if (lockiamge) lockiamge->show();
    if (Pickimage) Pickimage->hide();
    if (button) button->set_interactable(false);
  }
  // A locked item keeps the picture it has.
  if (Image* image = node().get<Image>(); image && owned)
    image->set_sprite(_Choosed ? Choosesprite : NotChoosesprite);
}

}  // namespace gt
