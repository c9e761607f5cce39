#pragma once
// Draws every shown canvas over the 3D frame through OpenGL ES 3: images (sprites from the
// atlas, nine-sliced where the sprite has a border, cut by their fill amount), labels
// (text rasterised at the exact pixel size they cover, cached by text and size) and the
// clipping of scroll views. Canvases from the lowest sort order up, each in tree order.
// Main thread; needs a current GLES 3 context from init() until destruction.

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/render/damage_region.h"
#include "platform/render/gl/gl_shader.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/draw/text_rasterizer.h"
#include "platform/ui/rect.h"
#include "platform/ui/screen_rect.h"

namespace gt {

class Behaviour;
class Image;
class Label;
class ParticleEffect;
class Node;

/// What the last frame drew.
struct UiStats {
  int draw_calls = 0;
  int quads = 0;
  int labels = 0;
  /// Text images rasterised and uploaded in this frame (0 once the texts are cached).
  int text_uploads = 0;
  /// The interface was laid out for this frame (false: nothing it is made from changed, and
  /// the last frame's quads were kept).
  bool laid_out = false;
};

class Scene;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the sprites, uploads the atlas and builds the program. `font_path` null finds
  /// the DejaVu font through fontconfig; an empty path uses the built-in stroke font.
  /// False, with the reason in `error` and the log, when the context cannot run it.
  /// `atlas` is the sprite atlas when it was painted beforehand (it is pure CPU work: a window
  /// paints it while the GL context comes up); null starts with an atlas of no sprites.
  bool init(std::string* error = nullptr, const std::string* font_path = nullptr,
            std::unique_ptr<SpriteAtlas> atlas = nullptr);

  /// Paints the game's own sprites that the atlas lacks and uploads the grown atlas.
  void add_sprites(std::span<const SpritePainting> sprites);
  /// The same, off the start-up path: painted on a worker thread once the first frame is
  /// drawn and added at the first frame after; a frame that shows one of them earlier waits
  /// for the painting.
  void add_sprites_later(std::vector<SpritePainting> sprites);
  /// Whether sprites handed to add_sprites_later() are not in the atlas yet.
  bool sprites_pending() const { return !late_.empty(); }

  /// Draws the canvases of `scenes` into the bound framebuffer of `viewport` pixels, over
  /// what is there.
  void render(std::span<Scene* const> scenes, glm::ivec2 viewport);
  /// The two halves of render(): prepare() lays out every quad (and uploads new texts) and
  /// returns the signature of what it will draw; draw_prepared() draws it. The last frame's
  /// quads are kept when nothing they are made from changed (see SceneRevision).
  std::uint64_t prepare(std::span<Scene* const> scenes, glm::ivec2 viewport);
  /// The next prepare() lays the interface out whatever changed.
  void forget_layout() { laid_valid_ = false; }
  void draw_prepared();
  /// Adds to `region` the boxes of the quads that changed between the prepared frame and the
  /// one last drawn with draw_prepared(region), where they were and where they are; the whole
  /// screen after a new atlas, a new screen size or a draw without a region.
  void damage(DamageRegion& region);
  /// Draws the prepared quads inside the region's rectangles only, over what is there. In a
  /// rectangle that an opaque quad covers whole, drawing starts at that quad.
  void draw_prepared(const DamageRegion& region);
  /// Whether an opaque quad of the prepared frame covers all of `r` (what lies under it, the
  /// 3D board and the quads before it, cannot show there).
  bool covers(const DamageRegion::Rect& r) const { return cover_of(r) != kUncovered; }

  const UiStats& stats() const { return stats_; }
  const SpriteAtlas& atlas() const { return *atlas_; }
  /// Whether labels use a real font (false: the built-in stroke font).
  bool has_font() const { return text_ && text_->has_font(); }
  /// Cached text images.
  std::size_t text_cache_size() const { return texts_.size(); }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct Batch {
    GLuint texture;
    GLsizei first_index;
    GLsizei index_count;
  };
  struct TextEntry {
    std::string text;
    int pixel_size = 0;
    glm::vec4 color{1.f};
    bool rich = false;
    int wrap = 0;  // pixels a line may take, 0 for no breaking at spaces
    GLuint texture = 0;
    glm::ivec2 size{0};
    std::uint64_t last_used = 0;
  };

  /// A visited node's frame, worked out the first time something in its subtree asks for it
  /// (a subtree that draws nothing leaves its Rects as they are, as frame_of() would).
  struct Place {
    Place(Node& n, Rect* r, const Place* p) : node(n), rect(r), parent(p) {}
    Node& node;
    Rect* rect;
    const Place* parent;  // null: a root canvas
    mutable bool known = false;
    mutable Rect::Frame frame{};
    const Rect::Frame& get() const;
  };
  /// What a behaviour of one dynamic type is to the layout (worked out once per type: the
  /// casts cost more than the rest of a node's visit).
  enum Kind : std::uint8_t { kImage = 1, kLabel = 2, kParticles = 4, kScrollView = 8, kRect = 16 };
  std::uint8_t kind_of(const Behaviour& b);

