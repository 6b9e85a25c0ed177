#pragma once
// One achievement as the scene lists it in SocialManager: the game's own name, its identifiers on
// Android and on other platforms, and a progress value.
#include <string>

#include "engine/platform/Platform.h"

namespace edo {

struct AchievementInfo {
    std::string name;
    std::string id;
    std::string id_Android;
    float num = 0.0f;

    const std::string& Name() const { return name; }
    float Num() const { return num; }
    // The identifier of the platform the game runs on.
    const std::string& ID() const {
        return engine::Platform::kind() == engine::Platform::Kind::Android ? id_Android : id;
    }

    template <typename B>
    static void Reflect(B& b) {
        b.Field("name", &AchievementInfo::name);
        b.Field("id", &AchievementInfo::id);
        b.Field("id_Android", &AchievementInfo::id_Android);
        b.Field("num", &AchievementInfo::num);
    }
};

}  // namespace edo
