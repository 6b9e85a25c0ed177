#pragma once
// SDL's game controllers as they are plugged in and out. SDL sends a controller's buttons and
// axes only once it is open, so each one is opened as it comes; all of them then read as the
// engine's one gamepad. Closing them all is left to SDL's own shutdown.
#include <cstdint>

namespace engine {

class SdlControllers {
public:
    // A controller that cannot be opened plays no part; the reason is reported once, since an
    // unreadable pad tends to come back each time it is plugged in.
    static void Open(int32_t deviceIndex);
    static void Close(int32_t instanceId);
};

}  // namespace engine
