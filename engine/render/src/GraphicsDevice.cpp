#include "engine/render/GraphicsDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "GlProgram.h"
#include "GlState.h"
#include "GpuMeshCache.h"
#include "RenderTarget.h"
#include "ShaderPrograms.h"
#include "TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuResourceOwner.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Png.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

uint32_t gNextSerial = 1;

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

// Whether the current context is of the kind asked for.
bool CurrentContextFits(GraphicsDevice::Api api) {
    const bool es = !epoxy_is_desktop_gl();
    const int ver = epoxy_gl_version();
    return api == GraphicsDevice::Api::GLES3 ? es && ver >= 30 : !es && ver >= 33;
}

// A context of the first kind in `tries` that the window can have, made current; null with the
// reasons.
SDL_GLContext MakeContext(SDL_Window* window, const std::vector<GraphicsDevice::Api>& tries,
                          GraphicsDevice::Api& made, std::string& error) {
    error.clear();
    for (GraphicsDevice::Api api : tries) {
        SetContextAttributes(api);
        SDL_GLContext ctx = SDL_GL_CreateContext(window);
        if (!ctx) {
            error += std::string(error.empty() ? "" : "; ") + ApiName(api) + ": " + SDL_GetError();
            continue;
        }
        SDL_GL_MakeCurrent(window, ctx);
        if (!CurrentContextFits(api)) {
            error += std::string(error.empty() ? "" : "; ") + ApiName(api) +
                     ": the context made is of another kind or version";
            SDL_GL_DeleteContext(ctx);
            continue;
        }
        made = api;
        return ctx;
    }
    return nullptr;
}

}  // namespace

struct GraphicsDevice::Impl {
    GraphicsDevice* self = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsWindow = false;
    Api api = Api::GLES3;
    std::string version;
    int width = 0, height = 0;
    uint32_t serial = 0;
    // The 3D cameras' surface: the window, or `offscreen` below the window's size (render quality).
    RenderTarget offscreen;
    GLuint windowFramebuffer = 0;
    int viewWidth = 0, viewHeight = 0;
    int failedViewWidth = 0, failedViewHeight = 0;  // not tried again every frame
    int vsync = -1;  // -1 as the context came, else the swap interval asked for
    std::vector<GpuResourceOwner*> owners;

    GlState gl;
    ShaderPrograms programs;
    GpuMeshCache meshes;
    TextureCache textures{gl};

    std::vector<Camera*> cameras;
    DrawList cameraDraws;
    DrawList underDraws;  // the camera drawn behind cameraDraws' (RenderUnder)
    // Where the nearer camera's depths end when two share the depth buffer (RenderUnder).
    static constexpr float kOverDepthEnd = 0.5f;
    DrawList screenDraws;
    std::function<void()> overlay, debugOverlay;
    bool countOverdraw = false;
    FrameStats stats, last;
    // The previous frame's end. Where a swap does not wait for the display (an offscreen
    // surface, a driver without vsync) nothing else stops the driver from queueing frame after
    // frame in memory; waiting for the frame before the last keeps at most two in flight.
    GLsync previousFrame = nullptr;
    // The instanced draws' per-instance values of the camera being drawn, in drawing order,
    // uploaded once per camera into a buffer that is orphaned each time.
    std::vector<float> instanceValues;
    GLuint instanceBuffer = 0;
    size_t instanceOffset = 0;  // floats into instanceValues of the next instanced draw

    // The values every program takes per pass (camera or screen).
    struct PassValues {
        glm::vec3 lightDir{0, 1, 0}, lightColor{0}, ambient{1};
        glm::vec2 fog{1e30f, 1.0f};
        glm::vec3 fogColor{0};
    } pass;

