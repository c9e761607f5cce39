/*
 * Draws sprites into equal padded cells of one growing image and keeps their texture coordinates
 * and an index by id. Adding runs in stages: missing() filters the requests, paint() draws each
 * into its own small image on several threads, and add_painted() copies the results into the
 * atlas, pads them and rebuilds coordinates and index. Cells are handed out in order from cells_,
 * with cell 0 kept white. Once release_image() has taken the pixels, lookups still work but
 * nothing more can be added.
 */
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/host/host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <functional>
#include <thread>

namespace gt {
namespace {

constexpr int kPad = 8;  // keeps mipmaps from bleeding between cells
constexpr int kColumns = 6;
const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

// The padding repeats the edge of the sprite, so stretched sprites stay clean at every filter
// level.
void pad_cell(raster::Image& image, int ox, int oy) {
  // Reads only inside the cell and writes only around it, so the sprite's pixels must be in place
  // first. Clamping picks the nearest edge pixel: x = -3 copies column 0, and corners copy the
  // corner pixel.
  for (int y = -kPad; y < SpriteAtlas::kCell + kPad; ++y)
    for (int x = -kPad; x < SpriteAtlas::kCell + kPad; ++x) {
      if (x >= 0 && x < SpriteAtlas::kCell && y >= 0 && y < SpriteAtlas::kCell) continue;
      glm::u8vec4 edge = image.at(ox + std::clamp(x, 0, SpriteAtlas::kCell - 1), oy + std::clamp(y, 0, SpriteAtlas::kCell - 1));
      std::uint8_t* px = &image.rgba[static_cast<std::size_t>(((oy + y) * image.size.x + ox + x) * 4)];
      px[0] = edge.r;
      px[1] = edge.g;
      px[2] = edge.b;
      px[3] = edge.a;
    }
}

// Runs `job(i)` for i in 0..count on a few threads (start-up drawing).
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& job) {
  // Threads draw indices from a shared counter, so each job runs once but in no fixed order. Jobs
  // must not write to anything they share.
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
  };
  // hardware_concurrency() may return 0, which the clamp turns into 1. The calling thread works
  // too, so the pool gets one thread fewer.
  const unsigned threads = host::kThreads ? std::clamp(std::thread::hardware_concurrency(), 1u, 8u) : 1u;
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(worker);
  worker();
  // Joining before return keeps the counter and the job, both captured by reference, alive while
  // workers use them.
  for (std::thread& t : pool) t.join();
}

constexpr int kStride = SpriteAtlas::kCell + 2 * kPad;
// Gives the top left of the drawable part, past the padding: cell 7 is column 1, row 1, so its
// origin is kStride + kPad both ways.
glm::ivec2 cell_origin(int cell) { return {(cell % kColumns) * kStride + kPad, (cell / kColumns) * kStride + kPad}; }

}  // namespace

SpriteAtlas::SpriteAtlas(std::span<const SpritePainting> paintings) {
  // The first cell is plain white (flat rectangles); the paintings follow.
  image_ = raster::Image({kColumns * kStride, kStride});
  for (int y = 0; y < kStride; ++y)
    for (int x = 0; x < kStride; ++x) image_.blend(x, y, kWhite, 1.f);
  white_cell_ = 0;
  cells_ = 1;
  // Needed even with no paintings, as it also sets white_uv_.
  place_cells();
  add(paintings);
}

// Coordinates are fractions of the atlas size, so all of them must be recomputed whenever the
// image grows.
void SpriteAtlas::place_cells() {
  const glm::vec2 atlas(image_.size);
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    glm::ivec2 o = cell_origin(cell_of_[i]);
    sprites_[i].uv_min = glm::vec2(o) / atlas;
    sprites_[i].uv_max = glm::vec2(o + glm::ivec2(kCell)) / atlas;
  }
  glm::ivec2 w = cell_origin(white_cell_) - glm::ivec2(kPad);
  white_uv_ = (glm::vec2(w) + glm::vec2(static_cast<float>(kStride) * 0.5f)) / atlas;
}

// The result points into `extra`, which must outlive it. Of several new paintings with one id, the
// first wins.
std::vector<const SpritePainting*> SpriteAtlas::missing(std::span<const SpritePainting> extra) const {
  std::vector<const SpritePainting*> fresh;
  for (const SpritePainting& p : extra) {
    if (!p.paint || index_.contains(p.id)) continue;
    bool twice = false;
    for (const SpritePainting* f : fresh) twice = twice || f->id == p.id;
    if (!twice) fresh.push_back(&p);
  }
  return fresh;
}

