/*
 * Enters the interface's component classes into the engine's registry, each under a string that
 * matches its class name.
 */
#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/interface/AutoTextSetter.h"
#include "game/interface/ConfirmExit.h"
#include "game/interface/GameLimitNumbers.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/NumberCounter.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/ProductionManager.h"
#include "game/interface/ResultGUIManager.h"
#include "game/interface/ScaleBouncingAnimation.h"
#include "game/interface/ShotAreaButton.h"
#include "game/interface/TutorialGUIManager.h"

namespace edo {

// Nothing collects the types by itself, so a new interface component needs its own line here and
// its header above. The string is independent of the C++ name: renaming a class does not change
// the name it is registered under.
void RegisterInterfaceTypes() {
    engine::Registry::Register<NumberCounter>("NumberCounter");
    engine::Registry::Register<GameLimitNumbers>("GameLimitNumbers");
    engine::Registry::Register<ScaleBouncingAnimation>("ScaleBouncingAnimation");
    engine::Registry::Register<InGameGUIManager>("InGameGUIManager");
    engine::Registry::Register<ProductionManager>("ProductionManager");
    engine::Registry::Register<ResultGUIManager>("ResultGUIManager");
    engine::Registry::Register<TutorialGUIManager>("TutorialGUIManager");
    engine::Registry::Register<ShotAreaButton>("ShotAreaButton");
    engine::Registry::Register<PauseMenu>("PauseMenu");
    engine::Registry::Register<ConfirmExit>("ConfirmExit");
    engine::Registry::Register<AutoTextSetter>("AutoTextSetter");
}

}  // namespace edo
