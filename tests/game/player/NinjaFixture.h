#pragma once
// A tiny stage with the ninja: the stage fixture's game, sound, fade and flow, a "Ninja" object
// with NinjaPlayer, an optional character model with either a small animation controller or the
// game's own clips (their events relayed to the ninja, as on the real model), the glider object
// the ninja needs to move, blink renderers, and flicks fed through the primary pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Frame.h"
#include "game/player/NinjaMotionController.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFixture.h"

namespace edo::test {

class NinjaTest : public StageTest {
protected:
    static constexpr int kWallDamage = 50;
    static constexpr int kHighWallDamage = 80;
    static constexpr float kHighWallY = 4.0f;
    static constexpr float kRespawnZ = 10.0f;

    void SetUp() override {
        StageTest::SetUp();
        MakeStage();
        Frames(1, kDt);
        // Whole seconds of game time per second of frames keep the timings readable.
        engine::Time::SetTimeScale(1.0f);
        engine::Input::Reset();
        engine::Frame::SetInputHook([this] {
            mInput.BeginNext(engine::Time::frameCount());
            for (const engine::InputEvent& e : mPending)
                mInput.Add(e);
            mInput.mousePosition = mPointer;
            mPending.clear();
            engine::Input::Apply(mInput);
        });
    }
    void TearDown() override {
        engine::Frame::SetInputHook(nullptr);
        engine::Input::Reset();
        StageTest::TearDown();
    }

    // The character model: none, the small controller below, or the game's own clips
    // (content/anim/Ninja.json) sending their events through the motion relay to the ninja,
    // with the two water shoes on the model.
    enum class Clips { None, Test, Content };

    // The ninja at `position`, started by one frame unless `start` is false.
    NinjaPlayer* MakeNinja(glm::vec3 position = {-2.0f, 0.0f, 0.0f}, Clips clips = Clips::Test,
                           bool start = true) {
        engine::GameObject* go = world().CreateGameObject("Ninja");
        go->SetActive(false);
        go->transform().SetLocalPosition(position);
        const bool content = clips == Clips::Content;
        engine::GameObject* model = nullptr;
        if (clips != Clips::None) {
            model = world().CreateGameObject("ninjya");
            model->transform().SetParent(&go->transform(), false);
            model->AddComponent<engine::Animator>()->SetController(
                content ? engine::AnimatorControllerCache::Load("Ninja") : Controller());
        }
        body = world().CreateGameObject("body")->AddComponent<engine::MeshRenderer>();
        body->gameObject()->transform().SetParent(&go->transform(), false);
        // The glider lives outside the ninja's hierarchy so that the character's controller is
        // the first one below the ninja.
        engine::GameObject* cloth = world().CreateGameObject("Hurosiki");
        engine::GameObject* clothModel = world().CreateGameObject("cloth");
        clothModel->transform().SetParent(&cloth->transform(), false);
        clothModel->AddComponent<engine::Animator>()->SetController(
            content ? engine::AnimatorControllerCache::Load("Hurosiki") : Controller());
        ninja = go->AddComponent<NinjaPlayer>();
        if (content) {
            model->AddComponent<NinjaMotionController>()->ninjaObj = ninja;
            engine::GameObject* left = world().CreateGameObject("mizugumoL");
            engine::GameObject* right = world().CreateGameObject("mizugumoR");
            left->transform().SetParent(&model->transform(), false);
            right->transform().SetParent(&model->transform(), false);
            ninja->mizugumoLObj = left;
            ninja->mizugumoRObj = right;
        }
        ninja->WALL_DAMAGE = kWallDamage;
        ninja->HIGH_WALL_DAMAGE = kHighWallDamage;
        ninja->HIGH_WALL_DAMAGE_POS_Y_THRESHOLD = kHighWallY;
        ninja->RESPAWN_POSITION_Z = kRespawnZ;
        go->SetActive(true);
        if (start) Frames(1, kDt);
        return ninja;
    }

