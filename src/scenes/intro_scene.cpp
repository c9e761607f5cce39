#include "scenes/intro_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "look/camera_scaler.h"
#include "look/ui_scaler.h"
#include "platform/core/animator.h"
#include "platform/core/behaviour.h"
#include "platform/routine/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/backdrop.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette.h"
#include "platform/render/primitives.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"
#include "shell/intro_controll.h"

namespace gt {
namespace {

std::shared_ptr<Material> lit(const char* name, glm::vec4 color, float gloss = 0.35f) {
  return Material::create({name, MaterialKind::Lit, color, gloss});
}

struct Shapes {
  std::shared_ptr<Mesh> ball = make_sphere(1.f, 20, 12);
  std::shared_ptr<Mesh> small_ball = make_sphere(1.f, 10, 6);
  std::shared_ptr<Mesh> arm = make_capsule(0.065f, 0.45f, 12, 4);
  std::shared_ptr<Mesh> leg = make_capsule(0.085f, 0.45f, 12, 4);
  std::shared_ptr<Mesh> dress = make_cone(0.44f, 0.2f, 0.82f, 24);
  std::shared_ptr<Mesh> shorts = make_cone(0.27f, 0.23f, 0.3f, 20);
  std::shared_ptr<Mesh> floor = make_cone(2.4f, 2.4f, 0.08f, 40);
  std::shared_ptr<Material> skin = lit("Skin", {1.f, 0.82f, 0.68f, 1.f});
  std::shared_ptr<Material> cheek = lit("Cheek", {1.f, 0.55f, 0.58f, 1.f}, 0.1f);
  std::shared_ptr<Material> eye = lit("Eye", {0.12f, 0.1f, 0.14f, 1.f}, 0.9f);
  std::shared_ptr<Material> shine = Material::create({"Shine", MaterialKind::Unlit, {1.f, 1.f, 1.f, 1.f}, 0.f});
  std::shared_ptr<Material> mouth = lit("Mouth", {0.78f, 0.22f, 0.3f, 1.f}, 0.3f);
  std::shared_ptr<Material> floor_mat = lit("Floor", {0.72f, 0.88f, 0.8f, 1.f}, 0.2f);
};

const Shapes& shapes() {
  static const Shapes s;
  return s;
}

struct Style {
  std::shared_ptr<Material> hair;
  std::shared_ptr<Material> top;
  std::shared_ptr<Material> bottom;
  std::shared_ptr<Material> shoes;
  bool dress;
};

Node& part(Scene& scene, Node& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
           const std::shared_ptr<Material>& material, glm::vec3 at, glm::vec3 scale = glm::vec3(1.f)) {
  Node& n = scene.create_node(name, &parent);
  n.transform().set_local_position(at);
  n.transform().set_local_scale(scale);
  n.add<MeshRenderer>(mesh, material);
  return n;
}

struct Rig {
  Node* body = nullptr;
  Node* head = nullptr;
  Node* left_arm = nullptr;   // on the -x side
  Node* right_arm = nullptr;  // on the +x side
};

// A toy-like figure about 2.4 units tall standing on y = 0, facing +z.
Rig build_figure(Scene& scene, Node& root, const Style& style) {
  const Shapes& s = shapes();
  Rig rig;
  Node& body = scene.create_node("Body", &root);
  rig.body = &body;
  for (float x : {-0.12f, 0.12f}) {
    part(scene, body, "Leg", s.leg, s.skin, {x, 0.4f, 0.f});
    part(scene, body, "Shoe", s.ball, style.shoes, {x, 0.07f, 0.05f}, {0.1f, 0.07f, 0.15f});
  }
  if (style.dress)
    part(scene, body, "Dress", s.dress, style.bottom, {0.f, 0.52f, 0.f});
  else
    part(scene, body, "Shorts", s.shorts, style.bottom, {0.f, 0.62f, 0.f});
  part(scene, body, "Torso", s.ball, style.top, {0.f, 1.48f, 0.f}, {0.25f, 0.34f, 0.19f});

  Node& head = scene.create_node("Head", &body);
  head.transform().set_local_position({0.f, 2.05f, 0.f});
  rig.head = &head;
  part(scene, head, "Face", s.ball, s.skin, {0.f, 0.f, 0.f}, glm::vec3(0.3f));
  part(scene, head, "Hair", s.ball, style.hair, {0.f, 0.06f, -0.07f}, {0.33f, 0.33f, 0.3f});
  part(scene, head, "Fringe", s.ball, style.hair, {0.f, 0.2f, 0.1f}, {0.26f, 0.12f, 0.17f});
  if (style.dress) part(scene, head, "Bun", s.ball, style.hair, {0.f, 0.36f, -0.12f}, glm::vec3(0.15f));
  for (float x : {-0.1f, 0.1f}) {
    part(scene, head, "Eye", s.small_ball, s.eye, {x, 0.03f, 0.265f}, {0.04f, 0.055f, 0.03f});
    part(scene, head, "EyeShine", s.small_ball, s.shine, {x - 0.012f, 0.05f, 0.29f}, glm::vec3(0.013f));
    part(scene, head, "Cheek", s.small_ball, s.cheek, {x * 1.7f, -0.08f, 0.225f}, {0.06f, 0.04f, 0.03f});
  }
  part(scene, head, "Mouth", s.small_ball, s.mouth, {0.f, -0.12f, 0.275f}, {0.065f, 0.03f, 0.02f});

  for (float x : {-0.22f, 0.22f}) {
    Node& shoulder = scene.create_node(x < 0.f ? "LeftShoulder" : "RightShoulder", &body);
    shoulder.transform().set_local_position({x, 1.7f, 0.f});
    part(scene, shoulder, "Arm", s.arm, style.top, {0.f, -0.3f, 0.f});
    part(scene, shoulder, "Hand", s.ball, s.skin, {0.f, -0.6f, 0.f}, glm::vec3(0.085f));
    (x < 0.f ? rig.left_arm : rig.right_arm) = &shoulder;
  }
  return rig;
}

glm::quat roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)); }

