/*
 * Collects the enabled sprites and text meshes each frame, turns them into one run of textured
 * quads in camera space and draws it with a single shader. Prepare makes no GL calls of its own:
 * it sorts the items back to front, appends their vertices and cuts the run into batches that
 * share a page. Draw calls Prepare first, then makes or grows the GPU objects and draws batch by
 * batch. All of it shares one process-wide state, into which the accessors at the end return
 * references. GL names are tied to one device at a time and are dropped when another device draws.
 */
#include "engine/sprite/SpriteRenderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/render/GpuResourceOwner.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Png.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UICamera.h"

namespace engine {
namespace {

// The attribute pointers in BuildGpu mirror this layout: position at byte 0, page coordinates at
// 8, tint at 16, with a stride of 32. A field added or moved here needs the same change there and
// in the vertex shader.
struct Vertex {
    float x, y, u, v;
    float r, g, b, a;  // premultiplied tint
};

// Either sprite and frame are set, or text alone is. The pointers are borrowed from the enabled
// lists, and the next Prepare replaces them.
struct Item {
    float z;
    int order;
    uint32_t sequence;  // keeps equal keys in list order, so the picture does not flicker
    Sprite* sprite;     // or null for a text
    const SpriteFrame* frame;
    TextMesh* text;
};

struct Gpu {
    uint32_t device = 0;  // serial of the device the names below belong to
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint halfSize = -1, texture = -1;
    // Capacities, not the current frame's use: Draw lets the buffers grow and does not shrink
    // them.
    size_t vboBytes = 0, iboQuads = 0;
    std::unordered_map<const SpriteCollection*, GLuint> pages;  // 0: cannot be shown
    // The textures by image file: collections that name one page (a 2x description of the 1x
    // picture) share its texture.
    std::unordered_map<std::string, GLuint> files;
    // Stays set until this struct is reset, so a shader that fails to build is tried and logged
    // once for the device instead of every frame.
    bool failed = false;
};

struct State {
    std::vector<Item> items;
    std::vector<const Sprite*> order;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SpriteRenderer::Batch> batches;
    SpriteRenderer::Stats stats;
    glm::vec2 halfSize{480.0f, 320.0f};
    Gpu gpu;
};
// Allocated on first use and not freed, so no static destructor can pull it away from code that
// still runs at exit.
State& S() {
    static auto* s = new State();
    return *s;
}

// Dividing by half the target size maps camera space to clip space: with a half width of 480, x =
// 240 lands at 0.5. Depth is a constant 0, because the order of the quads alone decides what
// covers what.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_halfSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_position / u_halfSize, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Appends the quads of a grid: xs/ys are the cell edges in camera space before the object's
// matrix, us/vs the matching page coordinates; n cells a side (1, or 3 for a 9-slice).
void EmitGrid(std::vector<Vertex>& out, const glm::mat4& m, const float* xs, const float* ys,
              const float* us, const float* vs, int n, const glm::vec4& tint) {
    // Corner k takes its x edge from bit 0 and its y edge from bit 1, which gives top left, top
    // right, bottom left, bottom right. The index pattern in Draw relies on that order. With n = 1
    // only the first two entries of each array are read.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) {
                const int xi = i + (k & 1), yi = j + (k >> 1);
                const glm::vec4 p = m * glm::vec4(xs[xi], ys[yi], 0.0f, 1.0f);
                out.push_back({p.x, p.y, us[xi], vs[yi], tint.r, tint.g, tint.b, tint.a});
            }
        }
}

