// GlRenderer's warm-up: while the loading screen shows, each frame with room for it takes one
// step of readying what the first frames of the game scene draw with. Mesa's software renderer
// compiles the machine code of a shader for each state it is drawn in (blending, depth test, the
// target's formats) at the first draw in that state, a few milliseconds each, and sizing a
// picture of the screen's size takes as long; done in the frame that first needs them, they cost
// that frame several budgets.

#include <array>
#include <functional>
#include <vector>

#include "app/frontend/gl_platform.h"
#include "app/frontend/gl_renderer.h"

namespace app {

namespace {

// One quad of each class (see ClassOf) and the plain one translucent too (DrawQuads draws an
// opaque one without blending), every corner at one point: drawn through a zero transform, it
// covers no pixel.
const std::vector<QuadBatch>& UnseenQuads() {
    static const std::vector<QuadBatch> batches = [] {
        const std::array<std::pair<float, float>, 7> kinds{{
            {static_cast<float>(Shape::Solid), 1},
            {static_cast<float>(Shape::Solid), 0.5f},
            {static_cast<float>(Shape::Glyph), 1},
            {static_cast<float>(Shape::RoundedRect), 1},
            {static_cast<float>(Shape::SoftDot), 1},
            {static_cast<float>(kFirstIconShape), 1},
            {-1, 1},  // a radial fill
        }};
        std::vector<QuadBatch> quads(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) {
            const auto [shape, alpha] = kinds[i];
            const glm::vec4 params = shape < 0 ? glm::vec4(static_cast<float>(Shape::Solid), 0.5f, 1, 0)
                                               : glm::vec4(shape, -1, 1, 0);
            QuadVertex* v = quads[i].Append();
            for (int c = 0; c < 4; ++c) v[c] = {{0, 0, 0}, {0, 0}, {1, 1, 1, alpha}, params};
        }
        return quads;
    }();
    return batches;
}

}  // namespace

void GlRenderer::WarmQuads(size_t kind) {
    const QuadBatch& quads = UnseenQuads()[kind];
    GLint base = 0;
    UploadQuads({&quads}, &base);
    DrawQuads(&quads, base, glm::mat4(0));
}

void GlRenderer::WarmUpInterface(GlyphAtlas& atlas) {
    UploadAtlas(atlas);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const bool blend : {true, false}) {
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        for (size_t kind = 0; kind < UnseenQuads().size(); ++kind) WarmQuads(kind);
    }
    glBindVertexArray(0);
    // Done now: the first frame's glyph upload would otherwise wait for these draws, and for a
    // pass over the whole window with them (3 ms at 1080×1920).
    glFinish();
}

void GlRenderer::WarmUp(glm::ivec2 size) {
    // The buffers first, a step each, then the draws of the game's first frames, one program and
    // state a step: the backdrop's picture (into next_, which it will be drawn into) and the
    // world (into the window), in the states Draw and DrawPictureStrip set.
    if (SizePicture(next_, size) || SizeTinted(size)) return;
    static const std::array<MeshGroups, kMeshLights> meshes{MeshGroups::Unseen(MeshLight::PerVertex),
                                                            MeshGroups::Unseen(MeshLight::PerPixel)};
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {  // the sky into the picture
        glBindFramebuffer(GL_FRAMEBUFFER, next_.framebuffer);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        WarmQuads(0);
    });
    for (const bool backdrop : {true, false}) {
        for (const bool translucent : {false, true}) {
            for (const MeshGroups& groups : meshes) {
                steps.push_back([&, backdrop, translucent] {
                    if (backdrop) glBindFramebuffer(GL_FRAMEBUFFER, next_.framebuffer);
                    UploadMeshes(groups);
                    DrawMeshes(groups, SceneLighting{}, glm::mat4(1), translucent, backdrop);
                });
            }
        }
    }
    for (size_t kind = 0; kind < UnseenQuads().size(); ++kind) {
        steps.push_back([this, kind] {  // the world's flat things: blended, behind the depth test
            glEnable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            WarmQuads(kind);
        });
    }
    for (const bool turnOver : {true, false}) {
        steps.push_back([&, turnOver] {  // the picture's rows tinted onto the screen or into its copy
            glDisable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            if (!turnOver) glBindFramebuffer(GL_FRAMEBUFFER, tintedFramebuffer_);
            UseImageProgram(glm::vec3(1), size, turnOver);
            // From a picture with its pixels (the shown one has none yet): a texture's format is
            // part of the state.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, next_.texture);
            glActiveTexture(GL_TEXTURE0);
            glUniform2f(imageProgram_.rows, 0, 0);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        });
    }
    if (gl_platform::kCopyPictures) {
        steps.push_back([&] {  // a row of the picture copied onto the screen (drawn over before it is shown)
            glBindFramebuffer(GL_READ_FRAMEBUFFER, next_.framebuffer);
            glBlitFramebuffer(0, 1, size.x, 0, 0, 0, size.x, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        });
    }
    if (!next_.complete || warmUpStep_ >= static_cast<int>(steps.size())) return;
    glViewport(0, 0, size.x, size.y);
    steps[static_cast<size_t>(warmUpStep_++)]();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace app