// The intro's figures and balls take a new pose kPoseRate times a second, all at the same
// instants of the scaled clock, not every display frame: between poses the picture is still,
// so the window draws only those frames (the software renderer's fill is nearly all that the
// intro costs). The pause for the speech stills them.
constexpr float kPoseRate = 30.f;
double pose_time(double seconds) { return std::floor(seconds * kPoseRate) / kPoseRate; }

// Wakes the frame loop at each new pose (nothing else may be due while the figures move).
class PosePacer : public Behaviour {
 protected:
  void on_start() override { start_routine(pace()); }

 private:
  static Routine pace() {
    for (;;) co_await wait_seconds(1.f / kPoseRate);
  }
};

// One ball's float: up and back down, eased, endlessly, from `delay` seconds after the scene
// starts (as a yoyo tween would move it, stepped at the pose rate).
class Float : public Behaviour {
 public:
  float base = 0.f, rise = 0.f, period = 1.f, delay = 0.f;

 protected:
  void on_start() override { start_ = Time::time(); }
  void on_frame() override {
    const float t = static_cast<float>(pose_time(Time::time()) - start_) - delay;
    float up = 0.f;
    if (t > 0.f) {
      const float phase = t / period;
      const float cycle = std::floor(phase);
      const float x = phase - cycle;
      const float eased = 0.5f - 0.5f * std::cos(3.14159265f * x);
      up = static_cast<int>(cycle) % 2 == 0 ? eased : 1.f - eased;
    }
    glm::vec3 p = transform().local_position();
    p.y = base + rise * up;
    transform().set_local_position(p);
  }

 private:
  double start_ = 0.0;
};

