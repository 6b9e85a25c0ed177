#pragma once
// Lays a stage's course before its first frame: five of the stage's ten blocks, drawn at random,
// end to end along +z, the other five hidden, then tool and food pickups at random markers of
// each laid block. The four stages differ only in the values of their StageValues.
#include <glm/glm.hpp>

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

class BlockCourseBuilder : public engine::Component {
public:
    struct StageValues {
        const char* sceneName;    // set into Game.NextSceneName
        int stageNo;              // set into Game.NowStage
        const char* blockPrefix;  // block names: prefix + two-digit number
        int mizugumoMin;          // water-shoe count drawn in [min, max)
        int mizugumoMax;
    };

    static constexpr int BLOCK_MAX = 10;
    static constexpr int BLOCK_NAME_MAX = 9;
    static constexpr int kLaidBlocks = 5;
    static constexpr int kMaxMarkers = 128;
    static constexpr float kBlockLength = 64.0f;
    // The course must be laid and its items made before the stage flow controller's start-up
    // places the lap's enemies around them, so builders start just before it.
    static constexpr int kExecutionOrder = StageFlowBase::kExecutionOrder - 10;

    const StageValues& Values() const { return mValues; }
    // The block number laid at each place 0..4; entries 5..9 stay 0.
    const std::array<int, BLOCK_MAX>& BlockTable() const { return m_blockTbl; }
    // The debug menu's block, in a debug build only; -1 for none.
    static int ForcedBlock();

    // The whole assembly, with `forcedBlock` (-1 for none) put at place 0.
    void AssembleCourse(int forcedBlock);

    void Start() override;

    static void Reflect(engine::TypeBuilder<BlockCourseBuilder>& b);

protected:
    explicit BlockCourseBuilder(const StageValues& values) : mValues(values) {}

    int BlockTableEntry(int num) const;

private:
    void DrawBlockTable(int forcedBlock);
    engine::GameObject* FindBlock(int number) const;
    // Records the world positions of a group's markers (the first kMaxMarkers) and destroys
    // every marker; returns how many positions were recorded.
    int TakeMarkers(engine::GameObject* group, std::array<glm::vec3, kMaxMarkers>& out);
    // Draws distinct markers for up to `count` pickups into mChosen; fewer when the group is
    // short of markers.
    void ChooseMarkers(int count, int markers);
    void PlaceToolItems(StageFlowBase* flow, engine::GameObject* group);
    void PlaceRecoverItems(StageFlowBase* flow, engine::GameObject* group);
    static edo::ItemRestoreCommand* RestoreCommandOf(StageFlowBase* flow);

    StageValues mValues;
    std::array<int, BLOCK_MAX> m_blockTbl{};
    engine::Ref<engine::GameObject> blockObj;
    std::array<glm::vec3, kMaxMarkers> moveItemPos{};
    std::array<glm::vec3, kMaxMarkers> recoverItemPos{};
    std::vector<int> mChosen;
};

}  // namespace edo
