/*
 * Fills the engine's type registry with the game's components, each entered as a pair of C++ class
 * and text name. The work is one straight run of calls with no branch and no state of its own;
 * what it leaves behind is held by engine::Registry. Core, camera, course, frontend, player, stage
 * and visual classes are listed directly, which is why their headers are included here. Three
 * further functions, called at the end, add the interface, service and enemy types, so those
 * folders' headers stay out of this list.
 */
#include "game/GameTypes.h"

#include "engine/core/Registry.h"
#include "game/cameras/BGCamera.h"
#include "game/cameras/BallCamera.h"
#include "game/cameras/CameraBase.h"
#include "game/cameras/GameEndCamera.h"
#include "game/cameras/LookdownCamera.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/course/BlockCourseBuilder.h"
#include "game/course/Coin.h"
#include "game/course/DebugStageBase.h"
#include "game/course/GoalPoint.h"
#include "game/course/Item.h"
#include "game/course/MoveIsland.h"
#include "game/course/MoveItem.h"
#include "game/course/RecoverItem.h"
#include "game/course/ST01Manager.h"
#include "game/course/ST02Manager.h"
#include "game/course/ST03Manager.h"
#include "game/course/ST04Manager.h"
#include "game/course/StartPoint.h"
#include "game/frontend/DriftingSprite.h"
#include "game/frontend/FlickerLight.h"
#include "game/frontend/GalleryShowcase.h"
#include "game/frontend/LocalizedSprites.h"
#include "game/frontend/MoreGameView.h"
#include "game/frontend/OneClickView.h"
#include "game/frontend/StageSelectManager.h"
#include "game/frontend/TitleGUIManager.h"
#include "game/frontend/TitleManager.h"
#include "game/frontend/VolumeController.h"
#include "game/player/AutoMenuPlayer.h"
#include "game/player/AutoPlayer.h"
#include "game/player/CheckPlayerSide.h"
#include "game/player/GroundHeightGetter.h"
#include "game/player/MoveCheckCollision.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaMotionController.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/SlashCollision.h"
#include "game/stage/EnemyRestoreCommand.h"
#include "game/stage/ItemRestoreCommand.h"
#include "game/stage/RespawnCommand.h"
#include "game/stage/StageFlowBase.h"
#include "game/visual/AutoScaleSprite.h"
#include "game/visual/CameraBillboard.h"
#include "game/visual/FallBouncingAnimation.h"
#include "game/visual/RoundShadow.h"
#include "game/visual/SimpleEffect.h"
#include "game/visual/SpriteAlphaSet.h"
#include "game/visual/UVScroller.h"

