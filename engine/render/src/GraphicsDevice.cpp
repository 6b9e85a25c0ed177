#include "engine/render/GraphicsDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "GlProgram.h"
#include "Shader.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropSet.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace engine {
namespace {

static_assert(sizeof(Vertex) == 36, "the vertex layout below assumes packed floats and bytes");

constexpr int kTransparentQueue = 2500;
constexpr uint32_t kWhiteTexture = 0;

uint32_t gNextSerial = 1;
std::vector<uint32_t>& LiveDevices() {
    static auto* live = new std::vector<uint32_t>();
    return *live;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// What one draw needs, and the key that puts it in its place.
struct DrawData {
    const Mesh* mesh;
    glm::mat4 model;
    const Material* material;
    ShaderKind shader;
    GLuint texture;
};
struct DrawItem {
    uint64_t key;
    uint32_t data;
    bool operator<(const DrawItem& o) const { return key < o.key; }
};

uint64_t QueueBits(int queue) {
    return static_cast<uint64_t>(std::clamp(queue, 0, 8191)) << 51;
}

// Non-negative floats order as their bit patterns do.
uint32_t DepthBits(float depth) {
    return std::bit_cast<uint32_t>(std::max(depth, 0.0f));
}

static_assert(static_cast<size_t>(ShaderKind::Count) <= 8, "the sort key holds 3 bits of shader");
uint64_t OpaqueKey(int queue, ShaderKind shader, GLuint texture, float depth) {
    return QueueBits(queue) | (static_cast<uint64_t>(shader) & 7u) << 48 |
           (static_cast<uint64_t>(texture) & 0xFFFFu) << 32 | DepthBits(depth);
}

uint64_t BlendedKey(int queue, float depth, uint32_t sequence) {
    return QueueBits(queue) | static_cast<uint64_t>(~DepthBits(depth)) << 19 |
           (sequence & 0x7FFFFu);
}

std::string TexturePath(const std::string& name) {
    if (name.find('/') == std::string::npos && name.find('.') == std::string::npos)
        return "textures/" + name + ".png";
    return name;
}

void SetContextAttributes(GraphicsDevice::Api api) {
    if (api == GraphicsDevice::Api::GL33Core) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
}

const char* ApiName(GraphicsDevice::Api api) {
    return api == GraphicsDevice::Api::GL33Core ? "GL 3.3 core" : "GL ES 3.0";
}

}  // namespace

struct GraphicsDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsWindow = false;
    Api api = Api::GLES3;
    std::string version;
    int width = 0, height = 0;
    uint32_t serial = 0;

    std::array<GlProgram, static_cast<size_t>(ShaderKind::Count)> programs;
    // The same kinds for draws with the plain white texture, which read none.
    std::array<GlProgram, static_cast<size_t>(ShaderKind::Count)> plainPrograms;
    std::vector<GpuMesh> meshes;
    std::vector<int32_t> freeMeshSlots;
    std::vector<GLuint> textures;  // slot 0 is plain white
    std::unordered_map<std::string, int32_t> textureSlots;

    std::vector<Camera*> cameras;
    std::vector<DrawData> data;
    std::vector<DrawItem> items;
    std::vector<DrawData> screenData;
    std::vector<DrawItem> screenItems;
    std::function<void()> overlay, debugOverlay;
    FrameStats stats, last;
    bool reportedError = false;
    // The previous frame's end. Where a swap does not wait for the display (an offscreen
    // surface, a driver without vsync) nothing else stops the driver from queueing frame after
    // frame in memory; waiting for the frame before the last keeps at most two in flight.
    GLsync previousFrame = nullptr;

    // What GL is set to now, so unchanged state is not set again.
    GLuint boundProgram = 0, boundTexture = 0, boundVao = 0;
    int blend = -1, depthWrite = -1, cull = -1, frontClockwise = -1, depthTest = -1;
    uint64_t settingsEpoch = 0;

    // The values every program takes per pass (camera or screen).
    struct PassValues {
        glm::vec3 lightDir{0, 1, 0}, lightColor{0}, ambient{1};
        glm::vec2 fog{1e30f, 1.0f};
        glm::vec3 fogColor{0};
    } pass;