  void visit(const Place& place, const ScreenRect& clip);
  void draw_image(Image& image, const Place& place, const ScreenRect& clip);
  void draw_label(Label& label, const Place& place, const ScreenRect& clip);
  void draw_particles(const ParticleEffect& effect, const ScreenRect& clip);
  void quad(GLuint texture, ScreenRect rect, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color,
            const ScreenRect& clip);
  /// `rect` turned about its centre by the node's rotation (seen flat on, so a turn about y
  /// narrows it, as a spinning coin does). False, drawing nothing, when the node is not
  /// turned or the turned quad would cross `clip` (it is then drawn unturned).
  bool turned_quad(const Node& node, GLuint texture, ScreenRect rect, glm::vec2 uv_min, glm::vec2 uv_max,
                   glm::vec4 color, const ScreenRect& clip);
  const TextEntry* text_image(const Label& label, int pixel_size, int wrap);
  void sweep_texts();
  void draw_batches(const DamageRegion* region);
  std::uint64_t lay_out(std::span<Scene* const> scenes, glm::ivec2 viewport);
  /// Whether the last laid out quads are still those of `scenes` on `viewport`.
  bool layout_kept(std::span<Scene* const> scenes, glm::ivec2 viewport) const;
  std::uint64_t signature() const;
  /// Starts the late painting once a frame has been drawn; adds it when done (or at once
  /// with `now`).
  void update_late_sprites(bool now);
  /// Adds `list` painted as `cells` to the atlas and uploads it; the pixels then go to the
  /// texture only.
  void grow_atlas(std::span<const SpritePainting* const> list, std::span<const raster::Image> cells);
  void upload_atlas();
  /// Uploads `image`, the atlas's pixels: while the interface is drawn at half its reference
  /// size or less, from its half-size level on (the full-size rows excepted).
  void send_atlas(raster::Image image);
  /// Uploads the start-up atlas, or the full atlas again once the interface is drawn larger
  /// than half its reference size.
  void fit_atlas(std::span<Scene* const> scenes);
  /// Where the atlas's texture coordinates `uv_min`..`uv_max` are drawn from.
  struct AtlasUv {
    GLuint texture;
    glm::vec2 min, max;
  };
  AtlasUv atlas_uv(glm::vec2 uv_min, glm::vec2 uv_max) const;
  static constexpr std::size_t kUncovered = static_cast<std::size_t>(-1);
  /// The last opaque quad that covers all of `r`, or kUncovered.
  std::size_t cover_of(const DamageRegion::Rect& r) const;
  /// Whether the middle of a nine-sliced sprite is fully opaque in the atlas (worked out once).
  bool solid_middle(const SpriteInfo& sprite);

  std::unique_ptr<SpriteAtlas> atlas_;
  std::unique_ptr<TextRasterizer> text_;
  GlShader program_;
  GLint screen_loc_ = -1;
  GLuint atlas_texture_ = 0;
  bool atlas_unsent_ = false;    // the texture is named but holds nothing yet
  bool atlas_halved_ = false;    // the texture starts at the atlas's half-size level
  float interface_scale_ = 0.f;  // screen pixels per reference pixel, 0 before the first frame
  int full_rows_ = 1 << 30;      // the atlas's rows from here on are never halved
  GLuint full_texture_ = 0;      // those rows, while the rest is halved
  float split_v_ = 1.f;          // where they start in the atlas's texture coordinates
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizeiptr vbo_capacity_ = 0;
  std::size_t quad_capacity_ = 0;
  std::uint64_t frame_ = 0;
  glm::ivec2 viewport_{1};
  UiStats stats_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<GLuint> quad_textures_;  // the texture of each quad of vertices_
  // Opaque quads of the prepared frame: nothing drawn before them shows through.
  struct Cover {
    ScreenRect rect;
    std::size_t quad;
  };
  std::vector<Cover> covers_;
  std::unordered_map<const SpriteInfo*, bool> solid_middles_;
  std::vector<std::pair<const std::type_info*, std::uint8_t>> kinds_;
  // What the last layout was made from: it holds while none of these changed.
  bool laid_valid_ = false;
  std::uint64_t laid_revision_ = 0;
  glm::vec2 laid_screen_{0.f};
  glm::ivec2 laid_viewport_{0};
  std::vector<Scene*> laid_scenes_;
  std::uint64_t vertex_hash_ = 0;
  // The quads of the last frame drawn with a region, to find what changed since.
  std::vector<Vertex> drawn_vertices_;
  std::vector<GLuint> drawn_textures_;
  glm::ivec2 drawn_viewport_{0};
  bool drawn_valid_ = false;
  bool drawn_current_ = false;  // drawn_vertices_ and drawn_textures_ hold this frame's quads
  bool damage_taken_ = false;
  bool textures_replaced_ = false;  // a texture a drawn quad may use now shows something else
  std::unordered_map<std::uint64_t, TextEntry> texts_;
  std::unordered_set<std::string> unknown_sprites_;
  std::vector<SpritePainting> late_;
  std::vector<const SpritePainting*> late_list_;  // what the worker paints, into late_
  std::future<std::vector<raster::Image>> late_cells_;
  bool late_needed_ = false;  // this frame shows a sprite still being painted
  bool drawn_ = false;        // a frame has been drawn
};

}  // namespace gt
