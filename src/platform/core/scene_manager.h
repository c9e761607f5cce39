#pragma once
// The build list of scenes, loading (at once or in the background) and nodes kept across
// scene changes. Main thread only.

#include <array>
#include <functional>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace gt {

/// A background scene load. Progress climbs to exactly 0.9 and stays there while activation
/// is held back; once allowed, the scene replaces the active one at the end of a frame. A
/// scene with a preparation (see SceneManager::set_preparation) climbs with its work.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool allow_activation() const { return allow_; }
  void set_allow_activation(bool allow) { allow_ = allow; }

 private:
  friend class SceneManager;
  int index_ = -1;
  int frames_ = 0;
  std::function<float()> work_;
  bool wait_for_work_ = false;
  float progress_ = 0.f;
  bool allow_ = true;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  SceneManager();
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  /// The manager of the running app (null when none). Set while a manager exists.
  static SceneManager* main() { return main_; }

  /// Appends a scene to the build list; its position is its build index.
  void add_to_build(std::string name, Builder builder);
  /// Adds a step to a scene's builder, run after what it builds already. False for an
  /// unknown scene.
  bool extend_build(const std::string& name, Builder extra);
  int build_count() const { return static_cast<int>(build_.size()); }
  /// Build index of a scene name, or -1.
  int index_of(const std::string& name) const;
  const std::string& name_at(int index) const { return build_[index].name; }

  /// What a background load of scene `index` waits for besides its own frames: `work`
  /// reports how much of it is done (0 to 1; called once per frame of the load, the first
  /// call may start it). With `wait` each frame blocks (a few seconds at most) until the work
  /// keeps up with the frames, so that stepped frames (the headless driver) always see the
  /// same climb; otherwise the bar follows the work as it comes. False for an unknown scene.
  bool set_preparation(int index, std::function<float()> work, bool wait = false);

  /// Replaces the active scene now (call between frames). False for an unknown scene.
  bool load(int index);
  bool load(const std::string& name);
  /// Starts a background load; null for an unknown scene.
  std::shared_ptr<SceneLoad> load_async(int index);
  std::shared_ptr<SceneLoad> load_async(const std::string& name);

  /// The active scene (null before the first load).
  Scene* active() const { return active_.get(); }
  /// The scene of nodes kept across scene changes.
  Scene& kept() { return *kept_; }
  /// The kept scene, then the active one when there is one: what is drawn, cast at and tapped.
  std::span<Scene* const> loaded() const { return {loaded_.data(), active_ ? 2u : 1u}; }
  /// Moves a root node (with its subtree) into the kept scene. A non-root node is moved
  /// to the root first, keeping its world position.
  void keep(Node& node);

  // Frame phases over the kept scene, then the active scene.
  void run_start();
  void run_frame();
  /// Deferred destruction, then background loads advance and may switch scenes.
  void run_end_of_frame();

 private:
  struct Entry {
    std::string name;
    Builder builder;
    std::function<float()> work;
    bool wait_for_work = false;
  };
  void switch_to(int index);

  static inline SceneManager* main_ = nullptr;
  std::vector<Entry> build_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> active_;
  std::array<Scene*, 2> loaded_{};
  std::vector<std::shared_ptr<SceneLoad>> loads_;
};

}  // namespace gt
