/*
 * Builds the course in a fixed sequence: draw the block table, hide the blocks, show and position
 * the laid ones, then turn the marker objects in each into pickups. Blocks must be in place before
 * markers are read, because pickups spawn at the markers' world positions. Tools and rice balls
 * are made through the flow's item restore command, provisions directly in the world. blockObj,
 * mChosen and the two position arrays are working state, reused from block to block.
 */
#include "game/course/BlockCourseBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/course/DebugStageBase.h"
#include "game/stage/ItemRestoreCommand.h"

namespace edo {

using engine::GameObject;
using engine::Log;

namespace {
// The glm constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// The member pointer picks which of the flow's prefabs to use; without a flow the result is null.
const GameObject* TemplateOf(StageFlowBase* flow, engine::PrefabRef StageFlowBase::*field) {
    return flow ? (flow->*field).root() : nullptr;
}
}  // namespace

void BlockCourseBuilder::Reflect(engine::TypeBuilder<BlockCourseBuilder>& b) {
    b.ExecutionOrder(kExecutionOrder);
}

int BlockCourseBuilder::ForcedBlock() {
    return engine::Platform::isDebugBuild() ? DebugStageBase::CallBlock() : -1;
}

int BlockCourseBuilder::BlockTableEntry(int num) const {
    if (num < 0 || num >= BLOCK_MAX) {
        Log::Debug("GetBlockTblNum: place {} is outside the block table", num);
        return 0;
    }
    return m_blockTbl[static_cast<size_t>(num)];
}

void BlockCourseBuilder::Start() {
    AssembleCourse(ForcedBlock());
}

// Numbers are padded to two digits, so number 3 looks up the prefix followed by "03". Returns null
// when no such block is found.
GameObject* BlockCourseBuilder::FindBlock(int number) const {
    const std::string name = fmt::format("{}{:02d}", mValues.blockPrefix, number);
    engine::Transform* t = transform().Find(name);
    return t ? t->gameObject() : nullptr;
}

// Fills places 0 to 4 with distinct block numbers. A forced 7 takes place 0 and the other four are
// drawn around it; a forced value outside 0 to 9 is ignored, and logged unless it is -1.
void BlockCourseBuilder::DrawBlockTable(int forcedBlock) {
    m_blockTbl = {};
    int filled = 0;
    if (forcedBlock >= 0 && forcedBlock <= BLOCK_NAME_MAX) {
        m_blockTbl[0] = forcedBlock;
        filled = 1;
    } else if (forcedBlock != -1) {
        Log::Debug("course: debug block {} is no block number and is ignored", forcedBlock);
    }
    while (filled < kLaidBlocks) {
        const int drawn = engine::Random::Range(0, BLOCK_MAX);
        const auto end = m_blockTbl.begin() + filled;
        // Only the filled part is searched, because unfilled entries are 0 and would make block 0
        // look taken. Ten numbers for five places always leave a free one, so the redrawing can
        // end.
        if (std::find(m_blockTbl.begin(), end, drawn) != end) continue;
        m_blockTbl[static_cast<size_t>(filled++)] = drawn;
    }
}

void BlockCourseBuilder::AssembleCourse(int forcedBlock) {
    if (Game* game = Game::Instance()) {
        game->SetNextSceneName(mValues.sceneName);
        game->SetNowStage(mValues.stageNo);
    }
    DrawBlockTable(forcedBlock);
    // Which blocks a run met is what a course fault needs first.
    std::string laid;
    for (int k = 0; k < kLaidBlocks; ++k)
        laid += fmt::format(" {}{:02d}", mValues.blockPrefix, m_blockTbl[static_cast<size_t>(k)]);
    Log::Debug("course:{}", laid);

    // Hiding comes first, so a block that is not in the table stays out whatever its state in the
    // scene.
    for (int n = 0; n <= BLOCK_NAME_MAX; ++n)
        if (GameObject* block = FindBlock(n)) block->SetActive(false);
    for (int k = 0; k < kLaidBlocks; ++k) {
        if (GameObject* block = FindBlock(m_blockTbl[static_cast<size_t>(k)])) {
            block->SetActive(true);
            // Place 0 sits at the origin and place 3 at z = 192.
            block->transform().SetPosition({0.0f, 0.0f, kBlockLength * static_cast<float>(k)});
        }
    }

    StageFlowBase* flow = StageFlowBase::Instance();
    for (int k = 0; k < kLaidBlocks; ++k) {
        GameObject* block = FindBlock(m_blockTbl[static_cast<size_t>(k)]);
        if (!block) {
            Log::Warning("course: block {}{:02d} of place {} is missing and gets no pickups",
                         mValues.blockPrefix, m_blockTbl[static_cast<size_t>(k)], k);
            continue;
        }
        // Set before the calls below, whose warnings name the block through it.
        blockObj = block;
        if (engine::Transform* group = block->transform().Find("MoveItem"))
            PlaceToolItems(flow, group->gameObject());
        if (engine::Transform* group = block->transform().Find("RecoverItem"))
            PlaceRecoverItems(flow, group->gameObject());
    }
}

// The cap limits the recorded positions, not the cleanup: of 130 markers, 128 are recorded and all
// 130 destroyed.
int BlockCourseBuilder::TakeMarkers(GameObject* group, std::array<glm::vec3, kMaxMarkers>& out) {
    const std::vector<engine::Transform*>& markers = group->transform().children();
    const int total = static_cast<int>(markers.size());
    const int used = std::min(total, kMaxMarkers);
    if (total > kMaxMarkers)
        Log::Warning("course: {} of {} holds {} markers; the first {} are used", group->name(),
                     blockObj.Get() ? blockObj->name() : std::string(), total, kMaxMarkers);
    for (int i = 0; i < used; ++i)
        out[static_cast<size_t>(i)] = markers[static_cast<size_t>(i)]->position();
    // Destruction waits for the frame's end, so the child list stays as it is while walked.
    for (engine::Transform* m : markers)
        engine::World::Get().Destroy(m->gameObject());
    return used;
}

// Capping the count at the number of markers lets the redraw loop end, and with no markers nothing
// is drawn. For 4 pickups and 3 markers, mChosen gets 3 entries and 1 pickup is reported as left
// out.
void BlockCourseBuilder::ChooseMarkers(int count, int markers) {
    mChosen.clear();
    const int placeable = std::min(count, markers);
    if (placeable < count)
        Log::Warning("course: {} markers for {} pickups in {}; {} are left out", markers, count,
                     blockObj.Get() ? blockObj->name() : std::string(), count - placeable);
    for (int i = 0; i < placeable; ++i) {
        int m;
        do {
            m = engine::Random::Range(0, markers);
        } while (std::find(mChosen.begin(), mChosen.end(), m) != mChosen.end());
        mChosen.push_back(m);
    }
}

// A null flow or respawn command also ends in the error and a null result, so callers must check
// before use.
edo::ItemRestoreCommand* BlockCourseBuilder::RestoreCommandOf(StageFlowBase* flow) {
    edo::RespawnCommand* respawn = flow ? flow->RespawnCommand() : nullptr;
    edo::ItemRestoreCommand* restore = respawn ? respawn->ItemRestoreCommand() : nullptr;
    if (!restore) Log::Error("course: no item restore command; tools and rice balls are left out");
    return restore;
}

void BlockCourseBuilder::PlaceToolItems(StageFlowBase* flow, GameObject* group) {
    const int markers = TakeMarkers(group, moveItemPos);
    // The upper bound is excluded, so there is at most one glider and one hook.
    const int gliders = engine::Random::Range(0, 2);
    const int hooks = engine::Random::Range(0, 2);
    const int shoes = engine::Random::Range(mValues.mizugumoMin, mValues.mizugumoMax);
    const int total = gliders + hooks + shoes;
    if (total <= 0) return;
    ChooseMarkers(total, markers);
    edo::ItemRestoreCommand* restore = RestoreCommandOf(flow);
    if (!restore) return;
    for (size_t i = 0; i < mChosen.size(); ++i) {
        const int n = static_cast<int>(i);
        // Kinds are handed out by index: with 1 glider, 1 hook and 2 shoes, index 0 is the glider,
        // 1 the hook, 2 and 3 the shoes. When markers run short the tail is cut, so shoes are lost
        // first.
        const GameObject* item = n < gliders ? TemplateOf(flow, &StageFlowBase::itemHurosiki)
                                 : n < gliders + hooks
                                     ? TemplateOf(flow, &StageFlowBase::itemHook)
                                     : TemplateOf(flow, &StageFlowBase::itemMizugumo);
        restore->Instantiate(item, moveItemPos[static_cast<size_t>(mChosen[i])], kNoRotation);
    }
}

void BlockCourseBuilder::PlaceRecoverItems(StageFlowBase* flow, GameObject* group) {
    const int markers = TakeMarkers(group, recoverItemPos);
    // Gives one or two rice balls, then none or one provision.
    const int riceBalls = engine::Random::Range(1, 3);
    const int provisions = engine::Random::Range(0, 2);
    ChooseMarkers(riceBalls + provisions, markers);
    // A null result does not end the method as it does in PlaceToolItems, since provisions need no
    // restore command and can still be placed.
    edo::ItemRestoreCommand* restore = RestoreCommandOf(flow);
    for (size_t i = 0; i < mChosen.size(); ++i) {
        const glm::vec3& at = recoverItemPos[static_cast<size_t>(mChosen[i])];
        if (static_cast<int>(i) < riceBalls) {
            if (restore)
                restore->Instantiate(TemplateOf(flow, &StageFlowBase::itemOnigiri), at,
                                     kNoRotation);
        } else if (const GameObject* item = TemplateOf(flow, &StageFlowBase::itemHyorou)) {
            // Provisions keep no hidden copy: once taken or swept by a respawn they are gone.
            engine::World::Get().Instantiate(item, at, kNoRotation);
        }
    }
}

}  // namespace edo
