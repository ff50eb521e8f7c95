#pragma once
// What a drawn frame costs the renderer: draws, vertices sent and shaded, pixels shaded, each
// averaged over frames run after the timed ones (counting waits for the GPU every frame).
#include <benchmark/benchmark.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/render/gl/GlRenderer.h"

namespace kes::bench {

inline void countDrawn(benchmark::State& state, SdlBackend& backend, int frames = 60) {
    GlRenderer& r = *backend.renderer();
    r.setCountingShaded(true);
    double draws = 0, sent = 0, vshaded = 0, pixels = 0;
    for (int i = 0; i < frames; ++i) {
        backend.step();
        const auto& f = r.lastFrameStats();
        draws += f.drawCalls;
        sent += double(f.verticesSent);
        vshaded += double(f.verticesShaded);
        pixels += double(f.pixelsShaded);
    }
    r.setCountingShaded(false);
    state.counters["draws"] = draws / frames;
    state.counters["verts_sent"] = sent / frames;
    state.counters["verts_shaded"] = vshaded / frames;
    state.counters["pixels_shaded"] = pixels / frames;
}

}  // namespace kes::bench
