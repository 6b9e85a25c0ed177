/*
 * Keeps the summed phase times and real durations of recent frames in a ring buffer and shows them
 * in a small window. Record replaces the oldest entry once the ring is full. Draw only reads that
 * state.
 */
#include "engine/debuggui/FrameTimePanel.h"

#include <imgui.h>

#include <algorithm>

namespace engine {

void FrameTimePanel::Record(const std::array<double, kPhases>& phaseMs, float realDelta) {
    double total = 0.0;
    for (double ms : phaseMs)
        total += ms;
    mPhases = phaseMs;
    const float delta = std::max(realDelta, 0.0f);
    const size_t slot = static_cast<size_t>(mNext);
    // A full ring reuses its oldest slot, so that duration must leave the sum before mDeltas[slot]
    // is overwritten below.
    if (mCount == kHistory) mDeltaSum -= mDeltas[slot];
    mHistory[slot] = static_cast<float>(total);
    mDeltas[slot] = delta;
    mDeltaSum += delta;
    mNext = (mNext + 1) % kHistory;
    mCount = std::min(mCount + 1, kHistory);
}

void FrameTimePanel::Clear() {
    *this = FrameTimePanel{};
}

float FrameTimePanel::fps() const {
    // The running sum drifts by rounding; it never decides anything but a shown number.
    return mDeltaSum > 1e-9 ? static_cast<float>(mCount / mDeltaSum) : 0.0f;
}

float FrameTimePanel::latestMs() const {
    if (mCount == 0) return 0.0f;
    // mNext is the slot written next, so the newest entry is one before it; adding kHistory keeps
    // the index from going negative when mNext is 0.
    return mHistory[static_cast<size_t>((mNext + kHistory - 1) % kHistory)];
}

void FrameTimePanel::Draw(float screenWidth) const {
    constexpr float kWidth = 260.0f;
    ImGui::SetNextWindowPos(ImVec2(std::max(screenWidth - kWidth - 8.0f, 0.0f), 8.0f),
                            ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(kWidth, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("##frame times", nullptr, flags)) {
        ImGui::Text("%.1f fps  %.2f ms", static_cast<double>(fps()),
                    static_cast<double>(latestMs()));
        const float* values = mHistory.data();
        // Starting at 1 ms keeps the plot's range above zero when the history is empty or its
        // times are tiny.
        float top = 1.0f;
        for (int i = 0; i < mCount; ++i)
            top = std::max(top, values[i]);
        ImGui::PlotLines("##history", values, mCount, oldest(), nullptr, 0.0f, top * 1.1f,
                         ImVec2(kWidth - 16.0f, 40.0f));
        for (size_t p = 0; p < kPhases; ++p)
            ImGui::Text("%-12s %7.3f ms", FramePhaseName(static_cast<FramePhase>(p)), mPhases[p]);
    }
    // ImGui needs End after every Begin, even one that returned false.
    ImGui::End();
}

}  // namespace engine
