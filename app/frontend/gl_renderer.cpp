#include "app/frontend/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/frontend/gl_platform.h"
#include "app/frontend/mesh_shader.h"
#include "app/frontend/quad_shader.h"
#include "engine/log/log.h"

namespace app {

namespace {

// Compiles the concatenation of `sources`.
bool Compile(GLenum type, std::initializer_list<const char*> sources, GLuint& shader, std::string& error) {
    shader = glCreateShader(type);
    const std::vector<const char*> parts(sources);
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + log;
    glDeleteShader(shader);
    return false;
}

GLuint Link(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
            std::string& error) {
    GLuint vs = 0, fs = 0;
    if (!Compile(GL_VERTEX_SHADER, vertex, vs, error)) return 0;
    if (!Compile(GL_FRAGMENT_SHADER, fragment, fs, error)) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Pictures are drawn upside down (see GlRenderer::DrawPictureStrip).
const glm::mat4 kUpsideDown = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1));

// Turns `rows` rows of `rowBytes` bytes each upside down in place.
void TurnRowsOver(std::uint8_t* pixels, size_t rowBytes, int rows) {
    for (int y = 0; y < rows / 2; ++y) {
        std::swap_ranges(pixels + static_cast<size_t>(y) * rowBytes,
                         pixels + static_cast<size_t>(y + 1) * rowBytes,
                         pixels + static_cast<size_t>(rows - 1 - y) * rowBytes);
    }
}

// Fills a stream buffer, growing it (to twice what is needed) only when it is too small.
void Upload(GLenum target, size_t bytes, const void* data, size_t& capacity) {
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

bool GlRenderer::Init(std::string& error) {
    const char* const kVersion = gl_platform::kShaderHeader;
    // Lit per pixel; per vertex with haze per pixel (the backdrop's); lit and hazed per vertex.
    constexpr const char* kVertexLight = "#define VERTEX_LIGHT\n";
    constexpr const char* kVertexHaze = "#define VERTEX_HAZE\n";
    meshPrograms_[0].id =
        Link({kVersion, kMeshVertex}, {kVersion, kMeshFragment, kMeshLighting, kMeshHaze}, error);
    meshPrograms_[1].id = Link({kVersion, kVertexLight, kMeshVertex, kMeshLighting},
                               {kVersion, kVertexLight, kMeshFragment, kMeshHaze}, error);
    meshPrograms_[2].id = Link({kVersion, kVertexLight, kVertexHaze, kMeshVertex, kMeshLighting, kMeshHaze},
                               {kVersion, kVertexLight, kVertexHaze, kMeshFragment}, error);
    for (MeshProgram& p : meshPrograms_) {
        if (!p.id) return false;
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.toCamera = glGetUniformLocation(p.id, "uToCamera");
        p.haze = glGetUniformLocation(p.id, "uHaze");
        p.toLight = glGetUniformLocation(p.id, "uToLight");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.skyAmbient = glGetUniformLocation(p.id, "uSkyAmbient");
        p.groundAmbient = glGetUniformLocation(p.id, "uGroundAmbient");
        p.rimColor = glGetUniformLocation(p.id, "uRimColor");
        p.hazeColor = glGetUniformLocation(p.id, "uHazeColor");
        p.tint = glGetUniformLocation(p.id, "uTint");
    }
    ImageProgram& image = imageProgram_;
    image.id = Link({kVersion, kImageVertex}, {kVersion, kImageFragment}, error);
    if (!image.id) return false;
    image.tint = glGetUniformLocation(image.id, "uTint");
    image.image = glGetUniformLocation(image.id, "uImage");
    image.rows = glGetUniformLocation(image.id, "uRows");
    image.size = glGetUniformLocation(image.id, "uSize");
    image.turnOver = glGetUniformLocation(image.id, "uTurnOver");
    // In QuadClass order.
    constexpr std::array<const char*, kQuadClasses> kQuadDefines{
        "#define SOLID\n", "#define GLYPH\n", "#define SHAPES\n", "#define SOFT\n", "#define ICON\n", ""};
    for (size_t i = 0; i < kQuadClasses; ++i) {
        QuadProgram& p = quadPrograms_[i];
        p.id = Link({kVersion, kQuadVertex}, {kVersion, kQuadDefines[i], kQuadFragment}, error);
        if (!p.id) return false;
        p.transform = glGetUniformLocation(p.id, "uTransform");
        p.atlas = glGetUniformLocation(p.id, "uAtlas");
    }

    const PrimitiveMeshes meshes = BuildPrimitiveMeshes();
    meshRanges_ = meshes.ranges;
    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    glGenBuffers(1, &meshVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes.vertices.size() * sizeof(MeshVertex)),
                 meshes.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &meshIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(meshes.indices.size() * sizeof(std::uint16_t)),
                 meshes.indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    for (GLuint a = 0; a <= 3; ++a) glEnableVertexAttribArray(a);
    PointQuadAttributes(0);
    glGenBuffers(1, &quadIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    EnsureQuadIndices(4096);
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    // The backdrop's picture: filled in at the first frame, when the size is known. Its quad
    // comes from the vertex numbers alone, but the core profile still wants a vertex array.
    for (Picture* picture : {&shown_, &next_}) {
        glGenTextures(1, &picture->texture);
        glGenRenderbuffers(1, &picture->depth);
        glGenFramebuffers(1, &picture->framebuffer);
    }
    glGenTextures(1, &tintedTexture_);
    glGenFramebuffers(1, &tintedFramebuffer_);
    glGenVertexArrays(1, &imageVao_);
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(status) + " while making the buffers";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    for (const Picture* picture : {&shown_, &next_}) {
        glDeleteFramebuffers(1, &picture->framebuffer);
        glDeleteRenderbuffers(1, &picture->depth);
        glDeleteTextures(1, &picture->texture);
    }
    glDeleteFramebuffers(1, &tintedFramebuffer_);
    glDeleteTextures(1, &tintedTexture_);
    glDeleteVertexArrays(1, &imageVao_);
    glDeleteProgram(imageProgram_.id);
    glDeleteTextures(1, &atlasTexture_);
    const GLuint buffers[] = {meshVertices_, meshIndices_, instanceBuffer_, quadVertices_, quadIndices_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {meshVao_, quadVao_};
    glDeleteVertexArrays(2, arrays);
    for (const MeshProgram& p : meshPrograms_) glDeleteProgram(p.id);
    for (const QuadProgram& p : quadPrograms_) glDeleteProgram(p.id);
}

void GlRenderer::PointQuadAttributes(int baseVertex) {
    // WebGL 2 has no base vertex for indexed draws: the attributes start at the batch instead.
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    const size_t base = static_cast<size_t>(baseVertex) * sizeof(QuadVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          Offset(base + offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          Offset(base + offsetof(QuadVertex, local)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          Offset(base + offsetof(QuadVertex, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          Offset(base + offsetof(QuadVertex, params)));
}

void GlRenderer::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(quadIndexCapacity_ * 6);
    for (std::uint32_t q = 0; q < quadIndexCapacity_; ++q) {
        const std::uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    // The element buffer belongs to the quad vertex array, which must be bound here.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

bool GlRenderer::UploadAtlas(GlyphAtlas& atlas) {
    if (atlasSize_ == atlas.Size() && !atlas.Dirty()) return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlasSize_ != atlas.Size()) {
        atlasSize_ = atlas.Size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else if (atlas.Dirty()) {
        const int rows = atlas.DirtyEnd() - atlas.DirtyBegin();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.DirtyBegin(), atlasSize_, rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() +
                            static_cast<size_t>(atlas.DirtyBegin()) * static_cast<size_t>(atlasSize_));
    }
    atlas.MarkUploaded();
    return true;
}

size_t GlRenderer::UploadQuads(std::initializer_list<const QuadBatch*> batches, GLint* baseVertex) {
    size_t totalVertices = 0, largest = 0;
    for (const QuadBatch* b : batches) {
        if (!b) continue;
        totalVertices += b->Vertices().size();
        largest = std::max(largest, b->QuadCount());
    }
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    EnsureQuadIndices(largest);
    const size_t bytes = totalVertices * sizeof(QuadVertex);
    if (bytes > quadVertexCapacity_) {
        quadVertexCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    GLint next = 0;
    for (const QuadBatch* b : batches) {
        *baseVertex++ = next;
        if (!b || b->Empty()) continue;
        const auto& v = b->Vertices();
        glBufferSubData(GL_ARRAY_BUFFER,
                        static_cast<GLintptr>(static_cast<size_t>(next) * sizeof(QuadVertex)),
                        static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data());
        next += static_cast<GLint>(v.size());
    }
    return totalVertices;
}

QuadClass ClassOf(const QuadVertex& v) {
    const float shape = v.params.x;
    if (shape == static_cast<float>(Shape::Glyph)) return QuadClass::Glyph;
    if (v.params.y >= 0) return QuadClass::Full;  // a radial fill
    if (shape == static_cast<float>(Shape::Solid)) return QuadClass::Solid;
    if (shape == static_cast<float>(Shape::RoundedRect) || shape == static_cast<float>(Shape::Circle))
        return QuadClass::Shapes;
    if (shape == static_cast<float>(Shape::SoftDot) || shape == static_cast<float>(Shape::Shadow))
        return QuadClass::Soft;
    if (shape > static_cast<float>(kFirstIconShape) - 0.5f) return QuadClass::Icon;
    return QuadClass::Full;
}

namespace {

// A plain quad of full alpha (its four vertices from `v`) covers what is under it: drawn without
// blending it comes out the same, and nothing drawn before it shows through.
bool CoversWhatIsUnder(const QuadVertex* v) {
    return ClassOf(*v) == QuadClass::Solid &&
           std::all_of(v, v + 4, [](const QuadVertex& corner) { return corner.color.a >= 1; });
}

// The bounds of the quad whose vertices are `v`, when it is a rectangle with its sides along the
// axes (each corner at a corner of its bounds).
std::optional<std::pair<glm::vec2, glm::vec2>> RectangleBounds(const QuadVertex* v) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(v[i].position));
        hi = glm::max(hi, glm::vec2(v[i].position));
    }
    const bool rectangle = std::all_of(v, v + 4, [&](const QuadVertex& c) {
        return (c.position.x == lo.x || c.position.x == hi.x) &&
               (c.position.y == lo.y || c.position.y == hi.y);
    });
    if (!rectangle) return std::nullopt;
    return std::pair{lo, hi};
}

}  // namespace

CoveredRows RowsCoveredBy(const QuadBatch& batch, glm::ivec2 size) {
    CoveredRows covered;
    const std::vector<QuadVertex>& vertices = batch.Vertices();
    const auto width = static_cast<float>(size.x), height = static_cast<float>(size.y);
    for (size_t q = 0; q < batch.QuadCount(); ++q) {
        const QuadVertex* v = &vertices[q * 4];
        if (!CoversWhatIsUnder(v)) continue;
        const auto bounds = RectangleBounds(v);
        if (!bounds) continue;
        const auto [lo, hi] = *bounds;
        if (lo.x > 0 || hi.x < width) continue;
        // A row is filled where its centre is inside; one row less keeps clear of the edge rule.
        if (lo.y <= 0)
            covered.bottom = std::max(covered.bottom, std::min(size.y, static_cast<int>(hi.y) - 1));
        if (hi.y >= height)
            covered.top =
                std::max(covered.top, std::min(size.y, size.y - static_cast<int>(std::ceil(lo.y)) - 1));
    }
    return covered;
}

std::optional<size_t> LastScreenCover(const QuadBatch& batch, glm::ivec2 size) {
    const std::vector<QuadVertex>& vertices = batch.Vertices();
    for (size_t q = batch.QuadCount(); q-- > 0;) {
        const QuadVertex* v = &vertices[q * 4];
        if (!CoversWhatIsUnder(v) ||
            !std::all_of(v + 1, v + 4, [&](const QuadVertex& c) { return c.color == v->color; }))
            continue;
        const auto bounds = RectangleBounds(v);
        if (bounds && glm::all(glm::lessThanEqual(bounds->first, glm::vec2(0))) &&
            glm::all(glm::greaterThanEqual(bounds->second, glm::vec2(size))))
            return q;
    }
    return std::nullopt;
}

void GlRenderer::DrawQuads(const QuadBatch* batch, GLint baseVertex, const glm::mat4& transform,
                           size_t firstQuad) {
    if (!batch || batch->QuadCount() <= firstQuad) return;
    glBindVertexArray(quadVao_);
    PointQuadAttributes(baseVertex);
    const std::vector<QuadVertex>& vertices = batch->Vertices();
    const size_t quads = batch->QuadCount();
    // Quads that cover what is under them are drawn without blending, which a software renderer
    // pays for on every pixel.
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    const auto opaque = [&](size_t quad) { return CoversWhatIsUnder(&vertices[quad * 4]); };
    // Runs of quads of one class, in the batch's order (later quads blend over earlier ones).
    for (size_t first = firstQuad; first < quads;) {
        const QuadClass kind = ClassOf(vertices[first * 4]);
        const bool cover = blending && opaque(first);
        size_t end = first + 1;
        while (end < quads && ClassOf(vertices[end * 4]) == kind && (!blending || opaque(end) == cover))
            ++end;
        const QuadProgram& p = quadPrograms_[static_cast<size_t>(kind)];
        glUseProgram(p.id);
        glUniformMatrix4fv(p.transform, 1, GL_FALSE, glm::value_ptr(transform));
        if (p.atlas >= 0) glUniform1i(p.atlas, 0);
        if (cover) glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       Offset(first * 6 * sizeof(std::uint32_t)));
        if (cover) glEnable(GL_BLEND);
        first = end;
    }
}

namespace {

// The pixels of a strip of the next picture drawn in one frame: while the window waits for the
// first picture, and while an old one is shown with the rest of the frame. The picture's pixels
// cost most (its per-pixel lit hills about 12 ns each on two cores under llvmpipe), so a strip
// of a quarter of a million of them, with its read-back, takes about a third of a frame, and an
// eighth of a million leaves room for the frame's own drawing.
constexpr int kHeldStripPixels = 1 << 18;
constexpr int kStripPixels = 1 << 17;
// Frames an old picture may stand in with no room for a step before the steps go on regardless.
constexpr int kMostFramesWaited = 30;

}  // namespace

unsigned GlRenderer::AdvancePicture(const SceneBatch& scene, const QuadBatch* sky, glm::ivec2 size,
                                    const glm::mat4& pixels, bool spare) {
    // A picture of another size cannot stand in: the window waits for the new one.
    if (shown_.size != size) backdropValid_ = false;
    if (!build_.active || build_.size != size) {
        if (build_.active || !backdropValid_ || backdropKey_ != scene.BackdropKey() || shown_.size != size) {
            // Only noted this frame: the one that changed the scene has done its share.
            build_ = {true, scene.BackdropKey(), size, 0, 0};
            pictureRows_.Reset(size.y);
        }
        return 0;
    }
    if (backdropValid_ && !spare && ++build_.framesWaited <= kMostFramesWaited) return 0;
    // One step a frame: sizing a buffer, or a strip of rows.
    if (SizePicture(next_, size) || SizeTinted(size)) return 0;
    if (next_.complete && build_.nextRow < size.y) {
        if (build_.nextRow == 0) {
            // Whole, before the first strip: a clear of some rows only would be drawn, and cost more.
            glBindFramebuffer(GL_FRAMEBUFFER, next_.framebuffer);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        const int rows = std::max(1, (backdropValid_ ? kStripPixels : kHeldStripPixels) / size.x);
        const int end = std::min(size.y, build_.nextRow + rows);
        DrawPictureStrip(scene, sky, size, pixels, build_.nextRow, end);
        build_.nextRow = end;
        // Shown from the next frame on: the frame that first shows it (the first of a scene, when
        // it is the first picture) has its own drawing to do, a strip on top would not fit.
        return 0;
    }
    // Whole (or impossible to draw: then there are no bands, and the world is drawn on a clear).
    std::swap(shown_, next_);
    pictureBands_ = shown_.complete ? pictureRows_.Bands() : std::vector<PictureBand>{};
    backdropKey_ = build_.key;
    backdropValid_ = true;
    tintedValid_ = false;
    build_.active = false;
    return kBackdropRedrawn;
}

void GlRenderer::DrawPictureStrip(const SceneBatch& scene, const QuadBatch* sky, glm::ivec2 size,
                                  const glm::mat4& pixels, int first, int end) {
    // The sky and the backdrop; the tint goes on when the picture is shown. It is drawn upside
    // down, its top row first, and shown by a copy that turns it over. The rows of a window lie
    // top row first in a software renderer's memory, so that copy keeps every row as it is, and
    // it copies them as plain memory: several times faster than drawing them from the picture.
    SceneLighting untinted = scene.Lighting();
    untinted.tint = glm::vec3(1);
    glBindFramebuffer(GL_FRAMEBUFFER, next_.framebuffer);
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, first, size.x, end - first);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    GLint base = 0;
    UploadQuads({sky}, &base);
    DrawQuads(sky, base, kUpsideDown * pixels);
    UploadMeshes(scene.Backdrop());
    DrawMeshes(scene.Backdrop(), untinted, kUpsideDown * scene.ViewProjection(), false, true);
    DrawMeshes(scene.Backdrop(), untinted, kUpsideDown * scene.ViewProjection(), true, true);
    glDisable(GL_SCISSOR_TEST);
    // Read back once per picture, a strip at a time, to find the rows of one colour (see
    // picture_rows.h). Drawn rows [first, end) are the screen's rows [size.y − end, size.y − first).
    const int rows = end - first;
    strip_.resize(static_cast<size_t>(size.x) * static_cast<size_t>(rows) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, first, size.x, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip_.data());
    TurnRowsOver(strip_.data(), static_cast<size_t>(size.x) * 4, rows);
    pictureRows_.Read(strip_.data(), size.x, size.y - end, rows);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ChooseShownBands(const SceneBatch& scene, glm::ivec2 size) {
    boxes_.clear();
    const MeshGroups& world = scene.World();
    for (MeshPass pass : {MeshPass::Opaque, MeshPass::OpaqueMirrored}) {
        const InstanceRange r = world.Range(pass, engine::PrimitiveMesh::Cube, 0, MeshLight::PerVertex);
        for (int i = r.first; i < r.first + r.count; ++i)
            boxes_.push_back(world.Instances()[static_cast<size_t>(i)].model);
    }
    shownBands_ = WithoutRows(pictureBands_, RowsHiddenByBoxes(boxes_, scene.ViewProjection(), size));
}

void GlRenderer::AppendSkyStrips(glm::vec3 tint, float width) {
    skyStrips_.Clear();
    const glm::vec4 tint4(tint, 1);
    for (const PictureBand& band : shownBands_) {
        if (!band.flat) continue;
        const auto y0 = static_cast<float>(band.firstRow), y1 = static_cast<float>(band.firstRow + band.rows);
        const glm::vec4 bottom = band.bottom * tint4, top = band.top * tint4;
        // Alpha 1 as the picture is shown: it is the back of everything.
        const glm::vec4 params{static_cast<float>(Shape::Solid), -1, 1, 0};
        QuadVertex* v = skyStrips_.Append();
        v[0] = {{0, y0, 0}, {-1, -1}, {glm::vec3(bottom), 1}, params};
        v[1] = {{width, y0, 0}, {1, -1}, {glm::vec3(bottom), 1}, params};
        v[2] = {{0, y1, 0}, {-1, 1}, {glm::vec3(top), 1}, params};
        v[3] = {{width, y1, 0}, {1, 1}, {glm::vec3(top), 1}, params};
    }
}

void GlRenderer::CopyPictureRows(unsigned picture, glm::ivec2 size, RowSpan world) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
    // One copy per run of shown rows: the bands' own edges need none.
    for (size_t i = 0; i < shownBands_.size();) {
        const int first = std::max(shownBands_[i].firstRow, world.first);
        int end = shownBands_[i].firstRow + shownBands_[i].rows;
        for (++i; i < shownBands_.size() && shownBands_[i].firstRow == end; ++i) end += shownBands_[i].rows;
        end = std::min(end, world.end);
        // Screen rows [first, end) are the picture's rows [size.y - end, size.y - first), turned over.
        if (first < end)
            glBlitFramebuffer(0, size.y - first, size.x, size.y - end, 0, first, size.x, end,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void GlRenderer::UseImageProgram(glm::vec3 tint, glm::ivec2 size, bool turnOver) {
    const ImageProgram& p = imageProgram_;
    glUseProgram(p.id);
    glUniform3fv(p.tint, 1, glm::value_ptr(tint));
    glUniform2f(p.size, static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1f(p.turnOver, turnOver ? 1.0f : 0.0f);
    glUniform1i(p.image, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shown_.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(imageVao_);
}

void GlRenderer::DrawPictureRows(glm::vec3 tint, glm::ivec2 size) {
    UseImageProgram(tint, size, true);
    for (const PictureBand& band : shownBands_) {
        if (band.flat) continue;
        glUniform2f(imageProgram_.rows, static_cast<float>(band.firstRow), static_cast<float>(band.rows));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

void GlRenderer::TintPicture(glm::vec3 tint, glm::ivec2 size) {
    if (tintedValid_ && tint == tintedTint_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, tintedFramebuffer_);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The whole picture, row for row: the copy is stored upside down as the picture is.
    UseImageProgram(tint, size, false);
    glUniform2f(imageProgram_.rows, 0, static_cast<float>(size.y));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    tintedTint_ = tint;
    tintedValid_ = true;
}

unsigned GlRenderer::Draw(const Frame& frame) {
    unsigned events = 0;
    const glm::ivec2 size(frame.width, frame.height);
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f, static_cast<float>(frame.height));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // New glyphs go up first, held frames too: a software renderer makes an upload wait for the
    // drawing queued before it that reads the atlas, in a pass of its own over the window.
    if (frame.atlas && UploadAtlas(*frame.atlas)) events |= kGlyphsUploaded;
    if (frame.scene) {
        events |= AdvancePicture(*frame.scene, frame.background, size, pixels, frame.spare);
        if (!backdropValid_) return events | kHeld;
    } else if (frame.unchanged) {
        // A held frame draws nothing else: it always has room.
        WarmUp(size);
        return events | kHeld;
    }
    EndPass(RenderPass::Backdrop);

    glViewport(0, 0, frame.width, frame.height);
    // The world only where the interface leaves it to be seen, and nothing under an interface
    // quad that covers the whole screen in one colour: the frame is cleared to that colour.
    const CoveredRows covered = frame.interface ? RowsCoveredBy(*frame.interface, size) : CoveredRows{};
    const int worldRows = frame.height - covered.bottom - covered.top;
    const std::optional<size_t> cover =
        frame.interface ? LastScreenCover(*frame.interface, size) : std::nullopt;
    // The picture of the sky covers every pixel, so the colour needs no clearing under it.
    // Untinted it is copied, first of all: a copy onto a frame with drawing pending waits for it.
    // So is its tinted copy while the tint holds still (slow motion, once it has faded in);
    // while the tint changes the picture is drawn: flat strips and rows from the picture.
    const bool pictureCovers = frame.scene && !pictureBands_.empty();
    const glm::vec3 tint = frame.scene ? frame.scene->Lighting().tint : glm::vec3(1);
    const bool tintHeldStill = tint == lastTint_;
    lastTint_ = tint;
    const bool copy = gl_platform::kCopyPictures;
    const bool copyTinted =
        copy && pictureCovers && tintedComplete_ && worldRows > 0 && tint != glm::vec3(1) && tintHeldStill;
    const bool tinted = (tint != glm::vec3(1) || !copy) && !copyTinted;
    if (pictureCovers) {
        ChooseShownBands(*frame.scene, size);
        const RowSpan rows{covered.bottom, frame.height - covered.top};
        if (copyTinted) {
            TintPicture(tint, size);
            CopyPictureRows(tintedFramebuffer_, size, rows);
        } else if (tinted) {
            AppendSkyStrips(tint, static_cast<float>(frame.width));
        } else if (worldRows > 0) {
            CopyPictureRows(shown_.framebuffer, size, rows);
        }
    }
    EndPass(RenderPass::Sky);
    // Only the world tests depth, so only a frame that draws it clears the depth: that clear is a
    // pass over the window's memory, 3 ms of the title screen's 18 at 1080×1920. So is the
    // colour's, but it costs 3 ms less than drawing the covering quad in that colour over it.
    const bool worldDrawn = frame.scene && worldRows > 0;
    const glm::vec4 clearColor = cover ? frame.interface->Vertices()[*cover * 4].color : frame.clearColor;
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
    glDepthMask(GL_TRUE);
    const GLbitfield clear =
        (pictureCovers && !cover ? 0 : GL_COLOR_BUFFER_BIT) | (worldDrawn ? GL_DEPTH_BUFFER_BIT : 0);
    if (clear) glClear(clear);
    // All quads of the frame go up in one buffer: background, the scene's flat things, the
    // overlay, interface, and the sky's flat strips.
    const QuadBatch* flat = frame.scene ? &frame.scene->Flat() : nullptr;
    const QuadBatch* strips = pictureCovers && tinted ? &skyStrips_ : nullptr;
    std::array<GLint, 5> base{};
    UploadQuads({frame.background, flat, frame.overlay, frame.interface, strips}, base.data());
    EndPass(RenderPass::Clear);

    if (covered != CoveredRows{}) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, covered.bottom, frame.width, std::max(0, worldRows));
    }
    if (worldDrawn) {
        const SceneBatch& scene = *frame.scene;
        // Tinted, the picture is drawn first, with no depth test: the world is drawn over it.
        // Filling every pixel so costs a software renderer less than testing depth to fill only
        // the empty ones.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        if (strips) {
            DrawQuads(strips, base[4], pixels);
            DrawPictureRows(scene.Lighting().tint, size);
            EndPass(RenderPass::Sky);
        }
        UploadMeshes(scene.World());
        DrawMeshes(scene.World(), scene.Lighting(), scene.ViewProjection(), false, false);
        EndPass(RenderPass::Opaque);
        DrawMeshes(scene.World(), scene.Lighting(), scene.ViewProjection(), true, false);
        EndPass(RenderPass::Translucent);
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawQuads(flat, base[1], scene.ViewProjection());
        EndPass(RenderPass::Flat);
    } else if (!frame.scene && !cover) {
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        DrawQuads(frame.background, base[0], pixels);
        EndPass(RenderPass::Sky);
    }

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    if (!cover) DrawQuads(frame.overlay, base[2], pixels);
    glDisable(GL_SCISSOR_TEST);
    EndPass(RenderPass::Overlay);
    DrawQuads(frame.interface, base[3], pixels, cover ? *cover + 1 : 0);
    EndPass(RenderPass::Interface);
    glBindVertexArray(0);
    return events;
}

namespace {

// Sizes `texture` (on unit 1: unit 0 holds the glyph atlas) to `size` pixels.
void SizeTexture(unsigned texture, glm::ivec2 size) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unsized, so that the driver may keep the byte order given (the platform's picture layout:
    // on the desktop blue first, as a window's, so that showing the picture can be a plain copy).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, gl_platform::kPictureLayout, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
}

// Attaches `texture` (and `depth`, unless 0) to `framebuffer`; true when it can be drawn into.
bool Attach(unsigned framebuffer, unsigned texture, unsigned depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

bool GlRenderer::SizePicture(Picture& picture, glm::ivec2 size) {
    if (picture.size != size) {
        picture.size = size;
        SizeTexture(picture.texture, size);
        return true;
    }
    if (picture.depthSize == size) return false;
    picture.depthSize = size;
    glBindRenderbuffer(GL_RENDERBUFFER, picture.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    picture.complete = Attach(picture.framebuffer, picture.texture, picture.depth);
    if (!picture.complete)
        engine::LogError("the backdrop's image cannot be drawn into ({}×{} pixels)", size.x, size.y);
    return true;
}

bool GlRenderer::SizeTinted(glm::ivec2 size) {
    if (tintedSize_ == size) return false;
    tintedSize_ = size;
    tintedValid_ = false;
    SizeTexture(tintedTexture_, size);
    tintedComplete_ = Attach(tintedFramebuffer_, tintedTexture_, 0);
    return true;
}

void GlRenderer::UploadMeshes(const MeshGroups& meshes) {
    const std::vector<InstanceData>& instances = meshes.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    Upload(GL_ARRAY_BUFFER, instances.size() * sizeof(InstanceData), instances.data(), instanceCapacity_);
}

void GlRenderer::DrawMeshes(const MeshGroups& meshes, const SceneLighting& light,
                            const glm::mat4& viewProjection, bool translucent, bool backdrop) {
    if (meshes.Instances().empty()) return;
    for (const MeshProgram& p : meshPrograms_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p.toCamera, 1, glm::value_ptr(light.toCamera));
        glUniform3fv(p.haze, 1, glm::value_ptr(light.haze));
        glUniform3fv(p.toLight, 1, glm::value_ptr(light.toLight));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
        glUniform3fv(p.skyAmbient, 1, glm::value_ptr(light.skyAmbient));
        glUniform3fv(p.groundAmbient, 1, glm::value_ptr(light.groundAmbient));
        glUniform3fv(p.rimColor, 1, glm::value_ptr(light.rimColor));
        glUniform3fv(p.hazeColor, 1, glm::value_ptr(light.hazeColor));
        glUniform3fv(p.tint, 1, glm::value_ptr(light.tint));
    }
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);  // front faces are clockwise on the screen: the view mirrors z (see meshes.h)

    const auto drawRange = [&](int mesh, int detail, InstanceRange range) {
        if (range.count == 0) return;
        // No base instance in OpenGL 3.3: point the per-instance attributes at the range instead.
        const size_t base = static_cast<size_t>(range.first) * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, color)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, params)));
        const MeshRange& m = meshRanges_[static_cast<size_t>(mesh)][static_cast<size_t>(detail)];
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT,
                                Offset(static_cast<size_t>(m.firstIndex) * sizeof(std::uint16_t)),
                                range.count);
    };
    const auto drawPass = [&](MeshPass pass) {
        // Drawn upside down (the backdrop's picture), triangles turn the other way round too.
        const bool mirrored =
            (pass == MeshPass::OpaqueMirrored || pass == MeshPass::TranslucentMirrored) != backdrop;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        // The most detailed first: the largest on the screen, mostly the nearest, so the depth test
        // turns away more of what the others hide.
        for (int k = 0; k < engine::kPrimitiveMeshCount; ++k) {
            const auto mesh = static_cast<engine::PrimitiveMesh>(k);
            if (meshes.Count(pass, mesh) == 0) continue;
            for (int d = kDetailLevels - 1; d >= 0; --d) {
                for (MeshLight light : {MeshLight::PerVertex, MeshLight::PerPixel}) {
                    const InstanceRange range = meshes.Range(pass, mesh, d, light);
                    if (range.count == 0) continue;
                    // Lit per vertex, the world's meshes take their haze per vertex too; the
                    // backdrop's per pixel.
                    glUseProgram(meshPrograms_[light == MeshLight::PerPixel ? 0 : (backdrop ? 1 : 2)].id);
                    drawRange(k, d, range);
                }
            }
        }
    };
    if (translucent) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawPass(MeshPass::Translucent);
        drawPass(MeshPass::TranslucentMirrored);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        drawPass(MeshPass::Opaque);
        drawPass(MeshPass::OpaqueMirrored);
    }
}

void GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgb) {
    const size_t row = static_cast<size_t>(width) * 3;
    rgb.resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // OpenGL reads bottom row first; images are stored top row first.
    TurnRowsOver(rgb.data(), row, height);
}

}  // namespace app
