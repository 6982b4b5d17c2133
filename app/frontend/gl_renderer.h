#pragma once
// The OpenGL 3.3 core renderer: draws a SceneBatch and the quad batches in a handful of draw
// calls (one instanced call per mesh kind, level of detail and pass in use, one per quad batch).
//
// Needs a current OpenGL 3.3 core context (function pointers through libepoxy). Nothing here
// allocates per frame once the buffers have grown to the largest frame seen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/frontend/font.h"
#include "app/frontend/meshes.h"
#include "app/frontend/scene_batch.h"
#include "app/frontend/ui_batch.h"

namespace app {

class GlRenderer {
public:
    /// What one frame draws: clear, the scene's opaque meshes, background (pixels, opaque: the
    /// sky, shown where the meshes leave the screen empty), the scene's translucent meshes and
    /// flat things, overlay (pixels, over the world), interface (pixels, on top of everything).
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

    /// Draws `frame` into the back buffer.
    void Draw(const Frame& frame);

    /// Reads the back buffer as RGB rows, top row first (`width` × `height` × 3 bytes).
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgb);

private:
    GlRenderer() = default;
    bool Init(std::string& error);
    void UploadAtlas(GlyphAtlas& atlas);
    /// Fills the instance buffer from `scene`.
    void UploadMeshes(const SceneBatch& scene);
    /// Draws the uploaded instances of the opaque passes, or of the translucent ones.
    void DrawMeshes(const SceneBatch& scene, bool translucent);
    /// Grows the quad index buffer to cover `quads`.
    void EnsureQuadIndices(size_t quads);

    unsigned meshProgram_ = 0, quadProgram_ = 0;
    int meshViewProjection_ = -1, meshToCamera_ = -1, meshHaze_ = -1, meshToLight_ = -1, meshLightColor_ = -1;
    int meshSkyAmbient_ = -1, meshGroundAmbient_ = -1, meshRimColor_ = -1, meshHazeColor_ = -1;
    int meshTint_ = -1;
    int quadTransform_ = -1, quadAtlas_ = -1;

    unsigned meshVao_ = 0, meshVertices_ = 0, meshIndices_ = 0, instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    std::array<std::array<MeshRange, kDetailLevels>, engine::kPrimitiveMeshCount> meshRanges_{};

    unsigned quadVao_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    size_t quadVertexCapacity_ = 0;  // bytes
    size_t quadIndexCapacity_ = 0;   // quads

    unsigned atlasTexture_ = 0;
    int atlasSize_ = 0;
};

}  // namespace app
