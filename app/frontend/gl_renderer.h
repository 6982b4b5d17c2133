#pragma once
// The OpenGL 3.3 core renderer: draws a SceneBatch and the quad batches in a handful of draw
// calls (one instanced call per mesh kind, level of detail and pass in use, one per quad batch).
//
// Needs a current OpenGL 3.3 core context (function pointers through libepoxy). Nothing here
// allocates per frame once the buffers have grown to the largest frame seen.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/font.h"
#include "app/frontend/frame_stats.h"
#include "app/frontend/meshes.h"
#include "app/frontend/pass_times.h"
#include "app/frontend/picture_rows.h"
#include "app/frontend/scene_batch.h"
#include "app/frontend/ui_batch.h"

namespace app {

/// Which variant of the quad shader draws a quad (see quad_shader.h): plain colours, glyphs,
/// shapes with a hard edge, soft shapes, icons, and the whole shader for radial fills.
enum class QuadClass { Solid, Glyph, Shapes, Soft, Icon, Full };
constexpr size_t kQuadClasses = 6;

/// The class of the quad whose first vertex is `v`.
QuadClass ClassOf(const QuadVertex& v);

/// How many whole rows at the bottom and at the top of a screen of `size` pixels a quad of
/// `batch` (in pixels) hides from edge to edge: a plain opaque rectangle across the whole width
/// against that edge, such as the advert banner. Nothing drawn before the batch shows there.
struct CoveredRows {
    int bottom = 0, top = 0;
    friend bool operator==(const CoveredRows&, const CoveredRows&) = default;
};
CoveredRows RowsCoveredBy(const QuadBatch& batch, glm::ivec2 size);

/// The last quad of `batch` that covers a screen of `size` pixels whole in one colour: a plain
/// opaque rectangle over every pixel, its corners all of one colour, such as the title screen's
/// background. Nothing drawn before it shows, so a frame is cleared to its colour in its place.
std::optional<size_t> LastScreenCover(const QuadBatch& batch, glm::ivec2 size);

class GlRenderer {
public:
    /// What one frame draws: background (pixels, opaque: the sky) with the scene's backdrop over
    /// it, both from a picture redrawn when the scene's backdrop key changes (copied; tinted, flat
    /// rows as strips of their colour and the rest drawn from it; see picture_rows.h); the
    /// scene's world's opaque meshes over it, then its translucent meshes and flat things;
    /// overlay (pixels, over the world); interface (pixels, on top of everything). Without a
    /// scene: clear, then the background as it is. The world is drawn only in the rows the
    /// interface leaves to be seen (RowsCoveredBy).
    /// While the tint stays as it was the frame before (slow motion, once it has faded in), a
    /// tinted copy of the picture, made once, is copied.
    /// A new picture (at the start, when the backdrop key or the size changes) is drawn a strip of
    /// rows a frame, beginning the frame after the change (the frame that built a scene or a level
    /// has done its share), and takes the old one's place in the frame after its last strip; until there is a
    /// first one, Draw draws nothing else and returns kHeld, and the window keeps showing its last frame.
    /// Frames without a scene (the loading screen) each take a step of WarmUp when they are held
    /// (`unchanged`): one that is shown redraws the whole window, which at 1080×1920 takes most
    /// of a frame's budget already. A quad of the interface over the whole screen in one colour
    /// (LastScreenCover) becomes the clear colour, and nothing under it is drawn.
    struct Frame {
        int width = 0, height = 0;  ///< drawable size in pixels
        glm::vec4 clearColor{0, 0, 0, 1};
        const QuadBatch* background = nullptr;
        const SceneBatch* scene = nullptr;  ///< null when there is no camera
        const QuadBatch* overlay = nullptr;
        const QuadBatch* interface = nullptr;
        GlyphAtlas* atlas = nullptr;  ///< uploaded when changed
        /// The frame has room for a step of the work spread over frames (a strip of the next
        /// picture while an old one is shown): what came before it was quick.
        bool spare = true;
        /// Without a scene: the frame would look as the last one shown did, which the window
        /// still shows; Draw then only takes its step of WarmUp and returns kHeld.
        bool unchanged = false;
    };

