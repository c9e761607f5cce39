#pragma once
// One theme of the shop: its id, its owned flag in the store, and how it draws itself
// (locked, owned, in use, chosen). The item's node carries its button and its picture.

#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

namespace gt {

class Node;
class Stylecontroller;

class ItemShopControll : public Behaviour {
 public:
  static constexpr const char* kOwnedText = "True";

  /// The theme's id; also the store key of its owned flag.
  std::string IDshop;
  /// A price per item that nothing reads: the shop's price is fixed.
  int32_t Gold = 0;
  /// Lock badge, shown while the theme is not owned.
  Node* lockiamge = nullptr;
  /// Tick, shown on the owned item whose theme is in use.
  Node* Pickimage = nullptr;
  const Stylecontroller* style = nullptr;  // the theme in use (set by the scene)
  /// Sprite ids of the item's picture when owned and chosen / owned and not chosen.
  std::string Choosesprite;
  std::string NotChoosesprite;
  /// Chosen mark; kept in memory only.
  bool _Choosed = false;

  /// Owned: exactly "True" is stored under IDshop (read anew each time).
  bool equiped() const;
  /// Stores "True" or "False".
  void set_equiped(bool owned);
  /// Brings the lock, the tick, the button and the picture up to date.
  void CheckItem();

 protected:
  /// The default theme is always owned.
  void on_create() override;
  void on_start() override;
};

}  // namespace gt
