#pragma once
// The immediate-mode debug overlay: windows, labels, buttons and toggles that components draw
// from OnGUI, plus the frame-time panel. Coordinates are drawable pixels from the top left.
// Outside a debug build, before Init, or in a headless run every call does nothing and returns
// false, so game code calls it unguarded.
//
// The program's part, in this order:
//   DebugGui::Init(window, device)   once, after the device is made
//   DebugGui::ProcessEvent(e)        for each SDL event; true means the overlay takes it
//   DebugGui::BeginFrame()           in the input hook, after the events (before OnGUI)
//   DebugGui::Render()               from the device's debug overlay callback
//   DebugGui::Shutdown()             before the device goes
// F3 shows and hides the frame-time panel (hidden at start).
#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace engine {

class GraphicsDevice;

// How the overlay's placed widgets write their text: a font size in pixels (0 keeps the
// overlay's own) and a colour (alpha 0 keeps the overlay's own).
struct DebugTextStyle {
    float fontSize = 0.0f;
    glm::vec4 color{0.0f};
};

class DebugGui {
public:
    // False (and a no-op) outside a debug build or when the GL side cannot be set up.
    static bool Init(SDL_Window* window, GraphicsDevice& device);
    static void Shutdown();
    static bool initialized();

    // Mouse, touch, wheel and keys for the overlay. Returns whether the overlay wants the event
    // (the pointer is over one of its windows, or it has the keyboard), so the game skips it.
    static bool ProcessEvent(const SDL_Event& event);
    static void BeginFrame();
    static void Render();

    // Whether a debug overlay frame is under way, so that the calls below draw.
    static bool active();

    // A window at (x, y) of w × h pixels. Returns whether its contents show; call EndWindow
    // after every BeginWindow, whatever it returned.
    static bool BeginWindow(const char* title, float x, float y, float w, float h);
    static void EndWindow();
    // True in the frame the button is clicked (pressed and released over it).
    static bool Button(const char* label);
    static void Label(const char* text);
    // A check box bound to `value`; true in the frame it was flipped.
    static bool Toggle(const char* label, bool& value);

    using TextStyle = DebugTextStyle;
    // A button filling the rectangle (x, y, w, h), outside any window; true in the frame it is
    // clicked. Each label must be unique among the placed widgets of a frame.
    static bool ButtonAt(const char* label, float x, float y, float w, float h,
                         const TextStyle& style = {});
    // Text in the rectangle (x, y, w, h), outside any window.
    static void LabelAt(const char* text, float x, float y, float w, float h,
                        const TextStyle& style = {});

    static void SetFrameTimePanelVisible(bool on);
    static bool frameTimePanelVisible();
};

}  // namespace engine