    /// Compiles the shaders and makes the buffers in the current context; nullptr with `error`
    /// set when that fails.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Uploads `atlas` and readies the quads of the interface, which the first frames (the
    /// loading screen) draw alone, before the first frame (see WarmUp).
    void WarmUpInterface(GlyphAtlas& atlas);

    /// Draws `frame` into the back buffer. Returns the FrameEvent bits (frame_stats.h) of the
    /// extra work it took: the backdrop's picture shown anew, glyphs uploaded; or kHeld.
    unsigned Draw(const Frame& frame);

    /// Times each pass of every frame drawn from now on into `times` (nullptr: stop timing),
    /// whose frames the caller begins; `times` must outlive the renderer or the next call.
    void SetPassTimes(PassTimes* times) { passTimes_ = times; }

    /// Reads the back buffer as RGB rows, top row first (`width` × `height` × 3 bytes).
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgb);

private:
    GlRenderer() = default;
    bool Init(std::string& error);
    /// Uploads what changed in `atlas`; true when anything did.
    bool UploadAtlas(GlyphAtlas& atlas);
    /// Fills the instance buffer from `meshes`.
    void UploadMeshes(const MeshGroups& meshes);
    /// Draws the uploaded instances of `meshes` in the opaque passes, or in the translucent ones;
    /// the `backdrop`'s meshes keep their haze per pixel (see mesh_shader.h) and are drawn upside
    /// down, as its picture is (DrawPictureStrip).
    void DrawMeshes(const MeshGroups& meshes, const SceneLighting& light, const glm::mat4& viewProjection,
                    bool translucent, bool backdrop);
    // The sky with the backdrop over it (see scene_batch.h), drawn upside down: the picture shown,
    // and the next one, drawn a strip at a time.
    struct Picture {
        unsigned framebuffer = 0, texture = 0, depth = 0;
        glm::ivec2 size{0}, depthSize{0};
        bool complete = false;  // its framebuffer can be drawn into
    };
    /// One step of sizing `picture` to `size` pixels: its texture, or else its depth buffer (and
    /// then the check that it can be drawn into). False when it had the size already.
    bool SizePicture(Picture& picture, glm::ivec2 size);
    /// Sizes the tinted copy to `size`; false when it had the size already.
    bool SizeTinted(glm::ivec2 size);
    /// Goes on with the picture of `scene`'s backdrop over `sky` (see Frame) on a screen of `size`
    /// pixels, unless the frame has no room to (`spare` false) and an old picture stands in.
    /// Returns kBackdropRedrawn on the frame a new picture takes the old one's place.
    unsigned AdvancePicture(const SceneBatch& scene, const QuadBatch* sky, glm::ivec2 size,
                            const glm::mat4& pixels, bool spare);
    /// Draws the rows `first` to `end − 1` of next_ (rows of the picture, drawn upside down) and
    /// reads them into pictureRows_.
    void DrawPictureStrip(const SceneBatch& scene, const QuadBatch* sky, glm::ivec2 size,
                          const glm::mat4& pixels, int first, int end);
    /// One step of making the renderer ready for the first frames of a scene (gl_renderer_warm_up.cpp):
    /// the next picture and the tinted copy sized to `size`, then, a program and state a step, a
    /// draw that covers no pixel, so that a software renderer compiles the code of each before the
    /// frame that needs it. Nothing once every step is done.
    void WarmUp(glm::ivec2 size);
    /// The warm-up's draw, in the current state, of a quad of one class (`kind`, in the order of
    /// gl_renderer_warm_up.cpp).
    void WarmQuads(size_t kind);
    /// The picture's bands but for the rows the world's opaque boxes hide on a screen of `size`
    /// pixels, into shownBands_.
    void ChooseShownBands(const SceneBatch& scene, glm::ivec2 size);
    /// Fills skyStrips_ with the shown flat bands, `width` pixels wide, times `tint`.
    void AppendSkyStrips(glm::vec3 tint, float width);
    /// Draws the other shown bands, times `tint`, onto a screen of `size` pixels.
    void DrawPictureRows(glm::vec3 tint, glm::ivec2 size);
    /// Readies the image program to draw rows of the picture times `tint` onto a target of
    /// `size` pixels: the screen (`turnOver`) or another picture, row for row.
    void UseImageProgram(glm::vec3 tint, glm::ivec2 size, bool turnOver);
    /// Copies the shown bands' rows within `world` from `picture` (a framebuffer holding the
    /// picture or its tinted copy) onto a screen of `size` pixels, as they are.
    void CopyPictureRows(unsigned picture, glm::ivec2 size, RowSpan world);
    /// Makes the tinted copy hold the picture (`size` pixels) times `tint`, unless it does already.
    void TintPicture(glm::vec3 tint, glm::ivec2 size);
    /// Uploads `batches` one after another into the quad buffer and writes where each begins (in
    /// vertices) to `baseVertex`, one per batch; null batches take no room. Returns the vertices.
    size_t UploadQuads(std::initializer_list<const QuadBatch*> batches, int* baseVertex);
    /// Draws an uploaded batch (nothing when null or empty) from its quad `firstQuad` on with the
    /// quad shader's variants, a draw call per run of quads of one class.
    void DrawQuads(const QuadBatch* batch, int baseVertex, const glm::mat4& transform, size_t firstQuad = 0);
    /// Points the quad vertex array's attributes at the uploaded vertices from `baseVertex` on.
    void PointQuadAttributes(int baseVertex);
    /// Grows the quad index buffer to cover `quads`.
    void EnsureQuadIndices(size_t quads);
    /// Ends `pass` for the pass times, when they are being taken.
    void EndPass(RenderPass pass) {
        if (passTimes_) passTimes_->End(pass);
    }

