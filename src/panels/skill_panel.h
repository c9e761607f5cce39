#pragma once
// Opens and closes the offer tables of the two aids (extra tube, ball removal) through their
// authored tweens and the shared dark overlay.

#include "platform/core/single_instance.h"

namespace gt {

class SkillPanel : public SingleInstance<SkillPanel> {
 public:
  static constexpr const char* kMoretubeTween = "moretube";
  static constexpr const char* kRemoveballTween = "removeball";

  Node* Moretubetab = nullptr;
  Node* Removeballtable = nullptr;

  void OpenMoretubeTable(bool active);
  void OpenRemoveBallTable(bool active);

 protected:
  void on_start() override;
};

}  // namespace gt