int EmitSprite(std::vector<Vertex>& out, Sprite& s, const SpriteFrame& f, float pageScale,
               glm::vec2 page) {
    const glm::vec2 size = s.DesignSize(f);
    // The sprite's own scale applies before the object's matrix, so it works about the pivot,
    // which is the local origin.
    const glm::mat4 m = s.transform().localToWorldMatrix() *
                        glm::mat4(glm::vec4(s.scale.x, 0, 0, 0), glm::vec4(0, s.scale.y, 0, 0),
                                  glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    // The pivot counts from the top-left corner while y points up. A 100 by 40 sprite with pivot
    // (0.5, 0.5) has left = -50 and top = 20, so it spans -50 to 50 and 20 to -20.
    const float left = -s.pivot.x * size.x, top = s.pivot.y * size.y;
    // Colour is multiplied by alpha to suit the blend function in Draw: (1, 0.5, 0) at alpha 0.5
    // becomes (0.5, 0.25, 0, 0.5).
    const glm::vec4 tint{glm::vec3(s.color) * s.color.a, s.color.a};
    // A sliceable frame without a positive sliced size on both axes is drawn as one plain quad.
    const bool sliced = f.sliced && s.slicedSize.x > 0.0f && s.slicedSize.y > 0.0f;
    float xs[4], ys[4], us[4], vs[4];
    const int n = sliced ? 3 : 1;
    if (sliced) {
        // Borders that do not fit shrink in proportion, so the panel never folds over itself.
        float l = f.slice.x, t = f.slice.y, r = f.slice.z, b = f.slice.w;
        // Borders of 30 and 30 in a width of 40 get k = 2/3 and become 20 each, which leaves the
        // middle column with no width. The second test keeps the divisor above zero.
        if (l + r > size.x && l + r > 0.0f) {
            const float k = size.x / (l + r);
            l *= k;
            r *= k;
        }
        if (t + b > size.y && t + b > 0.0f) {
            const float k = size.y / (t + b);
            t *= k;
            b *= k;
        }
        // Page coordinates use the full borders in page pixels, not the shrunken ones, so a
        // squeezed border still shows its whole picture. A slice of 10 on a 2x page covers 20 page
        // pixels.
        const float pl = f.slice.x * pageScale, pt = f.slice.y * pageScale;
        const float pr = f.slice.z * pageScale, pb = f.slice.w * pageScale;
        const float x[4] = {left, left + l, left + size.x - r, left + size.x};
        const float y[4] = {top, top - t, top - size.y + b, top - size.y};
        const float u[4] = {f.rect.x, f.rect.x + pl, f.rect.x + f.rect.z - pr, f.rect.x + f.rect.z};
        const float v[4] = {f.rect.y, f.rect.y + pt, f.rect.y + f.rect.w - pb, f.rect.y + f.rect.w};
        for (int i = 0; i < 4; ++i) {
            xs[i] = x[i];
            ys[i] = y[i];
            us[i] = u[s.flipX ? 3 - i : i] / page.x;
            vs[i] = v[s.flipY ? 3 - i : i] / page.y;
        }
    } else {
        xs[0] = left;
        xs[1] = left + size.x;
        ys[0] = top;
        ys[1] = top - size.y;
        const float u0 = f.rect.x / page.x, u1 = (f.rect.x + f.rect.z) / page.x;
        const float v0 = f.rect.y / page.y, v1 = (f.rect.y + f.rect.w) / page.y;
        // A flip swaps the page coordinates and leaves the edges alone, so the quad keeps its
        // place around the pivot.
        us[0] = s.flipX ? u1 : u0;
        us[1] = s.flipX ? u0 : u1;
        vs[0] = s.flipY ? v1 : v0;
        vs[1] = s.flipY ? v0 : v1;
    }
    EmitGrid(out, m, xs, ys, us, vs, n, tint);
    // The count must match the quads just appended, since Prepare derives the batch offsets from
    // it.
    return n * n;
}

// Appends a text's laid-out quads through its object's matrix. Unrotated text has each glyph
// moved so that its fill's corner sits on a whole target pixel (its back moved alike), so glyphs
// drawn at their page's own scale copy its pixels one to one instead of blurring across two.
int EmitText(std::vector<Vertex>& out, const TextMesh& t, glm::vec2 halfSize) {
    const glm::mat4 m = t.transform().localToWorldMatrix();
    const glm::vec4 tint{glm::vec3(t.color) * t.color.a, t.color.a};
    // These two terms are zero when neither rotation nor shear mixes x and y. Otherwise the glyph
    // edges do not follow the pixel grid and snapping would only make letters jitter against each
    // other.
    const bool snap = m[0][1] == 0.0f && m[1][0] == 0.0f;
    const auto& fills = t.quads();
    const auto& backs = t.backs();
    auto offset = [&](const TextMesh::Quad& q) {
        if (!snap) return glm::vec2(0.0f);
        // Adding the half size moves the origin to the target's corner, so whole numbers are pixel
        // edges even when the target has an odd width. A corner at 469.7 rounds to 470 and the
        // glyph moves by 0.3.
        const glm::vec2 corner = glm::vec2(m * glm::vec4(q.left, q.top, 0.0f, 1.0f)) + halfSize;
        return glm::round(corner) - corner;
    };
    auto emit = [&](const TextMesh::Quad& q, glm::vec2 d) {
        const float xs[2] = {q.left, q.right}, ys[2] = {q.top, q.bottom};
        const float us[2] = {q.uv.x, q.uv.z}, vs[2] = {q.uv.y, q.uv.w};
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 p = glm::vec2(m * glm::vec4(xs[k & 1], ys[k >> 1], 0.0f, 1.0f)) + d;
            out.push_back({p.x, p.y, us[k & 1], vs[k >> 1], tint.r, tint.g, tint.b, tint.a});
        }
    };
    // Every back before any fill, so no outline covers a neighbouring glyph.
    for (size_t i = 0; i < backs.size(); ++i)
        emit(backs[i], offset(fills[i]));
    for (const TextMesh::Quad& q : fills)
        emit(q, offset(q));
    return static_cast<int>(backs.size() + fills.size());
}

