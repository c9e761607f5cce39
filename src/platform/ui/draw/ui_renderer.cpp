#include "platform/ui/draw/ui_renderer.h"

#include "platform/render/frame_signature.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/log/log.h"
#include "platform/render/damage_region.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/host/host.h"

namespace gt {
namespace {

// Text images unused for this many frames are freed.
constexpr std::uint64_t kTextKeepFrames = 180;

// The level below `level` (`size` pixels, becoming the smaller size): each pixel a 2 x 2 box
// filter of the four above it.
std::vector<std::uint8_t> half_level(const std::vector<std::uint8_t>& level, glm::ivec2& size) {
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
  std::vector<std::uint8_t> next(static_cast<std::size_t>(half.x) * static_cast<std::size_t>(half.y) * 4);
  for (int y = 0; y < half.y; ++y) {
    const int y0 = std::min(2 * y, size.y - 1), y1 = std::min(2 * y + 1, size.y - 1);
    for (int x = 0; x < half.x; ++x) {
      const int x0 = std::min(2 * x, size.x - 1), x1 = std::min(2 * x + 1, size.x - 1);
      auto at = [&](int px, int py) { return &level[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(px)) * 4]; };
      const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
      std::uint8_t* out = &next[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.x) + static_cast<std::size_t>(x)) * 4];
      for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  size = half;
  return next;
}

// The smaller levels of the bound texture, made on the CPU: a software GL builds them with a
// blit shader that costs more than the whole first frame (glGenerateMipmap is about 150 ms on
// llvmpipe for the atlas).
void upload_mipmaps(std::vector<std::uint8_t> level, glm::ivec2 size) {
  for (GLint n = 1; size.x > 1 || size.y > 1; ++n) {
    level = half_level(level, size);
    glTexSubImage2D(GL_TEXTURE_2D, n, 0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
}

void premultiply(std::vector<std::uint8_t>& px) {
  for (std::size_t i = 0; i < px.size(); i += 4) {
    const unsigned a = px[i + 3];
    for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>((px[i + k] * a + 127) / 255);
  }
}

// `px` (straight alpha) premultiplied in place and uploaded into a new texture, which takes the
// place of `tex` when given. The storage of every level is made at once: a GL guessing the chain
// from a level uploaded alone keeps that level's storage beside the whole chain's.
// With `halved`, the texture starts at the level below `px` (mipmaps only): what a quad drawn at
// half size or less reads anyway, in a quarter of the memory.
GLuint upload_premultiplied(std::vector<std::uint8_t> px, glm::ivec2 size, bool mipmaps, GLuint tex = 0,
                            bool halved = false) {
  premultiply(px);
  if (mipmaps && halved && (size.x > 1 || size.y > 1)) px = half_level(px, size);
  if (tex) glDeleteTextures(1, &tex);
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  GLsizei levels = 1;
  if (mipmaps)
    for (int side = std::max(size.x, size.y); side > 1; side /= 2) ++levels;
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.x, size.y);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps) upload_mipmaps(std::move(px), size);
  return tex;
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  ScreenRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

std::uint64_t text_key(std::string_view text, int px, glm::vec4 c, bool rich, int wrap) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint64_t>(px));
  mix(static_cast<std::uint64_t>(wrap));
  for (int i = 0; i < 4; ++i) mix(static_cast<std::uint64_t>(std::lround(c[i] * 255.f)));
  mix(rich ? 1 : 0);
  return h;
}

// Particles move without a write that counts: a frame with any alive under a canvas is laid
// out, and so is the first frame after the last one went (its layout had them alive). The
// board's own particles are drawn by the 3D pass and leave the interface alone.
bool particles_alive(std::span<Scene* const> scenes) {
  bool alive = false;
  for (Scene* scene : scenes)
    if (scene)
      scene->each<ParticleEffect>([&](const ParticleEffect& e) {
        alive = alive || (e.alive_count() > 0 && e.node().under_canvas());
      });
  return alive;
}