    ~Impl() { DestroyGl(); }

    void DestroyGl() {
        if (!context) return;
        SDL_GL_MakeCurrent(window, context);
        if (previousFrame) glDeleteSync(previousFrame);
        previousFrame = nullptr;
        for (GlProgram& p : programs)
            p.Destroy();
        for (GlProgram& p : plainPrograms)
            p.Destroy();
        for (GpuMesh& m : meshes) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ibo) glDeleteBuffers(1, &m.ibo);
        }
        if (!textures.empty())
            glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        SDL_GL_DeleteContext(context);
        context = nullptr;
        auto& live = LiveDevices();
        live.erase(std::remove(live.begin(), live.end(), serial), live.end());
    }

    void InvalidateState() {
        boundProgram = boundTexture = boundVao = 0;
        blend = depthWrite = cull = frontClockwise = depthTest = -1;
        ++settingsEpoch;  // every program takes the pass values again
        glUseProgram(0);
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthFunc(GL_LEQUAL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glCullFace(GL_BACK);
    }

    void SetBlend(bool on) {
        if (blend == on) return;
        blend = on;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    void SetDepthWrite(bool on) {
        if (depthWrite == on) return;
        depthWrite = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void SetDepthTest(bool on) {
        if (depthTest == on) return;
        depthTest = on;
        on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    void SetCull(bool on) {
        if (cull == on) return;
        cull = on;
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    void SetFrontClockwise(bool cw) {
        if (frontClockwise == cw) return;
        frontClockwise = cw;
        glFrontFace(cw ? GL_CW : GL_CCW);
    }

    void FreeReleasedMeshes() {
        auto& released = ReleasedGpuMeshes();
        if (released.empty()) return;
        const auto& live = LiveDevices();
        size_t kept = 0;
        for (const ReleasedGpuMesh& r : released) {
            if (r.owner == serial) {
                GpuMesh& m = meshes[static_cast<size_t>(r.slot)];
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vbo);
                glDeleteBuffers(1, &m.ibo);
                m = GpuMesh{};
                freeMeshSlots.push_back(r.slot);
            } else if (std::find(live.begin(), live.end(), r.owner) != live.end()) {
                released[kept++] = r;  // another device's, for it to free
            }
        }
        released.resize(kept);
    }

    const GpuMesh& Upload(const Mesh& mesh) {
        if (mesh.mGpuOwner == serial && mesh.mGpuSlot >= 0)
            return meshes[static_cast<size_t>(mesh.mGpuSlot)];
        int32_t slot;
        if (!freeMeshSlots.empty()) {
            slot = freeMeshSlots.back();
            freeMeshSlots.pop_back();
        } else {
            slot = static_cast<int32_t>(meshes.size());
            meshes.emplace_back();
        }
        GpuMesh& g = meshes[static_cast<size_t>(slot)];
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        boundVao = g.vao;
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        mesh.mGpuOwner = serial;
        mesh.mGpuSlot = slot;
        return g;
    }

    GLuint MakeTexture(int w, int h, const uint8_t* rgba) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        boundTexture = t;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return t;
    }

    // The texture slot for a material's texture name, loading it on first use; a missing
    // texture is logged once and draws white from then on.
    int32_t TextureSlot(const std::string& name) {
        if (name.empty()) return kWhiteTexture;
        if (auto it = textureSlots.find(name); it != textureSlots.end()) return it->second;
        const std::string rel = TexturePath(name);
        int32_t slot = kWhiteTexture;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        if (ReadPng(Content::Path(rel), rgba, w, h, error)) {
            // Images are stored top row first; texture coordinate v = 0 is the bottom row.
            std::vector<uint8_t> flipped(rgba.size());
            const size_t row = static_cast<size_t>(w) * 4;
            for (int y = 0; y < h; ++y)
                std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row],
                            &rgba[static_cast<size_t>(y) * row], row);
            slot = static_cast<int32_t>(textures.size());
            textures.push_back(MakeTexture(w, h, flipped.data()));
        } else {
            Log::Warning("texture '{}' cannot be loaded ({}); drawn white", name, error);
        }
        textureSlots.emplace(name, slot);
        return slot;
    }

    GLuint TextureFor(MeshRenderer& r) {
        auto& res = r.mResolved;
        if (res.textureDevice != serial || res.textureName != r.material.mainTexture) {
            res.textureName = r.material.mainTexture;
            res.texture = TextureSlot(res.textureName);
            res.textureDevice = serial;
        }
        return textures[static_cast<size_t>(res.texture)];
    }

    ShaderKind ShaderFor(MeshRenderer& r) {
        auto& res = r.mResolved;
        if (!res.shaderDone || res.shaderName != r.material.shader) {
            res.shaderName = r.material.shader;
            res.shader = Shader::Resolve(res.shaderName);
            res.shaderDone = true;
        }
        return res.shader;
    }

    void UseProgram(const GlProgram& p) {
        if (boundProgram != p.id) {
            glUseProgram(p.id);
            boundProgram = p.id;
        }
    }

    void ApplyPassValues(GlProgram& p) {
        if (p.settingsEpoch == settingsEpoch) return;
        p.settingsEpoch = settingsEpoch;
        glUniform3fv(p.lightDir, 1, glm::value_ptr(pass.lightDir));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(pass.lightColor));
        glUniform3fv(p.ambient, 1, glm::value_ptr(pass.ambient));
        glUniform2fv(p.fog, 1, glm::value_ptr(pass.fog));
        glUniform3fv(p.fogColor, 1, glm::value_ptr(pass.fogColor));
    }

    void Draw(const DrawData& d, const glm::mat4& viewProjection, const glm::mat4& view) {
        const size_t kind = static_cast<size_t>(d.shader);
        GlProgram& p = d.texture == textures[kWhiteTexture] ? plainPrograms[kind] : programs[kind];
        UseProgram(p);
        ApplyPassValues(p);
        const bool blended = p.blended;
        SetBlend(blended);
        SetDepthWrite(!blended);
        SetCull(!p.twoSided);
        const glm::mat3 linear(d.model);
        // A mirroring scale turns the triangles' winding around on screen.
        SetFrontClockwise(glm::determinant(linear) >= 0.0f);

        const glm::mat4 mvp = viewProjection * d.model;
        const glm::mat3 normal = glm::transpose(glm::inverse(linear));
        const glm::mat4 vm = view * d.model;
        const glm::vec4 depthRow(vm[0][2], vm[1][2], vm[2][2], vm[3][2]);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(p.normalToWorld, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(p.viewDepth, 1, glm::value_ptr(depthRow));
        glUniform4fv(p.color, 1, glm::value_ptr(d.material->color));
        glUniform2fv(p.uvOffset, 1, glm::value_ptr(d.material->mainTextureOffset));
        if (boundTexture != d.texture) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            boundTexture = d.texture;
        }
        const GpuMesh& g = Upload(*d.mesh);
        if (boundVao != g.vao) {
            glBindVertexArray(g.vao);
            boundVao = g.vao;
        }
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += g.indexCount / 3;
    }

    void SetPassFromSettings(const RenderSettings& s) {
        pass.lightDir = glm::length(s.lightDirection) > 0.0f ? -glm::normalize(s.lightDirection)
                                                             : glm::vec3(0, 1, 0);
        pass.lightColor = glm::vec3(s.lightColor);
        pass.ambient = glm::vec3(s.ambientLight);
        if (s.fog) {
            const float span = s.fogEndDistance - s.fogStartDistance;
            pass.fog = {s.fogEndDistance, span > 1e-6f ? 1.0f / span : 1e6f};
        } else {
            pass.fog = {1e30f, 1.0f};
        }
        pass.fogColor = glm::vec3(s.fogColor);
        ++settingsEpoch;
    }

    void PrepareBatches() {
        for (StaticBatch* b : StaticBatch::Enabled()) {
            if (b->NeedsRebuild()) b->Build();
            for (StaticBatch::Group& g : b->mGroups) {
                if (g.textureDevice != serial) {
                    g.texture = TextureSlot(g.material.mainTexture);
                    g.textureDevice = serial;
                }
            }
        }
        for (PropSet* s : PropSet::Enabled()) {
            if (!s->visible) continue;
            s->Prepare();
            for (PropSet::Group& g : s->mGroups) {
                if (g.textureDevice != serial) {
                    g.texture = TextureSlot(g.material.mainTexture);
                    g.textureDevice = serial;
                }
            }
        }
    }

    void RenderCamera(Camera& cam, const RenderSettings& settings) {
        // The part of the screen the camera's rect covers, cut to the screen.
        const float x0 = std::clamp(cam.rect.x, 0.0f, 1.0f);
        const float y0 = std::clamp(cam.rect.y, 0.0f, 1.0f);
        const float x1 = std::clamp(cam.rect.x + cam.rect.z, 0.0f, 1.0f);
        const float y1 = std::clamp(cam.rect.y + cam.rect.w, 0.0f, 1.0f);
        const int px = static_cast<int>(x0 * static_cast<float>(width) + 0.5f);
        const int py = static_cast<int>(y0 * static_cast<float>(height) + 0.5f);
        const int pw = static_cast<int>(x1 * static_cast<float>(width) + 0.5f) - px;
        const int ph = static_cast<int>(y1 * static_cast<float>(height) + 0.5f) - py;
        if (pw <= 0 || ph <= 0) return;
        ++stats.cameras;
        glViewport(px, py, pw, ph);
        glScissor(px, py, pw, ph);
        glEnable(GL_SCISSOR_TEST);
        GLbitfield clear = 0;
        if (cam.clearFlags == Camera::Skybox || cam.clearFlags == Camera::SolidColor) {
            const glm::vec4& c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (cam.clearFlags == Camera::Depth) {
            clear = GL_DEPTH_BUFFER_BIT;
        }
        if (clear) {
            SetDepthWrite(true);
            glClear(clear);
        }
        glDisable(GL_SCISSOR_TEST);

        const glm::mat4 view = cam.ViewMatrix();
        const glm::mat4 proj =
            cam.ProjectionMatrix(static_cast<float>(pw) / static_cast<float>(ph));
        const glm::mat4 vp = proj * view;
        const Frustum frustum(vp);
        const glm::vec4 depthRow(view[0][2], view[1][2], view[2][2], view[3][2]);
        const glm::vec3 eye = cam.transform().position();
        const float shadowDistance = RenderSettings::ShadowDistance();
        SetPassFromSettings(settings);

        data.clear();
        items.clear();
        auto add = [&](const Mesh* mesh, const glm::mat4& model, const Material* mat,
                       ShaderKind shader, GLuint texture, const Bounds& bounds) {
            const float depth = glm::dot(depthRow, glm::vec4(bounds.center(), 1.0f));
            const uint32_t index = static_cast<uint32_t>(data.size());
            data.push_back({mesh, model, mat, shader, texture});
            const uint64_t key = mat->renderQueue < kTransparentQueue
                                     ? OpaqueKey(mat->renderQueue, shader, texture, depth)
                                     : BlendedKey(mat->renderQueue, depth, index);
            items.push_back({key, index});
        };

        for (StaticBatch* b : StaticBatch::Enabled()) {
            for (const StaticBatch::Group& g : b->mGroups) {
                if (!cam.DrawsLayer(g.layer)) continue;
                if (!frustum.Intersects(g.bounds)) {
                    ++stats.culled;
                    continue;
                }
                add(g.mesh.get(), glm::mat4(1.0f), &g.material, g.shader,
                    textures[static_cast<size_t>(g.texture)], g.bounds);
            }
        }
        for (PropSet* s : PropSet::Enabled()) {
            if (!s->visible || s->mGroups.empty()) continue;
            if (!cam.DrawsLayer(s->gameObject()->layer())) continue;
            const glm::mat4 model = s->transform().localToWorldMatrix();
            if (!frustum.Intersects(s->mBounds.Transformed(model))) {
                ++stats.culled;
                continue;
            }
            for (const PropSet::Group& g : s->mGroups)
                add(g.mesh.get(), model, &g.material, g.shader,
                    textures[static_cast<size_t>(g.texture)], g.mesh->bounds.Transformed(model));
        }
        for (MeshRenderer* mr : MeshRenderer::Enabled()) {
            if (!mr->visible || mr->mBatch) continue;
            const Mesh* mesh = mr->ResolvedMesh();
            if (!mesh || mesh->screenSpace) continue;
            if (!cam.DrawsLayer(mr->gameObject()->layer())) continue;
            const glm::mat4 model = mr->transform().localToWorldMatrix();
            const Bounds bounds = mesh->bounds.Transformed(model);
            if (!frustum.Intersects(bounds)) {
                ++stats.culled;
                continue;
            }
            if (mr->blobShadow && glm::distance(bounds.center(), eye) > shadowDistance) continue;
            add(mesh, model, &mr->material, ShaderFor(*mr), TextureFor(*mr), bounds);
        }
        std::sort(items.begin(), items.end());
        SetDepthTest(true);
        for (const DrawItem& it : items)
            Draw(data[it.data], vp, view);
    }

    void RenderScreenMeshes() {
        screenData.clear();
        screenItems.clear();
        for (MeshRenderer* mr : MeshRenderer::Enabled()) {
            if (!mr->visible) continue;
            const Mesh* mesh = mr->ResolvedMesh();
            if (!mesh || !mesh->screenSpace) continue;
            const uint32_t index = static_cast<uint32_t>(screenData.size());
            screenData.push_back(
                {mesh, glm::mat4(1.0f), &mr->material, ShaderFor(*mr), TextureFor(*mr)});
            screenItems.push_back({BlendedKey(mr->material.renderQueue, 0.0f, index), index});
        }
        if (screenItems.empty()) return;
        std::sort(screenItems.begin(), screenItems.end());
        glViewport(0, 0, width, height);
        pass = PassValues{};
        ++settingsEpoch;
        SetDepthTest(false);
        const glm::mat4 identity(1.0f);
        for (const DrawItem& it : screenItems)
            Draw(screenData[it.data], identity, identity);
    }

    void CountErrors() {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            ++stats.glErrors;
            if (!reportedError) {
                reportedError = true;
                Log::Error("GL error 0x{:x} during a frame", e);
            }
            if (stats.glErrors > 64) break;
        }
    }

    void RenderFrame() {
        if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
        stats = FrameStats{};
        FreeReleasedMeshes();
        InvalidateState();
        const RenderSettings& settings = RenderSettings::Current();

        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        SetDepthWrite(true);
        const glm::vec4& c = settings.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        PrepareBatches();
        cameras.clear();
        for (Camera* cam : Camera::Enabled())
            cameras.push_back(cam);
        std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
            if (a->depth != b->depth) return a->depth < b->depth;
            return a->enableSequence() < b->enableSequence();
        });
        for (Camera* cam : cameras)
            RenderCamera(*cam, settings);

        if (overlay) {
            glViewport(0, 0, width, height);
            overlay();
            InvalidateState();
        }
        RenderScreenMeshes();
        if (debugOverlay) {
            glViewport(0, 0, width, height);
            debugOverlay();
            InvalidateState();
        }
        CountErrors();
        last = stats;
    }
};