// Returns 0 on failure, with the compiler's log, cut to fit the buffer, in error. On success the
// caller owns the shader.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint sh = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

bool BuildGpu(Gpu& g, bool es, std::string& error) {
    // The version directive has to come before the shader body, so the two sources are kept
    // without one and serve both desktop GL and GLES.
    const std::string head =
        es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, head + kVertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link failed";
        return false;
    }
    g.halfSize = glGetUniformLocation(g.program, "u_halfSize");
    g.texture = glGetUniformLocation(g.program, "u_texture");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array records the index buffer binding and, with each attribute pointer, the
    // vertex buffer bound at that moment. Both buffers must therefore be bound before the pointers
    // are set.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

// Looks up the collection, then its image file, and reads the file only when both miss. A failed
// load is stored as 0 in both maps, so it is not read again for every batch.
GLuint PageTexture(Gpu& g, const SpriteCollection& c) {
    if (auto it = g.pages.find(&c); it != g.pages.end()) return it->second;
    if (auto it = g.files.find(c.imagePath()); it != g.files.end()) {
        g.pages.emplace(&c, it->second);
        return it->second;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    GLuint t = 0;
    if (Png::ReadContent(c.imagePath(), rgba, w, h, error)) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up top row first, so v = 0 is the page's top, as the atlas's rects count.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // No mipmaps are uploaded, and GL's default minifying filter wants them; without this line
        // the texture would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // Each device reads its pages afresh, so each reports the pages it cannot show.
        Report::ErrorOnce(fmt::format("sprite page {} on device {}", c.imagePath(), g.device),
                          "sprite collection {}: page {} cannot be loaded ({}); drawn as nothing",
                          c.name(), c.imagePath(), error);
    }
    g.pages.emplace(&c, t);
    g.files.emplace(c.imagePath(), t);
    return t;
}

// Goes through files and not pages, because several collections may hold the same texture name
// there. Needs the owning context to be current.
void DeleteGpu(Gpu& g) {
    if (g.program) glDeleteProgram(g.program);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    for (const auto& [file, texture] : g.files)
        if (texture) glDeleteTextures(1, &texture);
}

// The interface's GL objects go with the device's context; the next Draw makes them again,
// reading the atlas pages from their files.
class SpriteGpuOwner final : public GpuResourceOwner {
public:
    void ReleaseGpuResources(GraphicsDevice& device, bool contextLost) override {
        Gpu& g = S().gpu;
        if (g.device != device.serial()) return;  // drawn on another device since
        // After a lost context the names are already gone, so they are only forgotten.
        if (!contextLost) DeleteGpu(g);
        g = Gpu{};
    }
    void CreateGpuResources(GraphicsDevice&) override {}
};

SpriteGpuOwner& Owner() {
    static auto* owner = new SpriteGpuOwner();
    return *owner;
}

}  // namespace

// Rebuilds the item list, vertices, batches and statistics from scratch. Pointers and references
// taken from the last pass are stale afterwards.
void SpriteRenderer::Prepare() {
    State& st = S();
    const UICamera* cam = UICamera::current();
    const glm::vec2 native = cam ? cam->nativeResolution : UICamera::kDefaultNative;
    const glm::vec2 target = UICamera::TargetFor(native);
    st.halfSize = target * 0.5f;
    const int scale = SpriteCollection::ScaleFor(target, native);

    st.items.clear();
    // One counter runs through sprites and then texts, so a text lies over a sprite of equal z and
    // order.
    uint32_t seq = 0;
    for (Sprite* s : Sprite::allEnabled()) {
        if (!s->visible || s->isBeingDestroyed()) continue;
        const SpriteFrame* f = s->Resolve(scale);
        if (!f) continue;
        st.items.push_back({s->transform().position().z, s->order, seq++, s, f, nullptr});
    }
    int texts = 0;
    for (TextMesh* t : TextMesh::allEnabled()) {
        if (!t->visible || t->isBeingDestroyed()) continue;
        // One unit of the camera is a target pixel: the page follows the drawn size.
        const glm::mat4& m = t->transform().localToWorldMatrix();
        // The length of the matrix's x axis is the horizontal scale, and it stays right when the
        // object is rotated.
        const float pixels = t->size * glm::length(glm::vec2(m[0]));
        // A null font or an empty layout is skipped here. Refresh yields a font only when its page
        // was found, so the texts that remain have a page for the loop below.
        if (!t->Refresh(TextMesh::PageScaleFor(pixels)) || t->quads().empty()) continue;
        st.items.push_back({t->transform().position().z, t->order, seq++, nullptr, nullptr, t});
        ++texts;
    }
    std::sort(st.items.begin(), st.items.end(), [](const Item& a, const Item& b) {
        // Larger z is drawn first and so lies behind; within one z, a higher order comes out on
        // top.
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });

    st.order.clear();
    st.vertices.clear();
    st.batches.clear();
    uint32_t quads = 0;
    for (const Item& it : st.items) {
        const SpriteCollection* page =
            it.sprite ? it.sprite->resolvedCollection() : it.text->resolvedCollection();
        const int n = it.sprite ? EmitSprite(st.vertices, *it.sprite, *it.frame,
                                             static_cast<float>(page->scale()), page->pageSize())
                                : EmitText(st.vertices, *it.text, st.halfSize);
        // Only neighbours in draw order can share a batch, since merging across another page would
        // change what covers what. A 9-slice and a plain sprite on page A, then one on page B,
        // give A from quad 0 with 10 quads and B from quad 10.
        if (st.batches.empty() || st.batches.back().page != page)
            st.batches.push_back({page, quads, 0});
        st.batches.back().quadCount += static_cast<uint32_t>(n);
        quads += static_cast<uint32_t>(n);
        if (it.sprite) st.order.push_back(it.sprite);
    }
    st.stats = {};
    st.stats.sprites = static_cast<int>(st.items.size()) - texts;
    st.stats.texts = texts;
    st.stats.quads = static_cast<int>(quads);
}