// A hash of `words` eight-byte words in four interleaved lanes, mixed as FrameSignature mixes
// one: the lanes' multiplies do not wait on each other, so the frame's vertices hash about
// four times as fast as through one running hash.
std::uint64_t hash_words(const void* data, std::size_t words) {
  std::uint64_t h[4] = {0x9ae16a3b2f90404full, 0xc3a5c85c97cb3127ull, 0xb492b66fbe98f273ull, 0x9ddfea08eb382d69ull};
  const auto* p = static_cast<const unsigned char*>(data);
  auto mix = [](std::uint64_t& x, std::uint64_t w) {
    x ^= w + 0x9e3779b97f4a7c15ull + (x << 6) + (x >> 2);
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
  };
  std::size_t i = 0;
  for (; i + 4 <= words; i += 4)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      std::memcpy(&w, p + (i + static_cast<std::size_t>(k)) * 8, 8);
      mix(h[k], w);
    }
  for (; i < words; ++i) {
    std::uint64_t w;
    std::memcpy(&w, p + i * 8, 8);
    mix(h[0], w);
  }
  mix(h[0], h[1]);
  mix(h[2], h[3]);
  mix(h[0], h[2]);
  return h[0] ^ words;
}

}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  // The worker paints into late_; it ends before the paintings go.
  if (late_cells_.valid()) late_cells_.wait();
  for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
  if (atlas_texture_) glDeleteTextures(1, &atlas_texture_);
  if (full_texture_) glDeleteTextures(1, &full_texture_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::add_sprites(std::span<const SpritePainting> sprites) {
  if (!atlas_) return;
  const std::vector<const SpritePainting*> fresh = atlas_->missing(sprites);
  if (!fresh.empty()) grow_atlas(fresh, SpriteAtlas::paint(fresh));
}

void UiRenderer::grow_atlas(std::span<const SpritePainting* const> list, std::span<const raster::Image> cells) {
  if (atlas_->image().rgba.empty()) {
    // Its pixels went to the texture: the atlas is painted anew with every sprite it held
    // (the same cells in the same places), then grown.
    atlas_ = std::make_unique<SpriteAtlas>(atlas_->paintings());
  }
  if (atlas_->add_painted(list, cells) == 0) return;
  upload_atlas();
}

void UiRenderer::upload_atlas() {
  // Whether each nine-sliced middle is opaque is read from the pixels before they go: the
  // texture is the one copy of them from now on (a later growth paints the atlas anew).
  solid_middles_.clear();  // the sprites may have moved
  for (std::string_view id : atlas_->ids())
    if (const SpriteInfo* sprite = atlas_->find(id); sprite->border > 0.f) solid_middle(*sprite);
  send_atlas(atlas_->release_image());
}

void UiRenderer::send_atlas(raster::Image image) {
  laid_valid_ = false;  // the sprites' texture coordinates and textures may have moved
  atlas_unsent_ = false;
  textures_replaced_ = true;
  atlas_halved_ = interface_scale_ > 0.f && interface_scale_ <= 0.5f;
  // The rows from full_rows_ on (the late pictures, drawn about as large as they were
  // painted) keep their full size in a texture of their own; the rest is halved.
  const int split = atlas_halved_ ? std::clamp(full_rows_, 0, image.size.y) : image.size.y;
  if (split < image.size.y) {
    const auto at = image.rgba.begin() + static_cast<std::ptrdiff_t>(split) * image.size.x * 4;
    full_texture_ = upload_premultiplied(std::vector<std::uint8_t>(at, image.rgba.end()),
                                         {image.size.x, image.size.y - split}, true, full_texture_);
    image.rgba.erase(at, image.rgba.end());
  } else if (full_texture_) {
    glDeleteTextures(1, &full_texture_);
    full_texture_ = 0;
  }
  split_v_ = static_cast<float>(split) / static_cast<float>(std::max(image.size.y, 1));
  if (split > 0)
    atlas_texture_ = upload_premultiplied(std::move(image.rgba), {image.size.x, split}, true, atlas_texture_, atlas_halved_);
}

UiRenderer::AtlasUv UiRenderer::atlas_uv(glm::vec2 uv_min, glm::vec2 uv_max) const {
  if (split_v_ >= 1.f) return {atlas_texture_, uv_min, uv_max};
  if (uv_min.y < split_v_) {
    const glm::vec2 scale{1.f, 1.f / split_v_};
    return {atlas_texture_, uv_min * scale, uv_max * scale};
  }
  const glm::vec2 scale{1.f, 1.f / (1.f - split_v_)}, from{0.f, split_v_};
  return {full_texture_, (uv_min - from) * scale, (uv_max - from) * scale};
}

void UiRenderer::fit_atlas(std::span<Scene* const> scenes) {
  // The largest scale any canvas is drawn at: sprites are painted for the reference screen,
  // so at half of it or less the atlas's full-size level is not read where they rest.
  float scale = 0.f;
  Canvas::each_in_order(scenes, false, [&](Canvas& c) {
    if (!c.is_active()) return;
    const CanvasScaler* scaler = c.scaler();
    scale = std::max(scale, scaler ? scaler->scale_factor(glm::vec2(glm::max(viewport_, glm::ivec2(1)))) : 1.f);
  });
  if (scale > 0.f) interface_scale_ = scale;
  const bool halve = interface_scale_ > 0.f && interface_scale_ <= 0.5f;
  if (atlas_unsent_) {
    // The start-up atlas keeps its pixels: the late sprites grow it soon.
    send_atlas(atlas_->image());
  } else if (atlas_halved_ && !halve) {
    // The screen grew: the full-size level is needed again, painted anew.
    if (atlas_->image().rgba.empty()) atlas_ = std::make_unique<SpriteAtlas>(atlas_->paintings());
    upload_atlas();
  }
}

void UiRenderer::add_sprites_later(std::vector<SpritePainting> sprites) {
  if (late_cells_.valid()) late_cells_.wait();
  late_cells_ = {};
  late_ = std::move(sprites);
  late_list_.clear();
  if (!atlas_) late_.clear();
}

void UiRenderer::update_late_sprites(bool now) {
  if (late_.empty()) return;
  if (!late_cells_.valid()) {
    if (!drawn_ && !now) return;
    late_list_ = atlas_->missing(late_);
    late_cells_ = host::run_async([list = std::span<const SpritePainting* const>(late_list_)] {
      return SpriteAtlas::paint(list);
    });
  }
  if (!now && late_cells_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // The late sprites are the shop's pictures, drawn about as large as they are painted.
  if (!late_list_.empty()) full_rows_ = std::min(full_rows_, atlas_->next_row_top());
  grow_atlas(late_list_, late_cells_.get());
  late_list_.clear();
  late_.clear();
}

bool UiRenderer::init(std::string* error, const std::string* font_path, std::unique_ptr<SpriteAtlas> atlas) {
  std::string why;
  if (!program_.build(why)) {
    log_error("ui: shader failed: {}", why);
    if (error) *error = why;
    return false;
  }

  atlas_ = atlas ? std::move(atlas) : std::make_unique<SpriteAtlas>();
  // Uploaded by the first prepare(), once the screen's size says which levels are drawn.
  atlas_unsent_ = true;
  text_ = font_path ? std::make_unique<TextRasterizer>(*font_path) : std::make_unique<TextRasterizer>();

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  vertices_.reserve(4 * 512);
  drawn_vertices_.reserve(4 * 512);
  quad_textures_.reserve(512);
  drawn_textures_.reserve(512);
  covers_.reserve(32);
  batches_.reserve(64);
  return true;
}

void UiRenderer::render(std::span<Scene* const> scenes, glm::ivec2 viewport) {
  prepare(scenes, viewport);
  draw_prepared();
}

bool UiRenderer::layout_kept(std::span<Scene* const> scenes, glm::ivec2 viewport) const {
  if (!laid_valid_ || laid_revision_ != SceneRevision::now() || viewport != laid_viewport_ ||
      laid_screen_ != Canvas::screen_size() || !std::equal(scenes.begin(), scenes.end(), laid_scenes_.begin(), laid_scenes_.end()))
    return false;
  return !particles_alive(scenes);
}

std::uint64_t UiRenderer::prepare(std::span<Scene* const> scenes, glm::ivec2 viewport) {
  viewport_ = viewport;
  fit_atlas(scenes);
  update_late_sprites(false);
  if (layout_kept(scenes, viewport)) {
    stats_ = {0, 0, stats_.labels, 0, false};
    return signature();
  }
  const std::uint64_t signature = lay_out(scenes, viewport);
  if (!late_needed_) return signature;
  // A sprite on screen is still being painted: wait for it, and lay the frame out again
  // with the grown atlas's texture coordinates.
  update_late_sprites(true);
  return lay_out(scenes, viewport);
}

std::uint64_t UiRenderer::lay_out(std::span<Scene* const> scenes, glm::ivec2 viewport) {
  late_needed_ = false;
  laid_valid_ = false;
  drawn_current_ = false;
  stats_ = {};
  stats_.laid_out = true;
  const std::uint64_t revision = SceneRevision::now();
  vertices_.clear();
  batches_.clear();
  quad_textures_.clear();
  covers_.clear();
  viewport_ = viewport;
  if (!program_.ready()) return 0;
  ++frame_;
  const ScreenRect screen{{0.f, 0.f}, glm::vec2(glm::max(viewport, glm::ivec2(1)))};
  Canvas::each_in_order(scenes, false, [&](Canvas& c) {
    if (!c.is_active()) return;
    Node* parent = c.node().parent();
    if (parent && parent->find_in_parents<Canvas>()) return;  // nested canvases draw with their root
    visit(Place{c.node(), nullptr, nullptr}, screen);
  });
  if (frame_ % 60 == 0) sweep_texts();
  static_assert(sizeof(Vertex) % 8 == 0);
  vertex_hash_ = hash_words(vertices_.data(), vertices_.size() * sizeof(Vertex) / 8);
  // Kept for the next frames unless the layout itself moved something (a Rect placing its
  // node anew): then the next frame lays out again from the settled places. Particles and a
  // sprite still being painted are never kept.
  laid_valid_ = SceneRevision::now() == revision && !late_needed_ && !particles_alive(scenes);
  laid_revision_ = revision;
  laid_screen_ = Canvas::screen_size();
  laid_viewport_ = viewport;
  laid_scenes_.assign(scenes.begin(), scenes.end());
  return signature();
}

std::uint64_t UiRenderer::signature() const {
  FrameSignature sig;
  sig.add(viewport_);
  sig.add(stats_.text_uploads);
  for (const Batch& b : batches_) sig.add(b);
  sig.add(vertex_hash_);
  return sig.value();
}

void UiRenderer::draw_prepared() {
  drawn_ = true;
  drawn_valid_ = false;
  damage_taken_ = false;
  draw_batches(nullptr);
}

void UiRenderer::damage(DamageRegion& region) {
  damage_taken_ = true;
  if (!drawn_valid_ || textures_replaced_ || drawn_viewport_ != viewport_) {
    region.add_whole();
    return;
  }
  if (drawn_current_) return;  // a kept layout: the quads are those drawn
  const std::size_t now = quad_textures_.size(), then = drawn_textures_.size();
  auto same = [&](std::size_t a, std::size_t b) {
    return quad_textures_[a] == drawn_textures_[b] &&
           std::memcmp(&vertices_[a * 4], &drawn_vertices_[b * 4], 4 * sizeof(Vertex)) == 0;
  };
  // A quad's box holds its four corners (a turned quad's first and last are not its box).
  auto add = [&region](const std::vector<Vertex>& v, std::size_t q) {
    glm::vec2 lo = v[q * 4].position, hi = lo;
    for (std::size_t k = 1; k < 4; ++k) {
      lo = glm::min(lo, v[q * 4 + k].position);
      hi = glm::max(hi, v[q * 4 + k].position);
    }
    region.add(lo, hi);
  };
  if (now == then) {
    // Same count: a pixel that no changed quad covers is drawn by the same quads in the
    // same order as before.
    for (std::size_t q = 0; q < now && !region.whole(); ++q)
      if (!same(q, q)) {
        add(drawn_vertices_, q);
        add(vertices_, q);
      }
    return;
  }
  // Quads came or went (a panel opened): what lies between the common head and the common
  // tail of the two lists changed.
  std::size_t head = 0, tail = 0;
  while (head < std::min(now, then) && same(head, head)) ++head;
  while (tail < std::min(now, then) - head && same(now - 1 - tail, then - 1 - tail)) ++tail;
  for (std::size_t q = head; q + tail < then && !region.whole(); ++q) add(drawn_vertices_, q);
  for (std::size_t q = head; q + tail < now && !region.whole(); ++q) add(vertices_, q);
}

void UiRenderer::draw_prepared(const DamageRegion& region) {
  drawn_ = true;
  if (damage_taken_) {
    if (!drawn_current_) {
      drawn_vertices_.assign(vertices_.begin(), vertices_.end());
      drawn_textures_.assign(quad_textures_.begin(), quad_textures_.end());
      drawn_current_ = true;
    }
    drawn_viewport_ = viewport_;
    textures_replaced_ = false;
  }
  drawn_valid_ = damage_taken_;
  damage_taken_ = false;
  if (!region.empty()) draw_batches(&region);
}

void UiRenderer::draw_batches(const DamageRegion* region) {
  if (!program_.ready() || vertices_.empty()) return;
  const glm::ivec2 viewport = viewport_;

  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > quad_capacity_) {
    quad_capacity_ = std::max<std::size_t>(quads * 2, 256);
    std::vector<GLuint> idx;
    idx.reserve(quad_capacity_ * 6);
    for (GLuint q = 0; q < quad_capacity_; ++q)
      for (GLuint k : {0u, 1u, 2u, 2u, 1u, 3u}) idx.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  if (bytes > vbo_capacity_) {
    vbo_capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, vbo_capacity_, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());

  glViewport(0, 0, viewport.x, viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Premultiplied colour; the framebuffer's alpha stays opaque for screenshots.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  program_.use_for_quads(viewport);
  glActiveTexture(GL_TEXTURE0);
  // From quad `first` on (the quads before it are hidden under an opaque one).
  auto draw = [this](std::size_t first) {
    const auto first_index = static_cast<GLsizei>(first * 6);
    for (const Batch& b : batches_) {
      const GLsizei begin = std::max(b.first_index, first_index), end = b.first_index + b.index_count;
      if (begin >= end) continue;
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawElements(GL_TRIANGLES, end - begin, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(begin) * sizeof(GLuint)));
      ++stats_.draw_calls;
    }
  };
  if (!region || region->whole()) {
    draw(0);
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (const DamageRegion::Rect& r : region->rects()) {
      glScissor(r.min.x, viewport.y - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y);
      const std::size_t cover = cover_of(r);
      draw(cover == kUncovered ? 0 : cover);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  stats_.quads = static_cast<int>(quads);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

const Rect::Frame& UiRenderer::Place::get() const {
  if (!known) {
    frame = parent ? Rect::frame_in(node, rect, parent->get())
                   : Rect::canvas_frame(node.get<Canvas>()->scale_factor());
    known = true;
  }
  return frame;
}

std::uint8_t UiRenderer::kind_of(const Behaviour& b) {
  const std::type_info* type = &typeid(b);
  for (const auto& [t, kind] : kinds_)
    if (t == type) return kind;
  // A type may have more than one type_info object (one per library); each gets its entry.
  Behaviour* p = const_cast<Behaviour*>(&b);
  const std::uint8_t kind = (dynamic_cast<Image*>(p) ? kImage : 0) | (dynamic_cast<Label*>(p) ? kLabel : 0) |
                            (dynamic_cast<ParticleEffect*>(p) ? kParticles : 0) |
                            (dynamic_cast<ScrollView*>(p) ? kScrollView : 0) | (dynamic_cast<Rect*>(p) ? kRect : 0);
  kinds_.emplace_back(type, kind);
  return kind;
}

void UiRenderer::visit(const Place& place, const ScreenRect& clip) {
  Node& node = place.node;
  if (!node.active_self() || node.is_destroying()) return;
  ScrollView* scroll = nullptr;
  for (auto& b : node.behaviours()) {
    const std::uint8_t kind = kind_of(*b);
    if ((kind & kScrollView) && !scroll) scroll = static_cast<ScrollView*>(b.get());
    if (!b->enabled()) continue;
    if (kind & kImage) draw_image(*static_cast<Image*>(b.get()), place, clip);
    else if (kind & kLabel) draw_label(*static_cast<Label*>(b.get()), place, clip);
    else if (kind & kParticles) draw_particles(*static_cast<ParticleEffect*>(b.get()), clip);
  }
  ScreenRect inner = clip;
  if (scroll && scroll->enabled()) inner = intersect(clip, scroll->viewport_rect());
  for (std::size_t i = 0; i < node.child_count(); ++i) {
    Node& child = node.child(i);
    Rect* rect = nullptr;
    for (auto& b : child.behaviours())
      if (kind_of(*b) & kRect) {
        rect = static_cast<Rect*>(b.get());
        break;
      }
    visit(Place{child, rect, &place}, inner);
  }
}

void UiRenderer::quad(GLuint texture, ScreenRect r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
                      const ScreenRect& clip) {
  if (r.max.x <= r.min.x || r.max.y <= r.min.y) return;
  // Cut to the clip rectangle, moving the texture coordinates with the edges.
  ScreenRect c = intersect(r, clip);
  if (c.max.x <= c.min.x || c.max.y <= c.min.y) return;
  glm::vec2 size = r.size();
  glm::vec2 t0 = (c.min - r.min) / size, t1 = (c.max - r.min) / size;
  glm::vec2 a = glm::mix(uv0, uv1, t0), b = glm::mix(uv0, uv1, t1);
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<GLsizei>(vertices_.size() / 4 * 6), 0});
  quad_textures_.push_back(texture);
  vertices_.push_back({c.min, a, color});
  vertices_.push_back({{c.max.x, c.min.y}, {b.x, a.y}, color});
  vertices_.push_back({{c.min.x, c.max.y}, {a.x, b.y}, color});
  vertices_.push_back({c.max, b, color});
  batches_.back().index_count += 6;
}

bool UiRenderer::turned_quad(const Node& node, GLuint texture, ScreenRect r, glm::vec2 uv0, glm::vec2 uv1,
                             glm::vec4 color, const ScreenRect& clip) {
  const glm::quat q = node.transform().rotation();
  if (std::abs(std::abs(q.w) - 1.f) < 1e-6f) return false;
  // Screen y runs down; the node turns in its own y-up frame.
  const glm::vec2 centre = (r.min + r.max) * 0.5f, half = r.size() * 0.5f;
  const glm::vec2 offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}};
  glm::vec2 corners[4];
  for (int k = 0; k < 4; ++k) {
    const glm::vec3 p = q * glm::vec3(offsets[k].x, -offsets[k].y, 0.f);
    corners[k] = centre + glm::vec2(p.x, -p.y);
    if (corners[k].x < clip.min.x || corners[k].y < clip.min.y || corners[k].x > clip.max.x || corners[k].y > clip.max.y)
      return false;
  }
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, static_cast<GLsizei>(vertices_.size() / 4 * 6), 0});
  quad_textures_.push_back(texture);
  vertices_.push_back({corners[0], uv0, color});
  vertices_.push_back({corners[1], {uv1.x, uv0.y}, color});
  vertices_.push_back({corners[2], {uv0.x, uv1.y}, color});
  vertices_.push_back({corners[3], uv1, color});
  batches_.back().index_count += 6;
  return true;
}