void GraphicsDevice::PrepareWindow(Api api) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SetContextAttributes(api == Api::Auto ? Api::GLES3 : api);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(SDL_Window* window, std::string& error) {
    return Create(window, Options{}, error);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(SDL_Window* window, const Options& options,
                                                       std::string& error) {
    if (!window) {
        error = "no window";
        return nullptr;
    }
    std::vector<Api> tries;
    if (options.api == Api::Auto)
        tries = {Api::GLES3, Api::GL33Core};
    else
        tries = {options.api};
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    error.clear();
    for (Api api : tries) {
        SetContextAttributes(api);
        SDL_GLContext ctx = SDL_GL_CreateContext(window);
        if (!ctx) {
            error += std::string(error.empty() ? "" : "; ") + ApiName(api) + ": " + SDL_GetError();
            continue;
        }
        SDL_GL_MakeCurrent(window, ctx);
        const bool es = !epoxy_is_desktop_gl();
        const int ver = epoxy_gl_version();
        const bool fits = api == Api::GLES3 ? es && ver >= 30 : !es && ver >= 33;
        if (!fits) {
            error += std::string(error.empty() ? "" : "; ") + ApiName(api) +
                     ": the context made is of another kind or version";
            SDL_GL_DeleteContext(ctx);
            continue;
        }
        impl->context = ctx;
        impl->api = api;
        break;
    }
    if (!impl->context) return nullptr;
    impl->serial = gNextSerial++;
    LiveDevices().push_back(impl->serial);
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    impl->version = v ? v : "";
    for (size_t i = 0; i < impl->programs.size(); ++i) {
        std::string why;
        const auto kind = static_cast<ShaderKind>(i);
        const bool es = impl->api == Api::GLES3;
        if (!impl->programs[i].Build(kind, es, true, why) ||
            !impl->plainPrograms[i].Build(kind, es, false, why)) {
            error = std::string("shader ") + Shader::Name(kind) + ": " + why;
            return nullptr;
        }
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    impl->textures.push_back(impl->MakeTexture(1, 1, white));
    SDL_GL_GetDrawableSize(window, &impl->width, &impl->height);
    error.clear();
    Log::Debug("graphics: {} ({}), {}x{}", ApiName(impl->api), impl->version, impl->width,
               impl->height);
    return std::unique_ptr<GraphicsDevice>(new GraphicsDevice(std::move(impl)));
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateHidden(int width, int height,
                                                             const Options& options,
                                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: ") + SDL_GetError();
        return nullptr;
    }
    PrepareWindow(options.api);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto device = Create(window, options, error);
    if (!device) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    device->mImpl->ownsWindow = true;
    return device;
}

GraphicsDevice::GraphicsDevice(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

GraphicsDevice::~GraphicsDevice() {
    SDL_Window* window = mImpl->window;
    const bool owns = mImpl->ownsWindow;
    mImpl.reset();
    if (owns) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GraphicsDevice::RenderFrame() {
    mImpl->RenderFrame();
}

void GraphicsDevice::Present() {
    SDL_GL_SwapWindow(mImpl->window);
    Impl& d = *mImpl;
    GLsync ended = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (d.previousFrame) {
        constexpr GLuint64 kOneSecond = 1000000000ull;
        glClientWaitSync(d.previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
        glDeleteSync(d.previousFrame);
    }
    d.previousFrame = ended;
}

void GraphicsDevice::Finish() {
    glFinish();
}

void GraphicsDevice::SetVSync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GraphicsDevice::SetOverlayCallback(std::function<void()> callback) {
    mImpl->overlay = std::move(callback);
}

void GraphicsDevice::SetDebugOverlayCallback(std::function<void()> callback) {
    mImpl->debugOverlay = std::move(callback);
}

void GraphicsDevice::Resize(int width, int height) {
    mImpl->width = std::max(width, 0);
    mImpl->height = std::max(height, 0);
}

int GraphicsDevice::width() const {
    return mImpl->width;
}

int GraphicsDevice::height() const {
    return mImpl->height;
}

uint32_t GraphicsDevice::serial() const {
    return mImpl->serial;
}

GraphicsDevice::Api GraphicsDevice::api() const {
    return mImpl->api;
}

const char* GraphicsDevice::version() const {
    return mImpl->version.c_str();
}

const GraphicsDevice::FrameStats& GraphicsDevice::lastFrameStats() const {
    return mImpl->last;
}

bool GraphicsDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = mImpl->width;
    height = mImpl->height;
    if (width <= 0 || height <= 0) return false;
    if (SDL_GL_GetCurrentContext() != mImpl->context)
        SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows start at the bottom; a picture's at the top.
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool GraphicsDevice::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                              int height, std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the pixels do not match the size";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = path + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

bool GraphicsDevice::ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                             int& height, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    width = s->w;
    height = s->h;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row],
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    row);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