void SpriteRenderer::Draw(GraphicsDevice& device) {
    Prepare();
    State& st = S();
    Gpu& g = st.gpu;
    // A reset leaves the serial at 0, so this relies on no live device using 0.
    if (g.device != device.serial()) {
        // Names of another device die with its context; this one starts afresh.
        g = Gpu{};
        g.device = device.serial();
        device.AddResourceOwner(Owner());
        std::string error;
        if (!BuildGpu(g, device.api() == GraphicsDevice::Api::GLES3, error)) {
            Log::Error("sprites: the shader cannot be built ({}); nothing is drawn", error);
            g.failed = true;
        }
    }
    // Prepare has run by now, so the batches, order and statistics are filled even when nothing
    // can be drawn.
    if (g.failed || st.batches.empty()) return;

    const size_t quads = static_cast<size_t>(st.stats.quads);
    glUseProgram(g.program);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const size_t bytes = st.vertices.size() * sizeof(Vertex);
    if (bytes > g.vboBytes) {
        // Doubling keeps a slowly growing scene from reallocating each frame: going from 1000
        // bytes to a need of 1100 allocates 2000.
        g.vboBytes = std::max(bytes, g.vboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), st.vertices.data());
    // The indices depend only on the quad's number, not on the scene, so they are written again
    // only when the buffer grows. Quad 1 gets 4, 5, 6, 6, 5, 7. The vertex array bound above makes
    // this upload reach the right index buffer.
    if (quads > g.iboQuads) {
        g.iboQuads = std::max(quads, g.iboQuads * 2);
        st.indices.resize(g.iboQuads * 6);
        for (size_t q = 0; q < g.iboQuads; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            const uint32_t idx[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
            std::copy(idx, idx + 6, st.indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(st.indices.size() * sizeof(uint32_t)),
                     st.indices.data(), GL_STATIC_DRAW);
    }

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The tint is already multiplied by its alpha, so the source is added whole.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(g.halfSize, st.halfSize.x, st.halfSize.y);
    glUniform1i(g.texture, 0);
    // Unit 0 must be active before the loop, because PageTexture also binds the textures it
    // creates.
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : st.batches) {
        const GLuint tex = PageTexture(g, *b.page);
        if (!tex) continue;
        glBindTexture(GL_TEXTURE_2D, tex);
        // The offset is in bytes: a batch that starts at quad 10 begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstQuad) * 6 *
                                                     sizeof(uint32_t)));
        ++st.stats.drawCalls;
    }
    glBindVertexArray(0);
    // Depth writes go back on because a later glClear would otherwise leave the depth buffer
    // untouched.
    glDepthMask(GL_TRUE);
}

const std::vector<SpriteRenderer::Batch>& SpriteRenderer::batches() {
    return S().batches;
}

// Lists sprites only, back to front; texts are left out.
const std::vector<const Sprite*>& SpriteRenderer::drawOrder() {
    return S().order;
}

// drawCalls is reset by Prepare and counted by Draw, so it reads 0 after a Prepare alone.
const SpriteRenderer::Stats& SpriteRenderer::lastStats() {
    return S().stats;
}

}  // namespace engine
