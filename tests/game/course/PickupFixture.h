#pragma once
// The ninja fixture with what the course's touch volumes need: a body volume tagged "Player"
// under a Rigidbody, so contacts go through the physics step, a sound player that knows the
// effects the pickups and enemies play, and a count of the effects played.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {

class PlayfieldTest : public NinjaTest {
protected:
    void SetUp() override {
        NinjaTest::SetUp();
        // The stage fixture's sound player knows only the music; this one knows the effects.
        engine::World::Get().Destroy(sound->gameObject());
        Frames(1, kDt);
        sound = MakeInactive<SoundManager>("SoundManager", [](SoundManager* s) {
            for (const char* n : {"GetItem", "Coin", "Slash", "Damage", "FlipPot", "FlipOke"}) {
                s->names.emplace_back(n);
                s->fileNames.emplace_back(n);
            }
        });
        Frames(1, kDt);
    }

    // The ninja with its body volume, as the stage's ninja carries it; `frontMove`, when given,
    // replaces its running speed before its first frame.
    NinjaPlayer* MakeBodyNinja(glm::vec3 position = {-2.0f, 0.0f, 0.0f}, float frontMove = -1.0f) {
        MakeNinja(position, Clips::Test, false);
        if (frontMove >= 0.0f) ninja->FRONT_MOVE = frontMove;
        engine::GameObject* go = ninja->gameObject();
        go->SetTag("Player");
        go->AddComponent<engine::Rigidbody>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = glm::vec3(0.0f, 0.9f, 0.0f);
        box->size = glm::vec3(0.8f, 1.8f, 0.8f);
        Frames(1, kDt);
        return ninja;
    }

    // Effects of that name still sounding on the effect voices.
    int Sounding(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < SoundManager::MaxSENum; ++i) {
            const engine::AudioSource* src = sound->SESource(i);
            if (src && src->isPlaying() && src->clip &&
                src->clip->name.find(name) != std::string::npos)
                ++n;
        }
        return n;
    }
};

}  // namespace edo::test
