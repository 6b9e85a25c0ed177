#include "engine/debuggui/DebugGui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debuggui/FrameTimePanel.h"
#include "engine/platform/Platform.h"
#include "engine/render/GpuResourceOwner.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GraphicsDevice* device = nullptr;
    ImGuiContext* imgui = nullptr;
    bool inFrame = false;
    int openWindows = 0;
    bool panelVisible = false;
    FrameTimePanel panel;

    // The pointer as the events left it, in drawable pixels. A press is latched until the next
    // frame has seen it, so a click whose press and release come between two frames still counts.
    float pointerX = -1.0f, pointerY = -1.0f;
    bool pointerDown = false, pressLatched = false;
    bool pointerKnown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false, fingerLifted = false;
    float wheel = 0.0f;
};
State gState;

// ImGui's GL objects go with the device's context; its backend makes them again at its next
// frame when it finds them gone.
class DebugGuiGpuOwner final : public GpuResourceOwner {
public:
    // The backend cannot be told to forget its names without deleting them: with a lost
    // context the deletes name nothing in whatever context is current (the device clears the
    // errors they raise).
    void ReleaseGpuResources(GraphicsDevice&, bool) override {
        if (!gState.imgui) return;
        ImGui_ImplOpenGL3_DestroyDeviceObjects();
        gState.context = nullptr;
    }
    // At once, not at the backend's next frame: a frame begun before the loss draws after it.
    void CreateGpuResources(GraphicsDevice&) override {
        if (!gState.imgui) return;
        gState.context = SDL_GL_GetCurrentContext();
        ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
};
DebugGuiGpuOwner gGpuOwner;

// Window coordinates to drawable pixels (they differ on high-density screens).
void WindowToPixels(float& x, float& y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(gState.window, &ww, &wh);
    const int dw = gState.device->width(), dh = gState.device->height();
    if (ww > 0 && wh > 0) {
        x *= static_cast<float>(dw) / static_cast<float>(ww);
        y *= static_cast<float>(dh) / static_cast<float>(wh);
    }
}

void MovePointer(float x, float y) {
    gState.pointerX = x;
    gState.pointerY = y;
    gState.pointerKnown = true;
}

void PressPointer(bool down) {
    gState.pointerDown = down;
    if (down) gState.pressLatched = true;
}

bool PointerEvent(const SDL_Event& e) {
    const float dw = static_cast<float>(gState.device->width());
    const float dh = static_cast<float>(gState.device->height());
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            WindowToPixels(x, y);
            MovePointer(x, y);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            WindowToPixels(x, y);
            MovePointer(x, y);
            if (e.button.button == SDL_BUTTON_LEFT) PressPointer(e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL:
            gState.wheel += static_cast<float>(e.wheel.y);
            return true;
        // The first finger on a touch screen is the pointer; the program turns SDL's own touch to
        // mouse emulation off.
        case SDL_FINGERDOWN:
            if (gState.fingerDown) return true;
            gState.fingerDown = true;
            gState.fingerLifted = false;
            gState.finger = e.tfinger.fingerId;
            MovePointer(e.tfinger.x * dw, e.tfinger.y * dh);
            PressPointer(true);
            return true;
        case SDL_FINGERMOTION:
            if (gState.fingerDown && e.tfinger.fingerId == gState.finger)
                MovePointer(e.tfinger.x * dw, e.tfinger.y * dh);
            return true;
        case SDL_FINGERUP:
            if (gState.fingerDown && e.tfinger.fingerId == gState.finger) {
                gState.fingerDown = false;
                gState.fingerLifted = true;
                MovePointer(e.tfinger.x * dw, e.tfinger.y * dh);
                PressPointer(false);
            }
            return true;
        default:
            return false;
    }
}

// A borderless, transparent window of exactly the rectangle, holding one placed widget; its id
// comes from the widget's text and place, so that equal texts elsewhere stay apart.
bool BeginPlaced(const char* text, float x, float y, float w, float h) {
    char id[192];
    std::snprintf(id, sizeof id, "##placed:%s:%d:%d", text, static_cast<int>(x),
                  static_cast<int>(y));
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav;
    const bool shown = ImGui::Begin(id, nullptr, kFlags);
    ImGui::PopStyleVar(3);
    return shown;
}

// Returns whether a colour was pushed.
bool PushTextStyle(const DebugGui::TextStyle& style) {
    if (style.fontSize > 0.0f) ImGui::SetWindowFontScale(style.fontSize / ImGui::GetFontSize());
    if (style.color.a <= 0.0f) return false;
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImVec4(style.color.r, style.color.g, style.color.b, style.color.a));
    return true;
}

void CloseOpenWindows() {
    for (; gState.openWindows > 0; --gState.openWindows)
        ImGui::End();
}

}  // namespace