    // What every context needs before the first frame: a serial of its own, so that whatever
    // remembers GL names of an earlier context knows them for dead, and the programs.
    bool CreateGl(std::string& error) {
        serial = gNextSerial++;
        meshes.Start(serial);
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        version = v ? v : "";
        if (!programs.Build(api == Api::GLES3, error)) return false;
        textures.Start(serial);
        SDL_GL_GetDrawableSize(window, &width, &height);
        GLint boundFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
        windowFramebuffer = static_cast<GLuint>(boundFramebuffer);
        if (vsync >= 0) SDL_GL_SetSwapInterval(vsync);
        gl.Invalidate();
        return true;
    }

    // Lets go of every GL object and the context: deleted while the context is still good,
    // only forgotten where the platform has lost it already.
    void DestroyGl(bool contextLost) {
        if (!context) return;
        if (!contextLost && SDL_GL_GetCurrentContext() != context)
            SDL_GL_MakeCurrent(window, context);
        // Copied: an owner may remove itself while it is told.
        const std::vector<GpuResourceOwner*> told = owners;
        for (GpuResourceOwner* o : told)
            o->ReleaseGpuResources(*self, contextLost);
        // Deletes of a lost context's names raise errors in whatever context is current now.
        if (contextLost && SDL_GL_GetCurrentContext())
            for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
            }
        if (!contextLost) {
            if (previousFrame) glDeleteSync(previousFrame);
            if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        }
        previousFrame = nullptr;
        instanceBuffer = 0;
        // The scaled view's target goes with the context; the next scaled frame makes it again.
        if (contextLost)
            offscreen.Abandon();
        else
            offscreen.Release();
        failedViewWidth = failedViewHeight = 0;
        programs.Destroy(contextLost);
        // The merges whose only copy goes now are made again before their next draw.
        if (meshes.holdsOnlyCopies()) Mesh::AdvanceRemakeEpoch();
        meshes.Destroy(contextLost);
        textures.Destroy(contextLost);
        // A lost context is deleted too, unless the platform is drawing with it still: its
        // objects are gone, its handle is not.
        if (!contextLost || SDL_GL_GetCurrentContext() != context) SDL_GL_DeleteContext(context);
        context = nullptr;
    }

    void ApplyPassValues(GlProgram& p) {
        if (p.settingsEpoch == gl.passEpoch()) return;
        p.settingsEpoch = gl.passEpoch();
        glUniform3fv(p.lightDir, 1, glm::value_ptr(pass.lightDir));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(pass.lightColor));
        glUniform3fv(p.ambient, 1, glm::value_ptr(pass.ambient));
        glUniform2fv(p.fog, 1, glm::value_ptr(pass.fog));
        glUniform3fv(p.fogColor, 1, glm::value_ptr(pass.fogColor));
    }

    // The values the shaders take for one model matrix, as uniforms or as an instance's.
    struct ModelValues {
        glm::mat4 mvp;
        glm::mat3 normal;
        glm::vec4 depthRow;
    };
    static ModelValues ValuesFor(const glm::mat4& model, const glm::mat4& viewProjection,
                                 const glm::mat4& view) {
        const glm::mat3 linear(model);
        const glm::mat4 vm = view * model;
        return {viewProjection * model, glm::transpose(glm::inverse(linear)),
                glm::vec4(vm[0][2], vm[1][2], vm[2][2], vm[3][2])};
    }

    // Lays out the instances of every instanced draw in the list and uploads them.
    void UploadInstances(const DrawList& list) {
        instanceValues.clear();
        AppendInstances(list);
        UploadInstanceValues();
    }
    void AppendInstances(const DrawList& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const DrawList::Draw& d = list[i];
            if (d.instanceCount < 2) continue;
            for (uint32_t k = 0; k < d.instanceCount; ++k) {
                const ModelValues v = ValuesFor(list.instanceModel(d.firstInstance + k),
                                                list.viewProjection(), list.view());
                const float* m = glm::value_ptr(v.mvp);
                instanceValues.insert(instanceValues.end(), m, m + 16);
                const float* n = glm::value_ptr(v.normal);
                instanceValues.insert(instanceValues.end(), n, n + 9);
                const float* r = glm::value_ptr(v.depthRow);
                instanceValues.insert(instanceValues.end(), r, r + 4);
            }
        }
    }
    void UploadInstanceValues() {
        if (instanceValues.empty()) return;
        if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceValues.size() * sizeof(float)),
                     instanceValues.data(), GL_STREAM_DRAW);
    }
    // Floats of instance values the list's draws before `end` take.
    static size_t InstanceFloatsBefore(const DrawList& list, size_t end) {
        size_t floats = 0;
        for (size_t i = 0; i < end; ++i)
            if (list[i].instanceCount > 1)
                floats += static_cast<size_t>(list[i].instanceCount) * kInstanceFloats;
        return floats;
    }

    // Many copies of one mesh and look in one call, each copy's matrices read per instance; as
    // single draws where the instanced program cannot be had.
    void DrawInstanced(const DrawList& list, const DrawList::Draw& d) {
        const size_t first = instanceOffset;
        instanceOffset += static_cast<size_t>(d.instanceCount) * kInstanceFloats;
        GlProgram* p = programs.Instanced(d.shader, d.texture != textures.white());
        if (!p) {
            DrawList::Draw one = d;
            one.instanceCount = 1;
            for (uint32_t k = 0; k < d.instanceCount; ++k) {
                one.model = list.instanceModel(d.firstInstance + k);
                Draw(one, list.viewProjection(), list.view());
            }
            return;
        }
        gl.UseProgram(p->id);
        ApplyPassValues(*p);
        gl.SetBlend(p->blended);
        gl.SetDepthWrite(!p->blended);
        gl.SetCull(!p->twoSided);
        // The list joins only copies of one winding.
        gl.SetFrontClockwise(glm::determinant(glm::mat3(d.model)) >= 0.0f);
        glUniform4fv(p->color, 1, glm::value_ptr(d.material->color));
        glUniform2fv(p->uvOffset, 1, glm::value_ptr(d.material->mainTextureOffset));
        gl.BindTexture(d.texture);
        const GpuMesh& g = meshes.UploadInstanced(*d.mesh, gl);
        if (!g.vao) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        constexpr GLsizei kStride = kInstanceFloats * sizeof(float);
        const auto at = [first](size_t floats) {
            return reinterpret_cast<const void*>((first + floats) * sizeof(float));
        };
        constexpr GLuint a = kFirstInstanceAttribute;
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(a + c, 4, GL_FLOAT, GL_FALSE, kStride, at(c * 4));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(a + 4 + c, 3, GL_FLOAT, GL_FALSE, kStride, at(16 + c * 3));
        glVertexAttribPointer(a + 7, 4, GL_FLOAT, GL_FALSE, kStride, at(25));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.instanceCount));
        ++stats.drawCalls;
        stats.triangles += g.indexCount / 3 * static_cast<int>(d.instanceCount);
    }

    // The program a single draw takes: its kind's, or the thinned variant for one in the way.
    GlProgram& ProgramFor(const DrawList::Draw& d, const DrawList* list) {
        const bool textured = d.texture != textures.white();
        if (d.faded && list)
            if (GlProgram* f = programs.Faded(d.shader, textured)) {
                gl.UseProgram(f->id);
                const glm::mat4 modelView = list->view() * d.model;
                glUniformMatrix4fv(f->modelView, 1, GL_FALSE, glm::value_ptr(modelView));
                glUniform4fv(f->focus, 1, glm::value_ptr(list->focusInView()));
                glUniform1f(f->fadeEnd, list->fadeEnd());
                return *f;
            }
        return programs.For(d.shader, textured);
    }

    void Draw(const DrawList::Draw& d, const glm::mat4& viewProjection, const glm::mat4& view,
              const DrawList* list = nullptr) {
        GlProgram& p = ProgramFor(d, list);
        gl.UseProgram(p.id);
        ApplyPassValues(p);
        const bool blended = p.blended;
        gl.SetBlend(blended);
        gl.SetDepthWrite(!blended);
        gl.SetCull(!p.twoSided);
        const glm::mat3 linear(d.model);
        // A mirroring scale turns the triangles' winding around on screen.
        gl.SetFrontClockwise(glm::determinant(linear) >= 0.0f);

        const ModelValues v = ValuesFor(d.model, viewProjection, view);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(v.mvp));
        glUniformMatrix3fv(p.normalToWorld, 1, GL_FALSE, glm::value_ptr(v.normal));
        glUniform4fv(p.viewDepth, 1, glm::value_ptr(v.depthRow));
        glUniform4fv(p.color, 1, glm::value_ptr(d.material->color));
        glUniform2fv(p.uvOffset, 1, glm::value_ptr(d.material->mainTextureOffset));
        gl.BindTexture(d.texture);
        const GpuMesh& g = meshes.Upload(*d.mesh, gl);
        if (!g.vao) return;
        gl.BindVertexArray(g.vao);
        const auto count = d.indexCount ? static_cast<GLsizei>(d.indexCount) : g.indexCount;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t{d.firstIndex} * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }

    void DrawAll(const DrawList& list) {
        UploadInstances(list);
        instanceOffset = 0;
        DrawRange(list, 0, list.size());
    }
    // Draws begin to end of the list; instanceOffset must be where draw `begin`'s instances lie.
    void DrawRange(const DrawList& list, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (list[i].instanceCount > 1)
                DrawInstanced(list, list[i]);
            else
                Draw(list[i], list.viewProjection(), list.view(), &list);
        }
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
        gl.NewPass();
    }

    struct Viewport {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Viewport&) const = default;
        float aspect() const { return static_cast<float>(w) / static_cast<float>(h); }
    };

    // The part of the screen the camera's rect covers, cut to the screen; false if none.
    bool ViewportOf(const Camera& cam, Viewport& v) const {
        const float x0 = std::clamp(cam.rect.x, 0.0f, 1.0f);
        const float y0 = std::clamp(cam.rect.y, 0.0f, 1.0f);
        const float x1 = std::clamp(cam.rect.x + cam.rect.z, 0.0f, 1.0f);
        const float y1 = std::clamp(cam.rect.y + cam.rect.w, 0.0f, 1.0f);
        v.x = static_cast<int>(x0 * static_cast<float>(viewWidth) + 0.5f);
        v.y = static_cast<int>(y0 * static_cast<float>(viewHeight) + 0.5f);
        v.w = static_cast<int>(x1 * static_cast<float>(viewWidth) + 0.5f) - v.x;
        v.h = static_cast<int>(y1 * static_cast<float>(viewHeight) + 0.5f) - v.y;
        return v.w > 0 && v.h > 0;
    }

    static bool ClearsDepth(const Camera& cam) {
        return cam.clearFlags == Camera::Skybox || cam.clearFlags == Camera::SolidColor ||
               cam.clearFlags == Camera::Depth;
    }

    void ClearCamera(const Camera& cam, const Viewport& v) {
        glViewport(v.x, v.y, v.w, v.h);
        glScissor(v.x, v.y, v.w, v.h);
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
            gl.SetDepthWrite(true);
            glClear(clear);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void RenderCamera(const Camera& cam, const RenderSettings& settings) {
        Viewport v;
        if (!ViewportOf(cam, v)) return;
        ++stats.cameras;
        ClearCamera(cam, v);
        SetPassFromSettings(settings);
        cameraDraws.Collect(cam, v.aspect(), textures);
        stats.culled += cameraDraws.culled();
        stats.occluded += cameraDraws.occluded();
        gl.SetDepthTest(true);
        DrawAll(cameraDraws);
    }

    // Points the cameras at the surface they draw on at the quality level's scale: the window
    // itself at full size, else the offscreen view, made again when its size changes and cleared
    // as the window is.
    // The size this frame's 3D view is drawn at: the level's scale of the window, or the window
    // itself where that is the window's size or has failed before.
    glm::ivec2 ViewSize() const {
        const float scale = RenderQuality::values().renderScale;
        const glm::ivec2 v(RenderQuality::ScaledSize(width, scale),
                           RenderQuality::ScaledSize(height, scale));
        if (v == glm::ivec2(failedViewWidth, failedViewHeight)) return {width, height};
        return v;
    }
    // Whether the view is drawn smaller and scaled up.
    bool ScalesView() const { return ViewSize() != glm::ivec2(width, height); }

    void BeginView(const RenderSettings& settings) {
        const glm::ivec2 view = ViewSize();
        viewWidth = view.x;
        viewHeight = view.y;
        if (!ScalesView()) {
            if (offscreen.created()) offscreen.Release();
            return;
        }
        if (offscreen.width() != viewWidth || offscreen.height() != viewHeight) {
            if (!offscreen.Create(viewWidth, viewHeight, api == Api::GLES3)) {
                failedViewWidth = viewWidth;
                failedViewHeight = viewHeight;
                viewWidth = width;
                viewHeight = height;
                glClear(GL_COLOR_BUFFER_BIT);  // the window, left uncleared for the view
                return;
            }
        }
        offscreen.Bind();
        glViewport(0, 0, viewWidth, viewHeight);
        gl.SetDepthWrite(true);
        const glm::vec4& c = settings.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Scales the offscreen view up onto the window, where everything after the cameras draws.
    void EndView() {
        if (!offscreen.created()) return;
        offscreen.DrawTo(windowFramebuffer, width, height);
        gl.Invalidate();
    }

    // Whether `over`, drawn next after `under`, hides under's picture wherever it draws
    // anything opaque: it fills the same pixels, keeps under's colours and clears the depth
    // under drew, so its opaque draws win every pixel they touch. Then over's opaque draws may
    // go first and under's picture fill only what they leave (a backdrop behind a course).
    bool DrawsOver(const Camera& under, const Camera& over) const {
        Viewport a, b;
        return over.clearFlags == Camera::Depth && ClearsDepth(under) && ViewportOf(under, a) &&
               ViewportOf(over, b) && a == b;
    }

    // The draws of `over` that may go before under's picture: its leading ones that neither
    // blend nor sit in a blended queue.
    size_t OpaqueLead(const DrawList& list) {
        size_t i = 0;
        while (i < list.size() && list[i].material->renderQueue < DrawList::kFirstBlendedQueue &&
               !programs.For(list[i].shader, false).blended)
            ++i;
        return i;
    }

    void SetDepthRange(float nearValue, float farValue) {
        if (api == Api::GLES3)
            glDepthRangef(nearValue, farValue);
        else
            glDepthRange(nearValue, farValue);
    }

    // The picture of two cameras where `over` draws over `under` (DrawsOver): over's opaque
    // draws first, then under's whole list behind them, then over's blended draws. Each camera
    // keeps its own depth test: over's depths go to the nearer half of the depth range and
    // under's to the farther, so none of under's fragments passes where over drew, and under's
    // own draws still hide one another as they did. Every pixel ends as it would drawn one
    // camera after the other; where over covers the screen, under's draws are rejected by
    // the depth test before they are shaded.
    void RenderUnder(const Camera& under, const Camera& over, const RenderSettings& settings) {
        Viewport v;
        ViewportOf(under, v);
        stats.cameras += 2;
        ClearCamera(under, v);
        SetPassFromSettings(settings);
        cameraDraws.Collect(over, v.aspect(), textures);
        underDraws.Collect(under, v.aspect(), textures);
        stats.culled += cameraDraws.culled() + underDraws.culled();
        stats.occluded += cameraDraws.occluded() + underDraws.occluded();
        instanceValues.clear();
        AppendInstances(cameraDraws);
        const size_t underInstances = instanceValues.size();
        AppendInstances(underDraws);
        UploadInstanceValues();
        gl.SetDepthTest(true);
        const size_t lead = OpaqueLead(cameraDraws);
        SetDepthRange(0.0f, kOverDepthEnd);
        instanceOffset = 0;
        DrawRange(cameraDraws, 0, lead);
        SetDepthRange(kOverDepthEnd, 1.0f);
        instanceOffset = underInstances;
        DrawRange(underDraws, 0, underDraws.size());
        SetDepthRange(0.0f, kOverDepthEnd);
        instanceOffset = InstanceFloatsBefore(cameraDraws, lead);
        DrawRange(cameraDraws, lead, cameraDraws.size());
        SetDepthRange(0.0f, 1.0f);
    }

    void RenderCameras(const RenderSettings& settings) {
        for (size_t i = 0; i < cameras.size(); ++i) {
            if (i + 1 < cameras.size() && DrawsOver(*cameras[i], *cameras[i + 1])) {
                RenderUnder(*cameras[i], *cameras[i + 1], settings);
                ++i;
                continue;
            }
            RenderCamera(*cameras[i], settings);
        }
    }

    void RenderScreenMeshes() {
        screenDraws.CollectScreen(textures);
        if (screenDraws.empty()) return;
        glViewport(0, 0, width, height);
        pass = PassValues{};
        gl.NewPass();
        gl.SetDepthTest(false);
        DrawAll(screenDraws);
    }

    void CountErrors() {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            ++stats.glErrors;
            // Keyed by the code on the stack, so an error repeated every frame costs a look-up.
            char key[32];
            const auto end = fmt::format_to_n(key, sizeof key, "GL error 0x{:x}", e);
            Report::ErrorOnce(std::string_view(key, std::min(end.size, sizeof key)),
                              "GL error 0x{:x} during a frame", e);
            if (stats.glErrors > 64) break;
        }
    }

    void RenderFrame() {
        stats = FrameStats{};
        if (!context) {
            last = stats;
            return;
        }
        if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
        meshes.FreeReleased();
        gl.Invalidate();
        const RenderSettings& settings = RenderSettings::current();

        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        gl.SetDepthWrite(true);
        const glm::vec4& c = settings.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        // A scaled view is drawn over every pixel of the window, so the window's colour needs
        // no clear then (BeginView clears it where the view cannot be made after all).
        glClear(ScalesView() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (countOverdraw) {
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 0, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        }

        DrawList::Prepare(textures);
        cameras.clear();
        for (Camera* cam : Camera::allEnabled())
            cameras.push_back(cam);
        std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
            if (a->depth != b->depth) return a->depth < b->depth;
            return a->enableSequence() < b->enableSequence();
        });
        BeginView(settings);
        RenderCameras(settings);
        EndView();

        if (overlay) {
            glViewport(0, 0, width, height);
            overlay();
            gl.Invalidate();
        }
        RenderScreenMeshes();
        if (debugOverlay) {
            glViewport(0, 0, width, height);
            debugOverlay();
            gl.Invalidate();
        }
        if (countOverdraw) glDisable(GL_STENCIL_TEST);
        CountErrors();
        last = stats;
    }
};

