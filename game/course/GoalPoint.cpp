/*
 * Hands its transform's address to the stage flow, if one exists.
 */
#include "game/course/GoalPoint.h"

#include "game/stage/StageFlowBase.h"

namespace edo {

void GoalPoint::Start() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->RegisterGoalPoint(&transform());
}

}  // namespace edo