namespace edo {

// A new component from one of the folders included above needs its header there and a line here.
// The string is the name that content uses and the template argument is the class, so a class can
// be renamed in C++ while its string stays, but a changed string no longer matches scenes or
// prefabs that hold the old one. In this list the two are spelled alike throughout.
void RegisterGameTypes() {
    engine::Registry::Register<Game>("Game");
    engine::Registry::Register<SoundManager>("SoundManager");
    engine::Registry::Register<Fade>("Fade");
    engine::Registry::Register<StageFlowBase>("StageFlowBase");
    engine::Registry::Register<RespawnCommand>("RespawnCommand");
    engine::Registry::Register<ItemRestoreCommand>("ItemRestoreCommand");
    engine::Registry::Register<EnemyRestoreCommand>("EnemyRestoreCommand");
    engine::Registry::Register<BlockCourseBuilder>("BlockCourseBuilder");
    // The four stage managers pass BlockCourseBuilder as a second template argument, and it is
    // registered just before them. A further manager of this kind goes after it, with the same
    // argument.
    engine::Registry::Register<ST01Manager, BlockCourseBuilder>("ST01Manager");
    engine::Registry::Register<ST02Manager, BlockCourseBuilder>("ST02Manager");
    engine::Registry::Register<ST03Manager, BlockCourseBuilder>("ST03Manager");
    engine::Registry::Register<ST04Manager, BlockCourseBuilder>("ST04Manager");
    engine::Registry::Register<StartPoint>("StartPoint");
    engine::Registry::Register<GoalPoint>("GoalPoint");
    engine::Registry::Register<AutoScaleSprite>("AutoScaleSprite");
    // This class and AutoScale3DGUI have no include named after them; their declarations come in
    // through one of the other headers.
    engine::Registry::Register<AutoScaleSpriteXY>("AutoScaleSpriteXY");
    engine::Registry::Register<AutoScale3DGUI>("AutoScale3DGUI");
    engine::Registry::Register<FallBouncingAnimation>("FallBouncingAnimation");
    engine::Registry::Register<UVScroller>("UVScroller");
    engine::Registry::Register<SpriteAlphaSet>("SpriteAlphaSet");
    engine::Registry::Register<CameraBillboard>("CameraBillboard");
    engine::Registry::Register<RoundShadow>("RoundShadow");
    engine::Registry::Register<SimpleEffect>("SimpleEffect");
    engine::Registry::Register<GalleryShowcase>("GalleryShowcase");
    engine::Registry::Register<TitleManager>("TitleManager");
    engine::Registry::Register<TitleGUIManager>("TitleGUIManager");
    engine::Registry::Register<StageSelectManager>("StageSelectManager");
    engine::Registry::Register<VolumeController>("VolumeController");
    engine::Registry::Register<DriftingSprite>("DriftingSprite");
    engine::Registry::Register<FlickerLight>("FlickerLight");
    engine::Registry::Register<LocalizedSprites>("LocalizedSprites");
    engine::Registry::Register<OneClickView>("OneClickView");
    engine::Registry::Register<MoreGameView>("MoreGameView");
    engine::Registry::Register<MoveIsland>("MoveIsland");
    engine::Registry::Register<MoveItem>("MoveItem");
    engine::Registry::Register<RecoverItem>("RecoverItem");
    engine::Registry::Register<Item>("Item");
    engine::Registry::Register<Coin>("Coin");
    engine::Registry::Register<DebugStageBase>("DebugStageBase");
    engine::Registry::Register<NinjaPlayer>("NinjaPlayer");
    engine::Registry::Register<GroundHeightGetter>("GroundHeightGetter");
    engine::Registry::Register<CheckPlayerSide>("CheckPlayerSide");
    engine::Registry::Register<AutoPlayer>("AutoPlayer");
    engine::Registry::Register<AutoMenuPlayer>("AutoMenuPlayer");
    engine::Registry::Register<MoveCheckCollision>("MoveCheckCollision");
    engine::Registry::Register<SlashCollision>("SlashCollision");
    engine::Registry::Register<NinjaMotionController>("NinjaMotionController");
    engine::Registry::Register<CameraBase>("CameraBase");
    // The second argument is the class the camera derives from, as in PlayerCamera : public
    // CameraBase. CameraBase is registered first, so the base is already known when a derived
    // camera names it.
    engine::Registry::Register<NinjaCamera, CameraBase>("NinjaCamera");
    engine::Registry::Register<BGCamera, CameraBase>("BGCamera");
    engine::Registry::Register<LookdownCamera, CameraBase>("LookdownCamera");
    engine::Registry::Register<PlayerCamera, CameraBase>("PlayerCamera");
    // This camera and GameEndCamera are listed although the runner gives neither a target: a scene
    // may still name them, and with no target their per-frame updates return at once.
    engine::Registry::Register<BallCamera, CameraBase>("BallCamera");
    engine::Registry::Register<GameEndCamera, CameraBase>("GameEndCamera");
    // A new interface, service or enemy type is added inside its own folder's function, not to the
    // list above.
    RegisterInterfaceTypes();
    RegisterServiceTypes();
    RegisterEnemyTypes();
}

}  // namespace edo
