#include "game/GameTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/frontend/GalleryShowcase.h"
#include "game/interface/NumberCounter.h"
#include "game/visual/AutoScaleSprite.h"
#include "game/visual/CameraBillboard.h"
#include "game/visual/FallBouncingAnimation.h"
#include "game/visual/RoundShadow.h"
#include "game/visual/SimpleEffect.h"
#include "game/visual/SpriteAlphaSet.h"
#include "game/visual/UVScroller.h"

namespace edo {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    engine::Registry::Register<Game>("Game");
    engine::Registry::Register<SoundManager>("SoundManager");
    engine::Registry::Register<Fade>("Fade");
    engine::Registry::Register<NumberCounter>("NumberCounter");
    engine::Registry::Register<AutoScaleSprite>("AutoScaleSprite");
    engine::Registry::Register<AutoScaleSpriteXY>("AutoScaleSpriteXY");
    engine::Registry::Register<AutoScale3DGUI>("AutoScale3DGUI");
    engine::Registry::Register<FallBouncingAnimation>("FallBouncingAnimation");
    engine::Registry::Register<UVScroller>("UVScroller");
    engine::Registry::Register<SpriteAlphaSet>("SpriteAlphaSet");
    engine::Registry::Register<CameraBillboard>("CameraBillboard");
    engine::Registry::Register<RoundShadow>("RoundShadow");
    engine::Registry::Register<SimpleEffect>("SimpleEffect");
    engine::Registry::Register<GalleryShowcase>("GalleryShowcase");
}

}  // namespace edo
