#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"

namespace {

// A busy interface: 200 sprites of the real atlas (digits, labels, panels), in a grid over the
// screen, a few of them 9-slice panels.
void BuildInterface(engine::World& w) {
    w.CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    const engine::SpriteCollection* c = engine::SpriteCollection::Get("Interface", 1);
    const int frames = c ? static_cast<int>(c->frames().size()) : 1;
    for (int i = 0; i < 200; ++i) {
        auto* s = w.CreateGameObject("sprite")->AddComponent<engine::Sprite>();
        s->collection = "Interface";
        s->spriteName = c ? c->frame(i % frames).name : "none";
        s->order = i % 7;
        s->transform().SetPosition({static_cast<float>(i % 20) * 44.0f - 440.0f,
                                    static_cast<float>(i / 20) * 60 - 300, 0});
        if (c && c->frame(i % frames).sliced) s->slicedSize = {120, 80};
    }
}

// Gathering, sorting and laying out the vertices, without a device.
void BM_SpritePrepare200(benchmark::State& state) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    BuildInterface(eng.world());
    engine::SpriteRenderer::Prepare();
    for (auto _ : state)
        engine::SpriteRenderer::Prepare();
    state.counters["quads"] = engine::SpriteRenderer::lastStats().quads;
    state.counters["batches"] = static_cast<double>(engine::SpriteRenderer::batches().size());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SpritePrepare200);

// The whole frame on a hidden device: the 3D part is empty, so this is the interface's cost.
void BM_SpriteDraw200(benchmark::State& state) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    std::string error;
    auto device =
        engine::GraphicsDevice::CreateHidden(960, 640, engine::GraphicsDevice::Options{}, error);
    if (!device) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    engine::UICamera::SetScreenSize({960, 640});
    BuildInterface(eng.world());
    device->SetOverlayCallback([&] { engine::SpriteRenderer::Draw(*device); });
    for (int i = 0; i < 3; ++i)
        device->RenderFrame();
    device->Finish();
    for (auto _ : state) {
        device->RenderFrame();
        device->Finish();
    }
    state.counters["draws"] = engine::SpriteRenderer::lastStats().drawCalls;
    engine::UICamera::SetScreenSize({0, 0});
}
BENCHMARK(BM_SpriteDraw200)->Unit(benchmark::kMicrosecond);

}  // namespace
