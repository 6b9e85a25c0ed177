#pragma once
// Draws the world into an SDL window with GL ES 3.0 where the platform has it, else GL 3.3 core
// with the same shaders. Each frame: the screen is cleared to the scene's clear colour, every
// enabled camera draws its layers in order of depth, the overlay callback runs (the interface),
// the full-screen "screen" meshes cover everything (fades), and the debug overlay callback runs.
// Without a device nothing is drawn and the render components stay plain data.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class GpuResourceOwner;

class GraphicsDevice {
public:
    enum class Api { Auto, GLES3, GL33Core };
    struct Options {
        Api api = Api::Auto;  // Auto: GL ES 3.0, then GL 3.3 core
        // Merged meshes (static batches, prop sets) keep no CPU copy once uploaded, so the only
        // copy is the driver's; a lost context has them merged again. For a device that is the
        // only one drawing the world (the program's); a second device could not upload them.
        bool oneMeshCopy = false;
    };
    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;    // renderers and batches outside a camera's view volume
        int occluded = 0;  // of those, the ones wholly behind occluding faces
        int glErrors = 0;  // GL errors seen at the end of the frame
    };

    // Sets SDL's GL attributes (API, depth buffer, double buffering) for the window about to be
    // made; the window needs SDL_WINDOW_OPENGL. Some drivers fix the depth buffer with the window.
    static void PrepareWindow(Api api = Api::Auto);

    // Loads the GL driver for the rest of the process, so that destroying the last window does
    // not unload it. For processes that make and destroy many devices (the tests), which
    // otherwise load and unload the driver with every one. False when there is no GL driver.
    static bool KeepDriverLoaded();

    // A device on the window, or null with the reason.
    static std::unique_ptr<GraphicsDevice> Create(SDL_Window* window, std::string& error);
    static std::unique_ptr<GraphicsDevice> Create(SDL_Window* window, const Options& options,
                                                  std::string& error);
    // A device on a hidden window of its own of that size (screenshots, tests, benchmarks);
    // starts SDL's video for as long as it lives.
    static std::unique_ptr<GraphicsDevice> CreateHidden(int width, int height,
                                                        const Options& options, std::string& error);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    void RenderFrame();
    // Shows the frame (swaps buffers). Read pixels before this.
    void Present();
    // Waits until the GPU has finished the frame (benchmarks).
    void Finish();
    void SetVSync(bool on);

    // Runs after the cameras, under the full-screen meshes; GL state is restored afterwards.
    void SetOverlayCallback(std::function<void()> callback);
    // Runs last of all (debug panels).
    void SetDebugOverlayCallback(std::function<void()> callback);

    // The GL context going away and coming back, as on a phone sent to the background: every
    // GPU object (programs, mesh buffers and vertex arrays, textures, the owners' objects) is
    // let go, and made again from what the CPU side keeps (meshes, material texture names read
    // again from their content files, merges made again) without reloading the scene.
    //
    // Lets go of every GPU object and of the context. With `contextLost` the platform has
    // already lost the context, so nothing is deleted, only forgotten. Until RestoreContext the
    // device draws nothing and reads no pixels.
    void ReleaseContext(bool contextLost = false);
    // A new context on the same window (or the one the platform has made current on it in the
    // lost one's place), with the device's programs built again; meshes and textures are
    // uploaded again at their next draw. The device takes a new serial(), so everything that
    // remembers the old one starts afresh. False with the reason, and still without a context.
    bool RestoreContext(std::string& error);
    bool hasContext() const;
    // Owners of GL objects outside the device, told of a release and a restore in the order
    // they were added (and of the device's end, as a release); an owner that dies before the
    // device removes itself. Adding one twice adds it once.
    void AddResourceOwner(GpuResourceOwner& owner);
    void RemoveResourceOwner(GpuResourceOwner& owner);

    // The drawable size in pixels, which on high-DPI screens exceeds the window's size.
    void Resize(int width, int height);
    int width() const;
    int height() const;
    // The size the 3D cameras drew at in the last frame: the drawable size scaled by the render
    // quality level, then scaled up to the window under the interface.
    int viewWidth() const;
    int viewHeight() const;

    // The frame drawn by the last RenderFrame, rows from the top, 4 bytes a pixel, opaque.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // The same as Png::Write and Png::Read.
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                         int height, std::string& error);
    static bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                        int& height, std::string& error);

    Api api() const;  // GLES3 or GL33Core
    // Unique per device made in this process, so GL objects kept elsewhere know whose they are.
    uint32_t serial() const;
    const char* version() const;  // the driver's version string
    const FrameStats& lastFrameStats() const;

    // A measuring mode: every fragment that passes the depth test (blended ones too) adds one to
    // its pixel's stencil count, so a frame shows how often each pixel was written. The drawing
    // itself is unchanged.
    void SetCountOverdraw(bool on);
    // The mean count per pixel of the last frame drawn while counting; false where the stencil
    // cannot be read back (GL ES) or the window has no stencil buffer.
    bool ReadOverdraw(double& meanWritesPerPixel);

private:
    struct Impl;
    explicit GraphicsDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine
