#pragma once
// The lap's enemy placement: how many enemies of each kind a block receives at a lap index
// (the game's difficulty curve), where along the block and in which half of the street each is
// created, and the creation itself from the stage flow's templates, after which every enemy
// settles and its restore copy is kept.
#include <glm/glm.hpp>

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace edo {

class ItemRestoreCommand;
class StageFlowBase;

class EnemyPlacement {
public:
    // The kinds, numbered by the value of the kind draw.
    enum Kind { Ninja = 0, Attacker = 1, Samurai = 2, Passer = 3, Ao = 4, Ki = 5, KindCount = 6 };
    using Limits = std::array<int, KindCount>;

    // Where the placement's draws come from: uniform integers in [a, b). Tests force them.
    class Dice {
    public:
        virtual ~Dice() = default;
        virtual int Range(int a, int b) = 0;
    };
    // The game's shared generator.
    class EngineDice final : public Dice {
    public:
        int Range(int a, int b) override;
    };

    // A draw of p percent: 1 when a draw in 0..99 is below p.
    static int Chance(Dice& dice, int percent);
    // The six count formulas at lap index r, each taking its own draws in the order written.
    static int CountA(int r, Dice& dice);
    static int CountB(int r, Dice& dice);
    static int CountC(int r, Dice& dice);
    static int CountD(int r, Dice& dice);
    static int CountF(int r, Dice& dice);
    // The passers-by: k at the first lap, thinning out as the laps go on; never below 0.
    static int CountE(int k, int r, Dice& dice);

    // Stage 3's blocks with water, where blue ninja hide.
    static bool IsWaterBlock(int blockNum);
    // The limits of the six kinds for one block of the scene at lap index r; `blockNum` is the
    // block laid at that place (read only in "St03").
    static Limits BlockLimits(std::string_view scene, int blockNum, int r, Dice& dice);

    // One enemy to create: its kind, where, how many of its kind the block holds with it, and
    // the lane-search direction of its settling.
    struct Spawn {
        int kind = Ninja;
        glm::vec3 position{0.0f};
        int kindCount = 0;
        bool reverse = false;
    };
    // The enemies of block place `place` under `limits`, in creation order, appended to `out`.
    static void PlanBlock(int place, const Limits& limits, Dice& dice, std::vector<Spawn>& out);

    // Which townsman template the n-th townsman of its kind in a block uses.
    enum class Townsman { CyouninF, CyouninM1, CyouninF1, CyouninM, KoshimotoA, KoshimotoB };
    static Townsman TownsmanTemplate(bool stage2, int n);

    // Places the lap's enemies for the running stage scene, block by block, calls each one's
    // PlacementOnStart and gives it to `restore` (when there is one). The number created.
    static int PlaceLap(StageFlowBase& flow, ItemRestoreCommand* restore, Dice& dice);
    static int PlaceLap(StageFlowBase& flow, ItemRestoreCommand* restore);
};

}  // namespace edo
