#pragma once
// For tests that draw: the GL driver keeps allocations until the process ends, which are not ours
// to report. Under the sanitizers its libraries are kept mapped to the end (SDL would unload them
// with the video), so the leak report can name them and the suppressions here apply.
#include <memory>
#include <string>

#include "engine/render/GraphicsDevice.h"

namespace edo::test {
void KeepGlDriverLoaded();

// A hidden window's device on the offscreen driver, held to GL ES 3.0 so that newer features
// fail here as they would on a 3.0 phone; null (with the reason) where there is no GL.
std::unique_ptr<engine::GraphicsDevice> CreateTestDevice(int width, int height,
                                                         engine::GraphicsDevice::Api api,
                                                         std::string& error);
std::unique_ptr<engine::GraphicsDevice> CreateTestDevice(
    int width, int height, const engine::GraphicsDevice::Options& options, std::string& error);
}  // namespace edo::test