    // A tagged volume to hand to the trigger entry points, far from everything.
    engine::Collider& Volume(const std::string& tag, const std::string& name = "Volume") {
        engine::GameObject* go = world().CreateGameObject(name);
        go->SetTag(tag);
        go->transform().SetPosition(glm::vec3(0.0f, -1000.0f, 0.0f));
        return *go->AddComponent<engine::BoxCollider>();
    }
    void Enter(const std::string& tag) { ninja->OnTriggerEnter(Volume(tag)); }
    // Enters a volume of each tag in a space-separated list.
    void EnterAll(const std::string& tags) {
        size_t from = 0;
        while (from < tags.size()) {
            const size_t to = std::min(tags.find(' ', from), tags.size());
            if (to > from) Enter(tags.substr(from, to - from));
            from = to + 1;
        }
    }
    void Exit(const std::string& tag) { ninja->OnTriggerExit(Volume(tag)); }

    // A press in the next frame and its release in the frame after.
    void Flick(glm::vec2 delta, float dt = kDt) {
        const glm::vec2 start(400.0f, 300.0f);
        Press(start);
        Frames(1, dt);
        Release(start + delta);
        Frames(1, dt);
    }
    void Press(glm::vec2 at) {
        mPointer = at;
        mPending.push_back({engine::InputEventKind::ButtonDown, 0, at});
    }
    void Release(glm::vec2 at) {
        mPointer = at;
        mPending.push_back({engine::InputEventKind::ButtonUp, 0, at});
    }

    glm::vec3 Pos() const { return ninja->transform().localPosition(); }
    void Place(glm::vec3 p) { ninja->transform().SetLocalPosition(p); }
    // Frames of `dt` covering `seconds`.
    void Run(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    // One controller for the character and the glider: every parameter and the states played.
    static std::shared_ptr<const engine::AnimatorController> Controller() {
        static const std::shared_ptr<const engine::AnimatorController> c = [] {
            const char* text = R"({
  "parameters": {"JumpFlag": false, "FlyFlag": false, "HookFlag": false, "WaterFlag": false,
    "SlashRightFlag": false, "SlashLeftFlag": false, "SlashFrontFlag": false,
    "WaterDeadFlag": false, "FallDeadFlag": false, "FallDeadGroundFlag": false,
    "WallDeadFlag": false, "DamageFlag": false, "LeftJumpFlag": false, "RightJumpFlag": false,
    "LeftMoveFlag": false, "RightMoveFlag": false, "FakeLeftFlag": false, "FakeRightFlag": false},
  "clips": {"still": {"length": 5.0, "loop": true, "tracks": {}}},
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": "still"}, "Jump.jump_00": {"clip": "still"},
    "Jump.jump_01": {"clip": "still"}, "LeftJump.jump_left_00": {"clip": "still"},
    "RightJump.jump_right_00": {"clip": "still"}, "Slash.slash_left": {"clip": "still"},
    "Slash.slash_front": {"clip": "still"}, "Slash.slash_right": {"clip": "still"},
    "Slash.Take 001": {"clip": "still"}, "yokoidou_left": {"clip": "still"},
    "yokoidou_right": {"clip": "still"}, "FakeLeft.yokoidou_left": {"clip": "still"},
    "FakeRight.yokoidou_right": {"clip": "still"}, "damage": {"clip": "still"},
    "death": {"clip": "still"}, "bump": {"clip": "still"},
    "FallDead.Take 001": {"clip": "still"}, "WaterDead.Take 001": {"clip": "still"},
    "fly_00": {"clip": "still"}, "fly_01": {"clip": "still"}, "hurosiki_01": {"clip": "still"},
    "jump_00": {"clip": "still"},
    "RightJump.jump_right_01": {"clip": "still"}, "LeftJump.jump_left_01": {"clip": "still"},
    "hook_00": {"clip": "still"}, "mizugumo_00": {"clip": "still"},
    "mizugumo_01": {"clip": "still"}, "mizugumo_02": {"clip": "still"}}}]
})";
            auto out = std::make_shared<engine::AnimatorController>();
            std::string error;
            const bool ok = engine::AnimatorController::Parse(text, "ninja-test", *out, error);
            EXPECT_TRUE(ok) << error;
            return out;
        }();
        return c;
    }

    NinjaPlayer* ninja = nullptr;
    engine::MeshRenderer* body = nullptr;

private:
    engine::InputFrame mInput;
    std::vector<engine::InputEvent> mPending;
    glm::vec2 mPointer{0.0f};
};

}  // namespace edo::test
