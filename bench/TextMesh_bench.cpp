#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UICamera.h"

namespace {

// A page of help text in the built font: four wrapped lines of kana and two of English.
const std::string kPage =
    "\u30B2\u30FC\u30E0\u306E\u3042\u305D\u3073\u304B\u305F\u3002\u30BF\u30C3\u30C1\u3059\u308B"
    "\u3068\u30B8\u30E3\u30F3\u30D7\uFF01\u300C\u30B9\u30EF\u30A4\u30D7\u300D\u3059\u308B\u3068"
    "\u3001\u3068\u306A\u308A\u3078\u3046\u3064\u308A\u307E\u3059\u3002\u30A2\u30A4\u30C6\u30E0"
    "\u3092\u3042\u3064\u3081\u3066\u3001\u30B4\u30FC\u30EB\u3092\u3081\u3056\u305D\u3046\u3002\n"
    "How to play: touch the screen to jump, and swipe left or right to move over.";

engine::TextMesh* AddPage(engine::World& w) {
    w.CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    auto* t = w.CreateGameObject("help")->AddComponent<engine::TextMesh>();
    t->font = "help";
    t->wrapWidth = 540.0f;
    t->SetText(kPage);
    return t;
}

// Laying a page out again, as turning a page does.
void BM_TextMeshLayoutPage(benchmark::State& state) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    engine::TextMesh* t = AddPage(eng.world());
    t->Refresh(1);
    bool right = false;
    for (auto _ : state) {
        right = !right;
        t->alignment =
            right ? engine::TextMesh::Alignment::Right : engine::TextMesh::Alignment::Left;
        t->Refresh(1);
    }
    state.counters["glyphs"] = static_cast<double>(t->quads().size());
    state.counters["lines"] = t->lineCount();
}
BENCHMARK(BM_TextMeshLayoutPage)->Unit(benchmark::kMicrosecond);

// A frame of the sprite pass with the page shown and unchanged: no layout, only its quads.
void BM_TextMeshPreparePage(benchmark::State& state) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    AddPage(eng.world());
    engine::SpriteRenderer::Prepare();
    for (auto _ : state)
        engine::SpriteRenderer::Prepare();
    state.counters["quads"] = engine::SpriteRenderer::lastStats().quads;
    state.counters["batches"] = static_cast<double>(engine::SpriteRenderer::batches().size());
}
BENCHMARK(BM_TextMeshPreparePage)->Unit(benchmark::kMicrosecond);

}  // namespace
