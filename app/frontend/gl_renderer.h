#pragma once
// The OpenGL 3.3 core renderer: draws a SceneBatch and the quad batches in a handful of draw
// calls (one instanced call per mesh kind, level of detail and pass in use, one per quad batch).
//
// Needs a current OpenGL 3.3 core context (function pointers through libepoxy). Nothing here
// allocates per frame once the buffers have grown to the largest frame seen.

#include <cstdint>
#include <initializer_list>
#include <memory>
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
    struct Frame {
        int width = 0, height = 0;  ///< drawable size in pixels
        glm::vec4 clearColor{0, 0, 0, 1};
        const QuadBatch* background = nullptr;
        const SceneBatch* scene = nullptr;  ///< null when there is no camera
        const QuadBatch* overlay = nullptr;
        const QuadBatch* interface = nullptr;
        GlyphAtlas* atlas = nullptr;  ///< uploaded when changed
    };

    /// Compiles the shaders and makes the buffers in the current context; nullptr with `error`
    /// set when that fails.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws `frame` into the back buffer. Returns the FrameEvent bits (frame_stats.h) of the
    /// extra work it took: the backdrop's picture redrawn, glyphs uploaded.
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
    /// down, as its picture is (UpdateBackdropPicture).
    void DrawMeshes(const MeshGroups& meshes, const SceneLighting& light, const glm::mat4& viewProjection,
                    bool translucent, bool backdrop);
    /// Sizes the backdrop's picture and its depth buffer to `size` pixels (when it is not already).
    void EnsureBackdropImage(glm::ivec2 size);
    /// Redraws the picture of `sky` (pixels) and the scene's backdrop when the backdrop key or
    /// the size changed, and splits it into bands of rows; true when it was redrawn.
    bool UpdateBackdropPicture(const SceneBatch& scene, const QuadBatch* sky, glm::ivec2 size,
                               const glm::mat4& pixels);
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
    /// Draws an uploaded batch (nothing when null or empty) with the quad shader's variants, a
    /// draw call per run of quads of one class.
    void DrawQuads(const QuadBatch* batch, int baseVertex, const glm::mat4& transform);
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

    // The sky with the backdrop over it (see scene_batch.h), and what shows it.
    unsigned backdropFramebuffer_ = 0, backdropTexture_ = 0, backdropDepth_ = 0;
    glm::ivec2 backdropSize_{0};
    std::uint64_t backdropKey_ = 0;
    bool backdropValid_ = false;
    bool backdropComplete_ = false;      // its framebuffer can be drawn into
    std::vector<std::uint8_t> picture_;  // read back, RGBA rows from the bottom of the screen
    std::vector<PictureBand> pictureBands_;
    std::vector<PictureBand> shownBands_;  // this frame's: without the rows the world hides
    std::vector<glm::mat4> boxes_;         // the world's opaque cubes this frame
    QuadBatch skyStrips_;                  // the shown flat bands, tinted
    // The picture times a tint (see Frame), stored as the picture is.
    unsigned tintedFramebuffer_ = 0, tintedTexture_ = 0;
    bool tintedValid_ = false;  // holds the current picture times tintedTint_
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
};

}  // namespace app