// The mother's three poses: standing, waving ("vaytay") and talking to her kid ("Idle"). Each
// eases the rig towards its target, so a new state blends in from wherever the last one left it.
void add_mom_animator(Node& mom, const Rig& rig) {
  Animator& animator = mom.add<Animator>();
  // The pose of the state's time stepped at the pose rate; between steps the rig stays as it is.
  struct Step {
    double clock = -1.0;  // the pose instant of the last pose
    float at = 0.f;       // the state time at that instant
    float dt = 0.f;       // seconds since the pose before it
    bool advance(float t) {
      const double now = pose_time(Time::time());
      if (now == clock) return false;
      dt = clock < 0.0 ? 1.f / kPoseRate : static_cast<float>(now - clock);
      clock = now;
      at = std::max(0.f, t - static_cast<float>(Time::time() - now));
      return true;
    }
  };
  auto step = std::make_shared<Step>();
  auto ease_to = [step](Node* n, const glm::quat& target) {
    const float k = 1.f - std::exp(-step->dt * 10.f);
    n->transform().set_local_rotation(glm::slerp(n->transform().local_rotation(), target, k));
  };
  auto breathe = [rig, step](float t) {
    if (!step->advance(t)) return false;
    const float at = step->at;
    rig.body->transform().set_local_scale({1.f, 1.f + 0.012f * std::sin(at * 2.2f), 1.f});
    return true;
  };
  animator.add_state("Stand", [=](float t) {
    if (!breathe(t)) return;
    t = step->at;
    ease_to(rig.left_arm, roll(-9.f + 2.f * std::sin(t * 1.4f)));
    ease_to(rig.right_arm, roll(9.f - 2.f * std::sin(t * 1.4f)));
    ease_to(rig.head, glm::angleAxis(glm::radians(4.f * std::sin(t * 0.9f)), glm::vec3(0.f, 1.f, 0.f)));
  });
  animator.add_state("Wave", [=](float t) {
    if (!breathe(t)) return;
    t = step->at;
    ease_to(rig.left_arm, roll(-150.f + 20.f * std::sin(t * 9.f)));
    ease_to(rig.right_arm, roll(10.f));
    ease_to(rig.head, roll(-6.f));
  });
  animator.add_state("Talk", [=](float t) {
    if (!breathe(t)) return;
    t = step->at;
    ease_to(rig.left_arm, roll(-12.f));
    ease_to(rig.right_arm, roll(38.f + 6.f * std::sin(t * 3.f)));
    ease_to(rig.head, glm::angleAxis(glm::radians(16.f), glm::vec3(0.f, 1.f, 0.f)) * roll(4.f * std::sin(t * 2.f)));
  });
  animator.add_trigger(IntroControll::kWaveTrigger, "Wave");
  animator.add_trigger(IntroControll::kIdleTrigger, "Talk");
}

// The canvas's reference size, and the bands the speech bubble (with its tail) and the skip
// line take at the top and the bottom of the screen, in reference pixels.
constexpr glm::vec2 kReference{1080.f, 1920.f};
constexpr float kBubbleBand = 560.f;
constexpr float kSkipBand = 200.f;
// Where the mother and her kid stand, in every pose (her waving arm and her bun included).
constexpr Bounds kStage{{-1.1f, -0.02f, -0.5f}, {1.15f, 2.62f, 0.5f}};

Node& add_camera(Scene& scene) {
  Node& cam = scene.create_node("Main Camera");
  const glm::vec3 eye{0.f, 1.45f, 6.4f}, look_at{0.f, 1.75f, 0.f};
  cam.transform().set_local_position(eye);
  cam.transform().set_local_rotation(glm::quatLookAt(glm::normalize(look_at - eye), glm::vec3(0.f, 1.f, 0.f)));
  Camera& camera = cam.add<Camera>();
  camera.set_field_of_view(45.f);
  camera.set_clip(0.1f, 40.f);
  cam.add<Backdrop>(glm::vec3{1.f, 0.82f, 0.66f}, glm::vec3{0.58f, 0.45f, 0.74f}, 0.45f);
  // As on the game screen: the portrait view by the screen's shape, widened where it would cut
  // the two figures or put them under the bubble or the skip line (landscape, square).
  CameraScaler& fit = cam.add<CameraScaler>();
  fit.bars = [](glm::ivec2 screen) {
    const float scale = CanvasScaler::scale_factor(kReference, UIscaler::match_for(screen), glm::vec2(screen));
    return glm::vec2(kBubbleBand, kSkipBand) * scale;
  };
  fit.board_bounds = [](Bounds& box) {
    box = kStage;
    return true;
  };
  return cam;
}

// Balls of the game's colours floating at both sides, each bobbing on its own beat.
void add_floating_balls(Scene& scene) {
  const Shapes& s = shapes();
  const auto palette = ball_palette();
  Node& group = scene.create_node("Balls");
  const std::array<glm::vec3, 6> spots{{{-1.45f, 2.75f, -2.f}, {-1.15f, 2.15f, -2.4f}, {-1.55f, 1.55f, -2.2f},
                                        {1.45f, 2.85f, -2.f}, {1.2f, 2.25f, -2.4f}, {1.55f, 1.65f, -2.2f}}};
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const auto& colour = palette[i % palette.size()].color;
    Node& b = part(scene, group, "Ball", s.ball, lit("Ball", colour, 0.85f), spots[i], glm::vec3(0.17f));
    Float& float_ = b.add<Float>();
    float_.base = spots[i].y;
    float_.rise = 0.16f;
    float_.period = 1.1f + 0.13f * static_cast<float>(i);
    float_.delay = 0.1f * static_cast<float>(i);
  }
}

}  // namespace