    // The mesh shader lit per pixel (MeshLight::PerPixel), per vertex with haze per pixel (the
    // backdrop's other meshes), and lit and hazed per vertex (the world's other meshes); see
    // mesh_shader.h.
    struct MeshProgram {
        unsigned id = 0;
        int viewProjection = -1, toCamera = -1, haze = -1, toLight = -1, lightColor = -1;
        int skyAmbient = -1, groundAmbient = -1, rimColor = -1, hazeColor = -1, tint = -1;
    };
    std::array<MeshProgram, 3> meshPrograms_{};
    struct QuadProgram {
        unsigned id = 0;
        int transform = -1, atlas = -1;
    };
    std::array<QuadProgram, kQuadClasses> quadPrograms_{};  // by QuadClass

    unsigned meshVao_ = 0, meshVertices_ = 0, meshIndices_ = 0, instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    std::array<std::array<MeshRange, kDetailLevels>, engine::kPrimitiveMeshCount> meshRanges_{};

    unsigned quadVao_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    size_t quadVertexCapacity_ = 0;  // bytes
    size_t quadIndexCapacity_ = 0;   // quads

    unsigned atlasTexture_ = 0;
    int atlasSize_ = 0;

    Picture shown_, next_;
    std::uint64_t backdropKey_ = 0;  // shown_'s
    bool backdropValid_ = false;     // shown_ holds a picture
    // The next picture under way: of the key and size it began with, its rows up to nextRow drawn.
    struct PictureBuild {
        bool active = false;
        std::uint64_t key = 0;
        glm::ivec2 size{0};
        int nextRow = 0;
        int framesWaited = 0;  // with no room for a step, while an old picture stood in
    } build_;
    PictureRows pictureRows_;          // of the next picture
    std::vector<std::uint8_t> strip_;  // a strip read back, RGBA rows
    std::vector<PictureBand> pictureBands_;
    std::vector<PictureBand> shownBands_;  // this frame's: without the rows the world hides
    std::vector<glm::mat4> boxes_;         // the world's opaque cubes this frame
    QuadBatch skyStrips_;                  // the shown flat bands, tinted
    // The picture times a tint (see Frame), stored as the picture is.
    unsigned tintedFramebuffer_ = 0, tintedTexture_ = 0;
    glm::ivec2 tintedSize_{0};
    bool tintedComplete_ = false;  // its framebuffer can be drawn into
    bool tintedValid_ = false;     // holds the current picture times tintedTint_
    glm::vec3 tintedTint_{1};
    glm::vec3 lastTint_{1};  // the last frame's
    // Draws rows of the picture, tinted: the shown bands while the tint changes, and the tinted copy.
    struct ImageProgram {
        unsigned id = 0;
        int tint = -1, image = -1, rows = -1, size = -1, turnOver = -1;
    };
    ImageProgram imageProgram_;
    unsigned imageVao_ = 0;

    PassTimes* passTimes_ = nullptr;
    int warmUpStep_ = 0;
};

}  // namespace app