bool DebugGui::Init(SDL_Window* window, GraphicsDevice& device) {
    if (gState.imgui) Shutdown();
    if (!Platform::isDebugBuild() || !window) return false;
    gState.window = window;
    gState.device = &device;
    gState.context = SDL_GL_GetCurrentContext();
    IMGUI_CHECKVERSION();
    gState.imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game owns the cursor
    const bool es = device.api() == GraphicsDevice::Api::GLES3;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gState.context) ||
        !ImGui_ImplOpenGL3_Init(es ? "#version 300 es" : "#version 330 core")) {
        Log::Error("debug overlay: the ImGui backends cannot start");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(gState.imgui);
        gState = State{};
        return false;
    }
    device.AddResourceOwner(gGpuOwner);
    return true;
}

void DebugGui::Shutdown() {
    if (!gState.imgui) return;
    if (gState.inFrame) {
        CloseOpenWindows();
        ImGui::EndFrame();
    }
    // The GL objects belong to the device's context, which must still be alive here.
    if (gState.context && SDL_GL_GetCurrentContext() != gState.context)
        SDL_GL_MakeCurrent(gState.window, gState.context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(gState.imgui);
    if (gState.device) gState.device->RemoveResourceOwner(gGpuOwner);
    gState = State{};
}

bool DebugGui::initialized() {
    return gState.imgui != nullptr;
}

bool DebugGui::ProcessEvent(const SDL_Event& e) {
    if (!gState.imgui) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (PointerEvent(e)) return io.WantCaptureMouse;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3) {
        if (!e.key.repeat) gState.panelVisible = !gState.panelVisible;
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return io.WantCaptureKeyboard;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return io.WantTextInput;
        default:
            return false;
    }
}

void DebugGui::BeginFrame() {
    if (!gState.imgui) return;
    if (gState.inFrame) {  // the last frame drew nothing: drop it
        CloseOpenWindows();
        ImGui::EndFrame();
        gState.inFrame = false;
    }
    if (!Platform::isDebugBuild() || !gState.device->hasContext()) return;
    gState.panel.Record(FrameTimes::phaseTimes(), Time::unscaledDeltaTime());

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The backend reads the window's size and SDL's global mouse; the overlay works in drawable
    // pixels with the pointer the events gave, which is also what touch screens and tests have.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(gState.device->width(), 1)),
                            static_cast<float>(std::max(gState.device->height(), 1)));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const float dt = Time::unscaledDeltaTime();
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    io.MousePos =
        gState.pointerKnown ? ImVec2(gState.pointerX, gState.pointerY) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (bool& down : io.MouseDown)
        down = false;
    io.MouseDown[0] = gState.pointerDown || gState.pressLatched;
    gState.pressLatched = false;
    io.MouseWheel = gState.wheel;
    gState.wheel = 0.0f;
    // A lifted finger leaves no pointer behind to hover with, once a frame has seen it go up.
    if (gState.fingerLifted && !io.MouseDown[0]) {
        gState.fingerLifted = false;
        gState.pointerKnown = false;
    }
    ImGui::NewFrame();
    gState.inFrame = true;
}

void DebugGui::Render() {
    if (!gState.inFrame) return;
    CloseOpenWindows();
    if (gState.panelVisible) gState.panel.Draw(ImGui::GetIO().DisplaySize.x);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    gState.inFrame = false;
}

bool DebugGui::active() {
    return gState.inFrame;
}

bool DebugGui::BeginWindow(const char* title, float x, float y, float w, float h) {
    if (!gState.inFrame) return false;
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
    ++gState.openWindows;
    return ImGui::Begin(title, nullptr, ImGuiWindowFlags_NoSavedSettings);
}

void DebugGui::EndWindow() {
    if (!gState.inFrame || gState.openWindows == 0) return;
    --gState.openWindows;
    ImGui::End();
}

bool DebugGui::Button(const char* label) {
    return gState.inFrame && ImGui::Button(label);
}

void DebugGui::Label(const char* text) {
    if (gState.inFrame) ImGui::TextUnformatted(text);
}

bool DebugGui::Toggle(const char* label, bool& value) {
    return gState.inFrame && ImGui::Checkbox(label, &value);
}

bool DebugGui::ButtonAt(const char* label, float x, float y, float w, float h,
                        const TextStyle& style) {
    if (!gState.inFrame) return false;
    bool clicked = false;
    if (BeginPlaced(label, x, y, w, h)) {
        const bool colored = PushTextStyle(style);
        clicked = ImGui::Button(label, ImVec2(w, h));
        if (colored) ImGui::PopStyleColor();
    }
    ImGui::End();
    return clicked;
}

void DebugGui::LabelAt(const char* text, float x, float y, float w, float h,
                       const TextStyle& style) {
    if (!gState.inFrame) return;
    if (BeginPlaced(text, x, y, w, h)) {
        const bool colored = PushTextStyle(style);
        ImGui::TextUnformatted(text);
        if (colored) ImGui::PopStyleColor();
    }
    ImGui::End();
}

void DebugGui::SetFrameTimePanelVisible(bool on) {
    gState.panelVisible = on;
}

bool DebugGui::frameTimePanelVisible() {
    return gState.panelVisible;
}

}  // namespace engine
