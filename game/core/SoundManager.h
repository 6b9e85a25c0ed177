/*
 * Keeps a source, a name and a requested volume for each music channel, a fixed pool of effect
 * sources, and a clip table keyed by name. Callers reach it through Instance() and must allow for
 * null, as Coin does before playing its effect. The play overloads without a volume forward 1.0 to
 * the full ones.
 */
#pragma once
// Plays music and sound effects by name: two looping music channels and eight effect voices.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "game/core/Singleton.h"

namespace edo {

class SoundManager : public Singleton<SoundManager> {
public:
    // Values index the per-channel arrays, and Num only sizes them. Num is set by hand, so adding
    // a channel means raising it too.
    enum class BGMType { Primary = 0, Secondary = 1, Num = 2 };
    static constexpr int MaxSENum = 8;

    // Has no default constructor, so the clip map's operator[] will not compile with it; use find
    // or emplace.
    struct AudioClipInfo {
        std::string resourceName;
        std::string name;
        AudioClipInfo(std::string resource, std::string n)
            : resourceName(std::move(resource)), name(std::move(n)) {}
    };

    std::string rootPath = "Sound/";
    std::vector<std::string> names;
    std::vector<std::string> fileNames;

    bool PlayBGM(const std::string& bgmName, BGMType type) { return PlayBGM(bgmName, type, 1.0f); }
    bool PlayBGM(const std::string& bgmName, BGMType type, float volume);
    void PauseBGM(BGMType type);
    void StopBGM(BGMType type);
    bool PlaySE(const std::string& seName) { return PlaySE(seName, 1.0f); }
    bool PlaySE(const std::string& seName, float volume);

    float BGMVolume() const { return mBGMVolume; }
    void SetBGMVolume(float v);
    float SEVolume() const { return mSEVolume; }
    void SetSEVolume(float v);

    // For the interface and tests: what each channel holds.
    const std::string& BGMName(BGMType type) const;
    engine::AudioSource* BGMSource(BGMType type) const;
    engine::AudioSource* SESource(int i) const;
    // Matches the exact key, case included: "coin" does not find "Coin". Asking never adds an
    // entry.
    bool IsRegistered(const std::string& name) const { return mAudioClipInfos.count(name) > 0; }

    void Awake() override;

    static void Reflect(engine::TypeBuilder<SoundManager>& b);

private:
    static bool ValidType(BGMType type);

    // Every slot starts null.
    std::array<engine::AudioSource*, static_cast<size_t>(BGMType::Num)> mBGMSources{};
    std::array<engine::AudioSource*, MaxSENum> mSESources{};
    std::map<std::string, AudioClipInfo> mAudioClipInfos;
    float mBGMVolume = 0.0f;
    float mSEVolume = 0.0f;
    std::array<std::string, static_cast<size_t>(BGMType::Num)> mBGMNames;
    std::array<float, static_cast<size_t>(BGMType::Num)> mBGMRequestVolume{};
};

}  // namespace edo