void UiRenderer::draw_image(Image& image, const Place& place, const ScreenRect& clip) {
  glm::vec4 color = image.color();
  if (color.a <= 0.f || image.fill_amount() <= 0.f) return;
  ScreenRect r = Rect::screen_rect_of(place.get());
  if (r.max.x <= r.min.x || r.max.y <= r.min.y) return;
  // The fill amount cuts the image from the left (progress bars).
  ScreenRect cut = clip;
  if (image.fill_amount() < 1.f) cut.max.x = std::min(cut.max.x, r.min.x + r.size().x * image.fill_amount());

  const SpriteInfo* sprite = image.sprite().empty() ? nullptr : atlas_->find(image.sprite());
  if (!sprite && !image.sprite().empty() && !late_.empty()) late_needed_ = true;
  if (!sprite) {
    if (!image.sprite().empty() && late_.empty() && unknown_sprites_.insert(image.sprite()).second)
      log_warning("ui: no sprite \"{}\" (node {}); drawn as a plain rectangle", image.sprite(), image.node().name());
    const AtlasUv white = atlas_uv(atlas_->white_uv(), atlas_->white_uv());
    quad(white.texture, r, white.min, white.max, color, cut);
    return;
  }
  const AtlasUv uv = atlas_uv(sprite->uv_min, sprite->uv_max);
  if (sprite->border <= 0.f) {
    // A spinning icon (Rotate) shows its turn; a cut progress bar stays flat.
    if (image.fill_amount() >= 1.f && turned_quad(image.node(), uv.texture, r, uv.min, uv.max, color, cut))
      return;
    quad(uv.texture, r, uv.min, uv.max, color, cut);
    return;
  }
  // Nine slices: the corners keep their size in reference pixels (scaled with the canvas
  // and the node), never more than half the rectangle.
  const float per_unit = place.get().scale.y;
  float border = sprite->border / sprite->pixels_per_unit * per_unit;
  border = std::min({border, r.size().x * 0.5f, r.size().y * 0.5f});
  const glm::vec2 uv_border = sprite->border / glm::vec2(sprite->size) * (uv.max - uv.min);
  const float xs[4] = {r.min.x, r.min.x + border, r.max.x - border, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + border, r.max.y - border, r.max.y};
  const float us[4] = {uv.min.x, uv.min.x + uv_border.x, uv.max.x - uv_border.x, uv.max.x};
  const float vs[4] = {uv.min.y, uv.min.y + uv_border.y, uv.max.y - uv_border.y, uv.max.y};
  // An opaque middle hides everything drawn before it: a frame redrawn only inside it needs
  // neither the board nor the quads under it (a panel over the game).
  // Stretched, never shrunk: a shrunk sprite is read from its smaller levels, which blend in
  // the see-through texels around it.
  const glm::vec2 middle = glm::vec2(sprite->size) - 2.f * sprite->border;
  const bool solid = color.a >= 1.f && xs[2] - xs[1] >= middle.x && ys[2] - ys[1] >= middle.y &&
                     solid_middle(*sprite);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const std::size_t before = quad_textures_.size();
      const ScreenRect slice{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
      quad(uv.texture, slice, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, cut);
      // Only where the slice is drawn whole: a clipped slice covers less than its box.
      if (solid && i == 1 && j == 1 && quad_textures_.size() > before) {
        const ScreenRect drawn = intersect(slice, cut);
        if (drawn.min == slice.min && drawn.max == slice.max) covers_.push_back({slice, before});
      }
    }
}