void build_intro_scene(Scene& scene) {
  const Shapes& s = shapes();
  Node& camera = add_camera(scene);
  part(scene, scene.create_node("Stage"), "Floor", s.floor, s.floor_mat, {0.f, -0.08f, 0.f});
  add_floating_balls(scene);

  Node& mom = scene.create_node("Mom");
  mom.transform().set_local_position({-0.5f, 0.f, 0.f});
  mom.transform().set_local_rotation(glm::angleAxis(glm::radians(12.f), glm::vec3(0.f, 1.f, 0.f)));
  static const Style mom_style{lit("Hair", {0.36f, 0.2f, 0.14f, 1.f}, 0.5f), lit("Blouse", {0.98f, 0.45f, 0.45f, 1.f}),
                               lit("Dress", {0.95f, 0.36f, 0.42f, 1.f}), lit("Shoes", {0.45f, 0.2f, 0.25f, 1.f}), true};
  Rig mom_rig = build_figure(scene, mom, mom_style);
  add_mom_animator(mom, mom_rig);

  Node& kid = scene.create_node("Baby");
  kid.transform().set_local_position({0.8f, 0.f, 0.25f});
  kid.transform().set_local_scale(glm::vec3(0.56f));
  kid.transform().set_local_rotation(glm::angleAxis(glm::radians(-18.f), glm::vec3(0.f, 1.f, 0.f)));
  static const Style kid_style{lit("KidHair", {0.2f, 0.14f, 0.1f, 1.f}, 0.5f), lit("Shirt", {0.3f, 0.6f, 0.98f, 1.f}),
                               lit("KidShorts", {0.98f, 0.78f, 0.25f, 1.f}), lit("Sneakers", {0.95f, 0.95f, 0.98f, 1.f}),
                               false};
  Rig kid_rig = build_figure(scene, kid, kid_style);
  kid_rig.left_arm->transform().set_local_rotation(roll(-14.f));
  kid_rig.right_arm->transform().set_local_rotation(roll(14.f));
  Float& bounce = kid_rig.body->add<Float>();
  bounce.base = kid_rig.body->transform().local_position().y;
  bounce.rise = 0.07f - bounce.base;
  bounce.period = 0.45f;
  scene.create_node("PosePacer").add<PosePacer>();

  Node& canvas = scene.create_node("Canvas");
  canvas.add<Canvas>();
  canvas.add<CanvasScaler>().set_reference_resolution(kReference);
  canvas.add<UIscaler>();
  UiBuilder ui(scene);
  const glm::vec4 white{1.f, 1.f, 1.f, 1.f};
  Node& bubble = ui.panel("SpeechBubble", &canvas, {0.5f, 1.f}, {-20.f, -360.f}, {940.f, 250.f}, white);
  bubble.get<Image>()->set_raycast_target(false);
  for (auto [at, size] : std::array<std::pair<glm::vec2, float>, 2>{{{{-200.f, -135.f}, 60.f}, {{-232.f, -172.f}, 32.f}}}) {
    Node& dot = ui.panel("Tail", &bubble, {0.5f, 0.5f}, at, {size, size}, white);
    dot.get<Image>()->set_sprite("circle");
    dot.get<Image>()->set_raycast_target(false);
  }
  // Well inside the bubble's rounded ends: a line too long for it is drawn smaller, not
  // against its edge.
  Label& talk = ui.label("talktext", &bubble, "", 62, {0.f, 4.f}, {800.f, 180.f});
  talk.set_color({0.25f, 0.2f, 0.35f, 1.f});
  TweenManager::main().register_authored(
      IntroControll::kTalkTween, bubble,
      Tweens::scale(bubble, 1.f, 0.35f).from(glm::vec3(0.f)).ease(Ease::kOutBack));
  bubble.transform().set_local_scale(glm::vec3(0.f));

  Label& skip = ui.label("SkipText", &canvas, "Tap to skip", 44, {0.f, 0.f}, {600.f, 70.f});
  skip.node().get<Rect>()->set_anchors({0.5f, 0.f}, {0.5f, 0.f});
  skip.node().get<Rect>()->set_anchored_position({0.f, 150.f});
  // The bubble's ink, softened: it stands on the pale floor, where white could hardly be read.
  skip.set_color({0.25f, 0.2f, 0.35f, 0.7f});

  IntroControll& intro = scene.create_node("IntroControll").add<IntroControll>();
  intro.Mom = &mom;
  intro.Camera = &camera;
  intro.Baby = &kid.transform();
  intro.talktext = &talk;
}

}  // namespace gt
