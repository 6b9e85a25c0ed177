/*
 * Decides how many enemies of each kind the blocks of a lap receive, and creates them. PlaceLap
 * first plans the whole lap: for each block place BlockLimits turns scene and lap index into
 * limits per kind, and PlanBlock spreads that many enemies along the block. Only then does it
 * instantiate the plan and set each enemy's properties, and a last pass lets them settle. The
 * planning draws all come from one Dice handed down the calls, so reordering statements that draw
 * changes the lap that a given sequence of draws produces.
 */
#include "game/enemies/EnemyPlacement.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/course/ST03Manager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyCyounin.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemySamurai.h"
#include "game/stage/ItemRestoreCommand.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

// Place p begins at z = 64p, so place 2 starts at z 128.
constexpr float kBlockLength = 64.0f;
constexpr int kMaxRefusedDraws = 1000;

// The enemy groups that share a lane memory.
int Group(int kind) {
    // Ninja, Ao and Ki all fall into group 0, so the three ninja kinds alternate street halves
    // together, as Attacker and Passer do in group 1.
    switch (kind) {
        case EnemyPlacement::Attacker:
        case EnemyPlacement::Passer:
            return 1;
        case EnemyPlacement::Samurai:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

int EnemyPlacement::EngineDice::Range(int a, int b) {
    return engine::Random::Range(a, b);
}

int EnemyPlacement::Chance(Dice& dice, int percent) {
    return dice.Range(0, 100) < percent ? 1 : 0;
}

// The two divisions step up at different laps and the chances blur the steps. At r = 0 the base is
// 1 and both chances apply, giving 1 to 3; r = 1 gives 2 or 3; r = 2 gives 3 or 4.
int EnemyPlacement::CountA(int r, Dice& dice) {
    int n = (r + 2) / 3 + (r + 1) / 3 + 1;
    if (r % 3 != 2) n += Chance(dice, 75);
    if (r % 3 != 1) n += Chance(dice, 50);
    return n;
}

// CountA's curve one lap later: r = 1 here equals r = 0 there, 1 to 3. The first lap gives 1 or 2.
int EnemyPlacement::CountB(int r, Dice& dice) {
    int n = (r + 1) / 3 + r / 3 + 1;
    if (r % 3 != 0) n += Chance(dice, 75);
    if (r % 3 != 2) n += Chance(dice, 50);
    return n;
}

// Certain growth is one every two laps: r = 0 gives 1 half the time, r = 1 three times in four,
// and r = 2 gives 1 or 2.
int EnemyPlacement::CountC(int r, Dice& dice) {
    int n = r / 2;
    if (r % 2 == 0)
        n += Chance(dice, 50);
    else
        n += Chance(dice, 75);
    return n;
}

// Testing r by 2 and by 3 makes the number of draws vary: r = 0 takes two and gives 0 to 2, r = 1
// takes none and gives 0, r = 2 takes two and gives 1 to 3.
int EnemyPlacement::CountD(int r, Dice& dice) {
    int n = r / 2;
    if (r % 2 == 0) n += Chance(dice, 50);
    if (r % 3 != 1) n += Chance(dice, 50);
    return n;
}

// CountC's curve one lap earlier: r = 0 gives 1 three times in four, r = 1 gives 1 or 2.
int EnemyPlacement::CountF(int r, Dice& dice) {
    int n = (r + 1) / 2;
    if (r % 2 == 1)
        n += Chance(dice, 50);
    else
        n += Chance(dice, 75);
    return n;
}

int EnemyPlacement::CountE(int k, int r, Dice& dice) {
    // The base loses one at every odd lap. With k = 2, r = 0 gives 3 or 2 and r = 1 gives 1 to 3;
    // at r = 6 the base is 0 or -1, which is why the result is clamped.
    int n = Chance(dice, 75) == 1 ? k + 1 - (r + 1) / 2 : k - (r + 1) / 2;
    if (r % 2 == 1) n += Chance(dice, 50);
    return std::max(n, 0);
}

bool EnemyPlacement::IsWaterBlock(int blockNum) {
    return blockNum == 3 || blockNum == 5 || blockNum == 6 || blockNum == 7 || blockNum == 9;
}

EnemyPlacement::Limits EnemyPlacement::BlockLimits(std::string_view scene, int blockNum, int r,
                                                   Dice& dice) {
    // Zeroed because each branch sets only the kinds its scene has; a limit left at 0 keeps
    // PlanBlock from ever planning that kind.
    Limits n{};
    // Written one per statement: each formula's draws come in the order of the row.
    if (scene == "St03" && IsWaterBlock(blockNum)) {
        n[Ninja] = std::min(CountB(r, dice), 5);
        n[Ao] = std::min(CountB(r, dice), 7);
        n[Attacker] = std::min(CountB(r, dice), 4);
        n[Samurai] = std::min(CountC(r, dice), 3);
    } else if (scene == "St02") {
        n[Ninja] = std::min(CountA(r, dice), 12);
        n[Attacker] = std::min(CountD(r, dice), 3);
        n[Samurai] = std::min(CountF(r, dice), 4);
        n[Passer] = CountE(2, r, dice);
    } else if (scene == "St04") {
        n[Ninja] = std::min(CountB(r, dice), 4);
        n[Ki] = std::min(CountB(r, dice), 6);
        n[Attacker] = std::min(CountA(r, dice), 4);
        n[Samurai] = std::min(CountC(r, dice), 2);
        n[Passer] = CountE(3, r, dice);
    } else {
        // Also serves St03's blocks without water, a block number of -1 and an empty scene name.
        // Passer needs no cap, as CountE cannot exceed k + 1.
        n[Ninja] = std::min(CountA(r, dice), 10);
        n[Attacker] = std::min(CountA(r, dice), 8);
        n[Samurai] = std::min(CountC(r, dice), 3);
        n[Passer] = CountE(7, r, dice);
    }
    return n;
}

void EnemyPlacement::PlanBlock(int place, const Limits& limits, Dice& dice,
                               std::vector<Spawn>& out) {
    int total = 0;
    for (int v : limits)
        total += v;
    if (total < 1) return;
    // The extra gap keeps the enemies off both block ends. Five enemies give 64 / 6 = 10.67, so
    // their offsets are cut to 10, 21, 32, 42 and 53.
    const float spacing = kBlockLength / static_cast<float>(total + 1);
    int placed = 0;
    Limits counts{};
    // Positive at the start, so the first enemy of each group is drawn into the negative-x half.
    std::array<float, 3> laneMemory{1.0f, 1.0f, 1.0f};
    int sum = 0;
    int refused = 0;
    while (sum < total) {
        int kind = dice.Range(0, KindCount);
        if (kind < 0 || kind >= KindCount ||
            counts[static_cast<size_t>(kind)] >= limits[static_cast<size_t>(kind)]) {
            // Only a broken source of draws refuses this often; then the first kind with room
            // is taken so that the start-up cannot hang.
            if (++refused < kMaxRefusedDraws) continue;
            kind = 0;
            // While sum is below total some kind still has room, so this stops inside the array.
            while (counts[static_cast<size_t>(kind)] >= limits[static_cast<size_t>(kind)])
                ++kind;
        }
        refused = 0;
        ++placed;
        int d = static_cast<int>(spacing * static_cast<float>(placed));
        // Rows are 2 units deep; an odd offset moves on to the next row, 21 to 22.
        if (d % 2 != 0) ++d;
        const float z = kBlockLength * static_cast<float>(place) + static_cast<float>(d);
        float& memory = laneMemory[static_cast<size_t>(Group(kind))];
        // Lanes 0 to 2 lie at x -10, -6 and -2, lanes 3 to 5 at 2, 6 and 10. As x is never 0, the
        // sign of the group's last x tells its half, and the next enemy takes the other.
        const int lane = memory > 0.0f ? dice.Range(0, 3) : dice.Range(3, 6);
        const float x = 4.0f * static_cast<float>(lane) - 10.0f;
        memory = x;
        const int n = ++counts[static_cast<size_t>(kind)];
        ++sum;

        Spawn s;
        s.kind = kind;
        s.position = glm::vec3(x, 0.0f, z);
        s.kindCount = n;
        switch (kind) {
            case Samurai:
                s.reverse = x == -2.0f || x == 6.0f || x == 10.0f;
                break;
            case Ao:
            case Ki:
                // Follows the plain ninja planned so far in this block, not the kind's own count;
                // with none yet, the search is reversed.
                s.reverse = counts[Ninja] % 2 == 0;
                break;
            default:
                s.reverse = n % 2 == 0;
                break;
        }
        out.push_back(s);
    }
}

EnemyPlacement::Townsman EnemyPlacement::TownsmanTemplate(bool stage2, int n) {
    if (stage2) return n % 2 != 0 ? Townsman::KoshimotoB : Townsman::KoshimotoA;
    // PlanBlock counts from 1, separately for Attacker and Passer, so each kind's cycle starts at
    // CyouninF in every block.
    switch (n % 4) {
        case 1:
            return Townsman::CyouninF;
        case 2:
            return Townsman::CyouninM1;
        case 3:
            return Townsman::CyouninF1;
        default:
            return Townsman::CyouninM;
    }
}

int EnemyPlacement::PlaceLap(StageFlowBase& flow, ItemRestoreCommand* restore) {
    EngineDice dice;
    return PlaceLap(flow, restore, dice);
}

int EnemyPlacement::PlaceLap(StageFlowBase& flow, ItemRestoreCommand* restore, Dice& dice) {
    Game* game = Game::Instance();
    const int r = game ? game->NowRound() : 0;
    const std::string scene = game ? game->NextSceneName() : std::string();
    const bool stage2 = scene == "St02";
    const ST03Manager* st03 = nullptr;
    if (scene == "St03") {
        engine::GameObject* go = engine::World::Get().Find("ST03");
        st03 = go ? go->GetComponent<ST03Manager>() : nullptr;
        if (!st03) engine::Log::Error("EnemyPlacement: scene \"St03\" has no \"ST03\" builder");
    }

    std::vector<Spawn> plan;
    plan.reserve(128);
    for (int place = 0; place < StageFlowBase::kBlockPlaces; ++place) {
        // -1 is no water block, so St03 without its builder gets the default limits everywhere.
        const int blockNum = st03 ? st03->GetBlockTblNum(place) : -1;
        PlanBlock(place, BlockLimits(scene, blockNum, r, dice), dice, plan);
    }

    // Half a turn about y makes ninja and samurai face -z, towards the approaching player;
    // townsmen keep the identity.
    const glm::quat turned = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    std::array<bool, 10> reported{};
    std::vector<engine::GameObject*> placed;
    placed.reserve(plan.size());
    engine::World& world = engine::World::Get();
    for (const Spawn& s : plan) {
        const engine::PrefabRef* prefab = nullptr;
        size_t slot = static_cast<size_t>(s.kind);
        switch (s.kind) {
            case Ninja:
                prefab = &flow.enemyNinja;
                break;
            case Ao:
                prefab = &flow.enemyNinja_ao;
                break;
            case Ki:
                prefab = &flow.enemyNinja_ki;
                break;
            case Samurai:
                prefab = &flow.enemySamurai;
                break;
            default: {
                const Townsman t = TownsmanTemplate(stage2, s.kindCount);
                slot = 4 + static_cast<size_t>(t);
                prefab = t == Townsman::CyouninF     ? &flow.enemyCyouninF
                         : t == Townsman::CyouninM1  ? &flow.enemyCyouninM1
                         : t == Townsman::CyouninF1  ? &flow.enemyCyouninF1
                         : t == Townsman::CyouninM   ? &flow.enemyCyouninM
                         : t == Townsman::KoshimotoA ? &flow.enemyKoshimotoA
                                                     : &flow.enemyKoshimotoB;
                break;
            }
        }
        if (!*prefab) {
            if (!reported[slot])
                engine::Log::Debug("EnemyPlacement: no template for enemy kind {}; not placed",
                                   s.kind);
            reported[slot] = true;
            continue;
        }
        const bool townsman = s.kind == Attacker || s.kind == Passer;
        engine::GameObject* go =
            world.Instantiate(*prefab, s.position, townsman ? identity : turned);
        if (!go) continue;
        // Must be set before the PlacementOnStart pass, because the search for a spot steps
        // through the lanes in this direction.
        if (EnemyNinja* ninja = go->GetComponent<EnemyNinja>()) {
            ninja->SetCheckPlacementReverse(s.reverse);
            if (s.kind == Ao) ninja->SetIsAo(true);
            if (s.kind == Ki) ninja->SetIsKi(true);
        } else if (EnemyCyounin* cyounin = go->GetComponent<EnemyCyounin>()) {
            cyounin->SetCheckPlacementReverse(s.reverse);
            if (s.kind == Passer) cyounin->SetAttacker(false);
        } else if (EnemySamurai* samurai = go->GetComponent<EnemySamurai>()) {
            samurai->SetCheckPlacementReverse(s.reverse);
        }
        placed.push_back(go);
    }

    // Enemies settle in plan order, and a ninja or samurai marks the cell it takes so that later
    // searches pass over it. AddCopy follows settling, so the enemy is handed over already
    // standing at its spot.
    for (engine::GameObject* go : placed) {
        if (EnemyBase* enemy = go->GetComponent<EnemyBase>()) enemy->PlacementOnStart();
        if (restore) restore->AddCopy(go);
    }
    // Planned enemies without a template, or whose creation returned null, are not counted.
    return static_cast<int>(placed.size());
}

}  // namespace edo