bool UiRenderer::solid_middle(const SpriteInfo& sprite) {
  auto it = solid_middles_.find(&sprite);
  if (it != solid_middles_.end()) return it->second;
  // Worked out for every nine-sliced sprite before the pixels go (see upload_atlas()).
  // The middle and a texel around it (filtering reads a neighbour at its edges) must be opaque.
  const raster::Image& atlas = atlas_->image();
  const glm::ivec2 at = glm::ivec2(glm::round(sprite.uv_min * glm::vec2(atlas.size)));
  const int border = static_cast<int>(std::ceil(sprite.border)) - 1;
  bool solid = border >= 0 && sprite.size.x > 2 * border + 2 && sprite.size.y > 2 * border + 2 &&
               !atlas.rgba.empty();
  for (int y = border; solid && y < sprite.size.y - border; ++y)
    for (int x = border; solid && x < sprite.size.x - border; ++x) {
      const int px = at.x + x, py = at.y + y;
      solid = px >= 0 && py >= 0 && px < atlas.size.x && py < atlas.size.y &&
              atlas.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(atlas.size.x) + static_cast<std::size_t>(px)) * 4 + 3] == 255;
    }
  solid_middles_.emplace(&sprite, solid);
  return solid;
}

std::size_t UiRenderer::cover_of(const DamageRegion::Rect& r) const {
  // Whole pixels inside the cover's box: its edge pixels are only partly covered.
  for (auto it = covers_.rbegin(); it != covers_.rend(); ++it) {
    const ScreenRect& c = it->rect;
    if (static_cast<float>(r.min.x) >= std::ceil(c.min.x) && static_cast<float>(r.min.y) >= std::ceil(c.min.y) &&
        static_cast<float>(r.max.x) <= std::floor(c.max.x) && static_cast<float>(r.max.y) <= std::floor(c.max.y))
      return it->quad;
  }
  return kUncovered;
}

