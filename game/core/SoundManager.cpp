/*
 * Turns registered sound names into playback. Awake settles which instance survives, adds the
 * audio sources to its own game object and fills the registry that PlayBGM and PlaySE search
 * first. Music is tied to a channel, where a new track replaces the old one, while an effect takes
 * whichever voice is idle. The last requested volume is remembered per music channel, so a later
 * change of the master volume can rescale what is already playing.
 */
#include "game/core/SoundManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace edo {

using engine::Log;

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& b) {
    b.Field("rootPath", &SoundManager::rootPath);
    b.Field("names", &SoundManager::names);
    b.Field("fileNames", &SoundManager::fileNames);
    // Its channels must exist before the game hands over the stored volumes.
    b.ExecutionOrder(-900);
}

void SoundManager::Awake() {
    // Instance() caches the first manager found, so a second one destroys its own game object and
    // returns before it adds any sources or entries.
    if (Instance() != this) {
        engine::World::Get().Destroy(gameObject());
        return;
    }
    engine::World::Get().DontDestroyOnLoad(gameObject());
    for (auto& s : mBGMSources) {
        s = gameObject()->AddComponent<engine::AudioSource>();
        s->loop = true;
    }
    for (auto& s : mSESources)
        s = gameObject()->AddComponent<engine::AudioSource>();
    if (names.size() != fileNames.size())
        Log::Error("SoundManager: {} names but {} file names; the extra entries are ignored",
                   names.size(), fileNames.size());
    // Only complete pairs are registered: 5 names and 4 file names give at most 4 entries.
    size_t n = std::min(names.size(), fileNames.size());
    for (size_t i = 0; i < n; ++i) {
        if (mAudioClipInfos.count(names[i])) {
            Log::Error("SoundManager: the sound name {} is listed twice; the first entry holds",
                       names[i]);
            continue;
        }
        mAudioClipInfos.emplace(names[i], AudioClipInfo(rootPath + fileNames[i], names[i]));
    }
}

bool SoundManager::ValidType(BGMType type) {
    if (type == BGMType::Primary || type == BGMType::Secondary) return true;
    Log::Error("SoundManager: no music channel {}", static_cast<int>(type));
    return false;
}

bool SoundManager::PlayBGM(const std::string& bgmName, BGMType type, float volume) {
    auto it = mAudioClipInfos.find(bgmName);
    if (it == mAudioClipInfos.end()) {
        Log::Info("not register bgm:{}", bgmName);
        return false;
    }
    if (!ValidType(type)) return false;
    auto t = static_cast<size_t>(type);
    // A repeated request for the channel's current track changes nothing, not even its volume.
    // StopBGM clears the name, so the same track can be started again after it.
    if (mBGMNames[t] == bgmName) {
        Log::Info("{} is already playing.", bgmName);
        return false;
    }
    engine::AudioSource* src = mBGMSources[t];
    if (!src) return false;
    mBGMNames[t] = bgmName;
    src->Stop();
    src->clip = engine::AudioClips::Load(it->second.resourceName);
    // With a master volume of 0.5 and a request of 0.8 the source plays at 0.4.
    src->SetVolume(mBGMVolume * volume);
    src->Play();
    mBGMRequestVolume[t] = volume;
    return true;
}

void SoundManager::PauseBGM(BGMType type) {
    if (!ValidType(type)) return;
    if (engine::AudioSource* src = mBGMSources[static_cast<size_t>(type)]) src->Pause();
}

void SoundManager::StopBGM(BGMType type) {
    if (!ValidType(type)) return;
    auto t = static_cast<size_t>(type);
    if (engine::AudioSource* src = mBGMSources[t]) {
        src->Stop();
        src->clip.reset();
    }
    mBGMNames[t].clear();
}

bool SoundManager::PlaySE(const std::string& seName, float volume) {
    auto it = mAudioClipInfos.find(seName);
    if (it == mAudioClipInfos.end()) {
        Log::Info("not register se:{}", seName);
        return false;
    }
    for (engine::AudioSource* src : mSESources) {
        // The first idle voice is taken; when none is idle the effect is dropped and the call
        // returns false.
        if (!src || src->isPlaying()) continue;
        src->clip = engine::AudioClips::Load(it->second.resourceName);
        src->SetVolume(mSEVolume * volume);
        src->Play();
        return true;
    }
    return false;
}

void SoundManager::SetBGMVolume(float v) {
    mBGMVolume = v;
    for (size_t i = 0; i < mBGMSources.size(); ++i)
        if (mBGMSources[i]) mBGMSources[i]->SetVolume(mBGMVolume * mBGMRequestVolume[i]);
}

// Takes effect from the next PlaySE; voices already playing keep the volume they started with.
void SoundManager::SetSEVolume(float v) {
    mSEVolume = v;
}

const std::string& SoundManager::BGMName(BGMType type) const {
    // Static because it is returned by reference and must outlive the call.
    static const std::string none;
    return ValidType(type) ? mBGMNames[static_cast<size_t>(type)] : none;
}

engine::AudioSource* SoundManager::BGMSource(BGMType type) const {
    return ValidType(type) ? mBGMSources[static_cast<size_t>(type)] : nullptr;
}

engine::AudioSource* SoundManager::SESource(int i) const {
    return i >= 0 && i < MaxSENum ? mSESources[static_cast<size_t>(i)] : nullptr;
}

}  // namespace edo