std::vector<raster::Image> SpriteAtlas::paint(std::span<const SpritePainting* const> list) {
  std::vector<raster::Image> cells(list.size());
  // Each job writes only its own element of a vector sized beforehand, so no lock is needed. The
  // paint functions themselves may run at the same time.
  parallel_for(list.size(), [&](std::size_t i) {
    cells[i] = raster::Image({kCell, kCell});
    list[i]->paint(cells[i]);
  });
  return cells;
}

std::size_t SpriteAtlas::add(std::span<const SpritePainting> extra) {
  const std::vector<const SpritePainting*> fresh = missing(extra);
  if (fresh.empty() || image_.rgba.empty()) return 0;
  return add_painted(fresh, paint(fresh));
}

std::size_t SpriteAtlas::add_painted(std::span<const SpritePainting* const> list, std::span<const raster::Image> cells) {
  std::vector<std::size_t> fresh;
  for (std::size_t i = 0; i < list.size() && i < cells.size(); ++i) {
    // Checks ids again, so a list painted before other sprites were added cannot enter one twice.
    if (index_.contains(list[i]->id) || cells[i].size != glm::ivec2(kCell)) continue;
    bool twice = false;
    for (std::size_t f : fresh) twice = twice || list[f]->id == list[i]->id;
    if (!twice) fresh.push_back(i);
  }
  if (fresh.empty() || image_.rgba.empty()) return 0;
  // The atlas grows by whole rows; the rows drawn so far keep their pixels.
  const int first = cells_;
  // Rounds up to whole rows: with 1 cell used, 5 new sprites still fit in one row, while 6 need
  // two.
  const int rows = (first + static_cast<int>(fresh.size()) + kColumns - 1) / kColumns;
  raster::Image grown({image_.size.x, rows * kStride});
  // The width never changes, so the old pixels are exactly the first part of the larger buffer.
  std::copy(image_.rgba.begin(), image_.rgba.end(), grown.rgba.begin());
  image_ = std::move(grown);
  // Sprites may be found by the id views the index holds, so the list is reserved first.
  sprites_.reserve(sprites_.size() + fresh.size());
  // Growing the list may move the ids that the index keys view, so the index is emptied here and
  // refilled after the last push.
  index_.clear();
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    const raster::Image& cell_image = cells[fresh[k]];
    const int cell = first + static_cast<int>(k);
    const glm::ivec2 o = cell_origin(cell);
    for (int y = 0; y < kCell; ++y)
      std::copy_n(&cell_image.rgba[static_cast<std::size_t>(y * kCell * 4)], kCell * 4,
                  &image_.rgba[static_cast<std::size_t>(((o.y + y) * image_.size.x + o.x) * 4)]);
    pad_cell(image_, o.x, o.y);
    SpriteInfo info;
    info.id = list[fresh[k]]->id;
    info.size = {kCell, kCell};
    info.border = list[fresh[k]]->border;
    sprites_.push_back(std::move(info));
    paintings_.push_back(*list[fresh[k]]);
    cell_of_.push_back(cell);
  }
  cells_ = first + static_cast<int>(fresh.size());
  place_cells();
  for (std::size_t i = 0; i < sprites_.size(); ++i) index_.emplace(sprites_[i].id, i);
  return fresh.size();
}

raster::Image SpriteAtlas::release_image() {
  raster::Image out;
  out.size = image_.size;
  // Only the pixels leave; the size stays behind for coordinates, and the empty buffer is what
  // makes later adds return 0.
  out.rgba.swap(image_.rgba);
  return out;
}

// Top of the row that takes the next cell, padding included. With 6 or 7 cells used that is
// kStride: rows above it are not touched by the next add.
int SpriteAtlas::next_row_top() const { return cell_origin(cells_).y - kPad; }

const SpriteInfo* SpriteAtlas::find(std::string_view id) const {
  auto it = index_.find(id);
  // Points into the sprite list, which a later add may move, so look the sprite up again after
  // adding.
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

std::vector<std::string_view> SpriteAtlas::ids() const {
  std::vector<std::string_view> out;
  for (const SpriteInfo& s : sprites_) out.push_back(s.id);
  return out;
}

}  // namespace gt