const UiRenderer::TextEntry* UiRenderer::text_image(const Label& label, int px, int wrap) {
  const std::uint64_t key = text_key(label.text(), px, label.color(), label.rich_text(), wrap);
  auto it = texts_.find(key);
  if (it != texts_.end() && it->second.text == label.text() && it->second.pixel_size == px &&
      it->second.wrap == wrap) {
    it->second.last_used = frame_;
    return &it->second;
  }
  raster::Image img = text_->render(label.text(), px, label.color(), label.rich_text(), wrap);
  ++stats_.text_uploads;
  TextEntry& e = texts_[key];
  if (e.texture) {
    // Another text under the same key: its texture name may come back with new content.
    glDeleteTextures(1, &e.texture);
    textures_replaced_ = true;
  }
  e = TextEntry{label.text(), px, label.color(), label.rich_text(), wrap, 0, img.size, frame_};
  if (img.size.x > 0 && img.size.y > 0) e.texture = upload_premultiplied(std::move(img.rgba), img.size, false);
  return &e;
}

void UiRenderer::draw_label(Label& label, const Place& place, const ScreenRect& clip) {
  if (label.text().empty() || label.color().a <= 0.f) return;
  ScreenRect r = Rect::screen_rect_of(place.get());
  const float per_unit = place.get().scale.y;
  int px = static_cast<int>(std::lround(static_cast<float>(label.font_size()) * per_unit));
  if (px < 2) return;
  ++stats_.labels;
  // A text wider than its rectangle breaks into lines when the label wraps; what is still too
  // wide is drawn again at the size that fits, never clipped.
  const float room = r.size().x;
  const int wrap = label.wrap() && room >= 1.f ? static_cast<int>(room) : 0;
  const TextEntry* t = text_image(label, px, wrap);
  if (t->size.x > room + 1.f && room > 0.f) {
    int fit = static_cast<int>(std::floor(static_cast<float>(px) * room / static_cast<float>(t->size.x)));
    if (fit >= 2 && fit < px) t = text_image(label, fit, wrap);
  }
  if (!t->texture) return;
  const glm::vec2 size(t->size);
  const auto a = static_cast<int>(label.alignment());
  const int col = a % 3, row = a / 3;
  glm::vec2 at;
  at.x = col == 0 ? r.min.x : col == 1 ? (r.min.x + r.max.x - size.x) * 0.5f : r.max.x - size.x;
  at.y = row == 0 ? r.min.y : row == 1 ? (r.min.y + r.max.y - size.y) * 0.5f : r.max.y - size.y;
  at = glm::round(at);  // whole pixels keep the glyphs sharp
  quad(t->texture, {at, at + size}, {0.f, 0.f}, {1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, clip);
}

void UiRenderer::draw_particles(const ParticleEffect& effect, const ScreenRect& clip) {
  if (effect.alive_count() == 0) return;
  // An effect under a canvas lives in its canvas's reference pixels (the canvas root sits at
  // the world origin); it is drawn here, in tree order, instead of in the 3D pass.
  Node* root = nullptr;
  for (Node* n = &effect.node(); n; n = n->parent())
    if (n->get<Canvas>()) root = n;
  if (!root) return;
  const Rect::Frame frame = Rect::frame_of(*root);
  const float screen_h = Canvas::screen_size().y;
  const SpriteInfo* dot = atlas_->find("circle");
  const bool confetti = effect.def().style == ParticleStyle::Confetti;
  for (const Particle& p : effect.particles()) {
    const glm::vec3 local = root->transform().inverse_transform_point(p.position);
    const glm::vec2 at = frame.origin + frame.scale * glm::vec2(local);
    const glm::vec2 centre{at.x, screen_h - at.y};
    // Paper strips flutter: their width follows the turn; sparks stay round.
    glm::vec2 half = glm::vec2(p.size * frame.scale.x * 0.5f);
    if (confetti) half *= glm::vec2(0.3f + 0.7f * std::abs(std::cos(p.angle)), 0.6f);
    glm::vec4 color = p.color;
    const float t = p.age / p.lifetime;
    color.a *= t > 0.7f ? (1.f - t) / 0.3f : 1.f;
    const ScreenRect r{centre - half, centre + half};
    const AtlasUv uv = confetti || !dot ? atlas_uv(atlas_->white_uv(), atlas_->white_uv())
                                        : atlas_uv(dot->uv_min, dot->uv_max);
    quad(uv.texture, r, uv.min, uv.max, color, clip);
  }
}

void UiRenderer::sweep_texts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.last_used > kTextKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gt
