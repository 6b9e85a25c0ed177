/*
 * Gives the stage flow its transform's address; without a flow, does nothing.
 */
#include "game/course/StartPoint.h"

#include "game/stage/StageFlowBase.h"

namespace edo {

void StartPoint::Start() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->RegisterStartPoint(&transform());
}

}  // namespace edo
