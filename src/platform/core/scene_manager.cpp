/*
 * Holds one permanent scene for kept nodes and at most one active scene that is replaced as a
 * whole. Both an immediate load and a background load end in switch_to, which destroys the old
 * scene, runs the builder and flushes on_create. Background loads advance only in
 * run_end_of_frame, after the frame's deferred destruction, so a switch they cause never falls
 * inside the hooks of that frame's earlier phases.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace gt {
namespace {
// A background load takes this many frames to reach its held-back 0.9.
constexpr int kLoadFrames = 3;
// A prepared one at least this many, so that its bar is seen to fill however fast the work.
constexpr int kPreparedFrames = 24;
}  // namespace

SceneManager::SceneManager() : kept_(std::make_unique<Scene>("Kept")) {
  loaded_ = {kept_.get(), nullptr};
  // The first manager becomes main(); another one made while it exists does not replace it.
  if (!main_) main_ = this;
}

SceneManager::~SceneManager() {
  // The active scene goes first, so its on_destroy hooks can still reach kept nodes and main().
  active_.reset();
  kept_.reset();
  if (main_ == this) main_ = nullptr;
}

void SceneManager::add_to_build(std::string name, Builder builder) {
  build_.push_back({std::move(name), std::move(builder), {}, false});
}

bool SceneManager::extend_build(const std::string& name, Builder extra) {
  int index = index_of(name);
  if (index < 0 || !extra) return false;
  Builder first = std::move(build_[index].builder);
  // Each extension wraps the builder so far: after adding A and then B, the order is original, A,
  // B. The original may be empty, hence the check.
  build_[index].builder = [first = std::move(first), extra = std::move(extra)](Scene& scene) {
    if (first) first(scene);
    extra(scene);
  };
  return true;
}

int SceneManager::index_of(const std::string& name) const {
  for (std::size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::load(int index) {
  // Also turns away the -1 that index_of gives for an unknown name.
  if (index < 0 || index >= build_count()) return false;
  switch_to(index);
  return true;
}

bool SceneManager::load(const std::string& name) { return load(index_of(name)); }

bool SceneManager::set_preparation(int index, std::function<float()> work, bool wait) {
  if (index < 0 || index >= build_count()) return false;
  build_[static_cast<std::size_t>(index)].work = std::move(work);
  build_[static_cast<std::size_t>(index)].wait_for_work = wait;
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::load_async(int index) {
  if (index < 0 || index >= build_count()) return nullptr;
  auto op = std::make_shared<SceneLoad>();
  op->index_ = index;
  // The work is copied, so a later set_preparation does not affect a load already begun.
  op->work_ = build_[static_cast<std::size_t>(index)].work;
  op->wait_for_work_ = build_[static_cast<std::size_t>(index)].wait_for_work;
  loads_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::load_async(const std::string& name) {
  return load_async(index_of(name));
}

void SceneManager::keep(Node& node) {
  // A node already in the kept scene stays where it is, even under a parent.
  if (&node.scene() == kept_.get()) return;
  if (node.parent()) node.set_parent(nullptr, true);
  std::unique_ptr<Node> owned = node.detach();
  kept_->adopt_root(std::move(owned));
}

void SceneManager::switch_to(int index) {
  // The pointer is cleared before the scene is deleted, so active() is null during these hooks.
  // The index is not checked here; callers do that.
  active_.reset();  // the old scene's behaviours get on_destroy; kept nodes live on
  active_ = std::make_unique<Scene>(build_[index].name);
  loaded_[1] = active_.get();
  if (build_[index].builder) build_[index].builder(*active_);
  active_->flush_created();
}

void SceneManager::run_start() {
  kept_->run_start();
  if (active_) active_->run_start();
}

void SceneManager::run_frame() {
  kept_->run_frame();
  if (active_) active_->run_frame();
}

void SceneManager::run_end_of_frame() {
  kept_->run_destroyed();
  if (active_) active_->run_destroyed();

  int activate = -1;
  std::shared_ptr<SceneLoad> activated;
  for (auto& op : loads_) {
    if (op->work_) {
      // The smaller of the frames' share and the work's: exactly 0.9 only when both are done.
      if (op->progress_ < 0.9f) {
        op->frames_ = std::min(op->frames_ + 1, kPreparedFrames);
        // At frame 12 of 24 the share is 0.5; with work at 0.3 the progress is 0.9 * 0.3 = 0.27.
        const float frames = static_cast<float>(op->frames_) / kPreparedFrames;
        float work = std::clamp(op->work_(), 0.f, 1.f);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (op->wait_for_work_ && work < frames && std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          work = std::clamp(op->work_(), 0.f, 1.f);
        }
        // The literal 0.9f makes the test above fail on the next frame, which lets the load go on
        // to activation.
        op->progress_ = frames >= 1.f && work >= 1.f ? 0.9f : 0.9f * std::min(frames, work);
        continue;
      }
    } else if (op->frames_ < kLoadFrames) {
      ++op->frames_;
      // Three frames give 0.3, 0.6 and 0.9; activation can come on the fourth.
      op->progress_ = 0.9f * static_cast<float>(op->frames_) / kLoadFrames;
      if (op->frames_ == kLoadFrames) op->progress_ = 0.9f;
      continue;
    }
    // The first ready and allowed load in starting order wins.
    if (op->allow_ && activate < 0) {
      activate = op->index_;
      activated = op;
    }
  }
  if (activate < 0) return;
  // A scene switch ends every other pending load with it.
  loads_.clear();
  switch_to(activate);
  activated->progress_ = 1.f;
  activated->done_ = true;
}

}  // namespace gt