void GraphicsDevice::PrepareWindow(Api api) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the overdraw count; free beside 24 of depth
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SetContextAttributes(api == Api::Auto ? Api::GLES3 : api);
}

bool GraphicsDevice::KeepDriverLoaded() {
    // Both are counted by SDL and never given back: the video subsystem and the GL library stay
    // until the process ends.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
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
    impl->meshes.SetDropsCpuCopies(options.oneMeshCopy);
    impl->context = MakeContext(window, tries, impl->api, error);
    if (!impl->context) return nullptr;
    if (!impl->CreateGl(error)) {
        impl->DestroyGl(false);
        return nullptr;
    }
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

GraphicsDevice::GraphicsDevice(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
    mImpl->self = this;
}

GraphicsDevice::~GraphicsDevice() {
    SDL_Window* window = mImpl->window;
    const bool owns = mImpl->ownsWindow;
    // While the device is whole, so the owners told can still ask it about itself.
    mImpl->DestroyGl(false);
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
    Impl& d = *mImpl;
    if (!d.context) return;
    SDL_GL_SwapWindow(d.window);
    GLsync ended = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (d.previousFrame) {
        constexpr GLuint64 kOneSecond = 1000000000ull;
        glClientWaitSync(d.previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
        glDeleteSync(d.previousFrame);
    }
    d.previousFrame = ended;
}

void GraphicsDevice::Finish() {
    if (mImpl->context) glFinish();
}

void GraphicsDevice::SetVSync(bool on) {
    mImpl->vsync = on ? 1 : 0;
    if (mImpl->context) SDL_GL_SetSwapInterval(mImpl->vsync);
}

void GraphicsDevice::ReleaseContext(bool contextLost) {
    if (!mImpl->context) return;
    Log::Info("graphics: the context is {}; every GPU resource is let go",
              contextLost ? "lost" : "released");
    mImpl->DestroyGl(contextLost);
}

bool GraphicsDevice::RestoreContext(std::string& error) {
    Impl& d = *mImpl;
    if (d.context) return true;
    // A platform that lost the context may have made the next one itself (SDL on Android).
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (current && SDL_GL_GetCurrentWindow() == d.window && CurrentContextFits(d.api)) {
        d.context = current;
    } else {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        d.context = MakeContext(d.window, {d.api}, d.api, error);
        if (!d.context) return false;
    }
    if (!d.CreateGl(error)) {
        d.DestroyGl(false);
        return false;
    }
    const std::vector<GpuResourceOwner*> told = d.owners;
    for (GpuResourceOwner* o : told)
        o->CreateGpuResources(*this);
    error.clear();
    Log::Info("graphics: a new {} context ({}x{}); GPU resources are made again", ApiName(d.api),
              d.width, d.height);
    return true;
}

bool GraphicsDevice::hasContext() const {
    return mImpl->context != nullptr;
}

void GraphicsDevice::AddResourceOwner(GpuResourceOwner& owner) {
    auto& owners = mImpl->owners;
    if (std::find(owners.begin(), owners.end(), &owner) == owners.end()) owners.push_back(&owner);
}

void GraphicsDevice::RemoveResourceOwner(GpuResourceOwner& owner) {
    auto& owners = mImpl->owners;
    owners.erase(std::remove(owners.begin(), owners.end(), &owner), owners.end());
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

int GraphicsDevice::viewWidth() const {
    return mImpl->viewWidth;
}

int GraphicsDevice::viewHeight() const {
    return mImpl->viewHeight;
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
    if (width <= 0 || height <= 0 || !mImpl->context) return false;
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

void GraphicsDevice::SetCountOverdraw(bool on) {
    mImpl->countOverdraw = on;
}

bool GraphicsDevice::ReadOverdraw(double& meanWritesPerPixel) {
    meanWritesPerPixel = 0.0;
    const int width = mImpl->width, height = mImpl->height;
    if (mImpl->api != Api::GL33Core || width <= 0 || height <= 0 || !mImpl->context) return false;
    if (SDL_GL_GetCurrentContext() != mImpl->context)
        SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    if (bits <= 0) return false;
    std::vector<uint8_t> counts(static_cast<size_t>(width) * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, counts.data());
    if (glGetError() != GL_NO_ERROR) return false;
    uint64_t sum = 0;
    for (uint8_t c : counts)
        sum += c;
    meanWritesPerPixel = static_cast<double>(sum) / static_cast<double>(counts.size());
    return true;
}

bool GraphicsDevice::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                              int height, std::string& error) {
    return Png::Write(path, rgba, width, height, error);
}

bool GraphicsDevice::ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                             int& height, std::string& error) {
    return Png::Read(path, rgba, width, height, error);
}

}  // namespace engine
