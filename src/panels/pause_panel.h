#pragma once
// The settings panel of the game screen: it pauses play while open, holds the sound, music,
// vibration and colour-symbol switches as sliding toggles, leads to the theme shop and opens the outside links.
// Its scene start reads the music switch, which starts the game's music.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class Audio;
class BallSymbols;
class Shopcontroll;
class OpenPanels;

class Toggle;

class PausePanel : public SingleInstance<PausePanel> {
 public:
  /// The open panels of the screen, told when this one opens and closes (set by the scene).
  OpenPanels* open_panels = nullptr;
  // Handed in by the scene before the first frame; each must be there.
  Audio* audio = nullptr;          // the sound and music switches
  BallSymbols* symbols = nullptr;  // the colour-symbol switch
  Shopcontroll* shop = nullptr;    // where "GotoShop" leads
  static constexpr float kKnobX = 37.f;        // reference pixels either side of the middle
  static constexpr float kSlideSeconds = 0.25f;
  static constexpr float kShopDelay = 0.5f;
  static constexpr const char* kSettingTween = "setting";
  static constexpr const char* kBlackTween = "black";

  Node* Panel = nullptr;       // the panel's root over the screen: shown while it is open
  Node* Pausetable = nullptr;  // the card
  Node* Soundtoggleojb = nullptr;
  Node* Musictoggleojb = nullptr;
  Node* Vibratetoggleojb = nullptr;
  Node* Symboltoggleojb = nullptr;
  Node* Bgsound = nullptr;  // each background's first child is its knob
  Node* Bgmusic = nullptr;
  Node* Bgvirate = nullptr;
  Node* Bgsymbols = nullptr;
  glm::vec4 OnColor{0.f, 0.8f, 0.95f, 1.f};
  glm::vec4 OffColor{0.5f, 0.5f, 0.5f, 1.f};
  Node* ResetBTN = nullptr;  // the restart button: the tutorial hides and shows it
  Toggle* Soundtoggle = nullptr;
  Toggle* Musictoggle = nullptr;
  Toggle* Vibratetoggle = nullptr;
  Toggle* Symboltoggle = nullptr;
  std::string Vibrate = "Vibrate";

  /// The vibration switch: on while the stored value is 0 (a missing key reads as on).
  bool _Vibrate() const;
  void set_Vibrate(bool on);

  /// true opens the panel and pauses play; false closes it and resumes play.
  void OpenPause(bool active);
  void OnOffsound(Toggle& toggle);
  void OnOffmusic(Toggle& toggle);
  void OnOffVibrate(Toggle& toggle);
  /// The colour symbols on the balls (stored as "Symbols", 1 on).
  void OnOffSymbols(Toggle& toggle);
  /// Closes the panel and opens the theme shop half a second later.
  void GotoShop();
  void OpenHome();
  void OpenFacebook();
  void OpenInstagram();

 protected:
  void on_instance_create() override;
  /// Shows the stored switches; reading the music switch starts the music.
  void on_start() override;

 private:
  /// A switch's look: the background in OnColor or OffColor, the knob sliding to +37 or -37.
  void show_state(Node* background, bool on);
  Routine goto_shop();
};

}  // namespace gt
