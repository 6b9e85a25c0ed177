#pragma once
// Something outside the device that keeps GL objects in the device's context (the interface's
// buffers and atlas pages, offscreen render targets, the debug overlay). A phone takes the
// context away when the app goes to the background; the device tells each owner before the
// context goes and again once a new one is current, so the owner can make its objects again
// from what it keeps on the CPU side (or from the content files) without a scene reload.
namespace engine {

class GraphicsDevice;

class GpuResourceOwner {
public:
    virtual ~GpuResourceOwner() = default;
    // The context is going. With `contextLost` false it is still current and the objects are
    // deleted; with true the platform has already lost it, so the names are only forgotten.
    virtual void ReleaseGpuResources(GraphicsDevice& device, bool contextLost) = 0;
    // A new context is current: make the objects again, now or at their next use.
    virtual void CreateGpuResources(GraphicsDevice& device) = 0;
};

}  // namespace engine
