// What the touch controls add to composing a frame on SDL's software renderer (the renderer a
// window gets where the only accelerated one is a CPU rasteriser): a phone's landscape output
// at twice its CSS pixels with the controls in the bars, and a 640x480 output with them over the
// picture, each beside the same output without controls.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kit/sdl/input/touch_input.h"
#include "kit/sdl/video/presenter.h"
#include "kit/sdl/video/touch_view.h"

namespace {

void Compose(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const bool touch = state.range(2) != 0;
    TTF_Init();
    SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(output);
    {
        Presenter presenter(renderer, KitScaleMode::kFit);
        std::string error;
        if (!presenter.Open(error)) state.SkipWithError(error.c_str());
        TouchView view(renderer);
        TouchInput input;
        input.SetSettings({TouchMode::kOn, TouchSize::kMedium, 50});
        if (touch) {
            presenter.overScreen = [&](int outW, int outH, const SDL_Rect& place) {
                input.SetOutput(outW, outH, place);
                view.Draw(input.Pad());
            };
        }
        presenter.Prepare(false);  // the layout, and the letters made once
        input.Pad().Down(1, w / 5, h / 2);
        input.Pad().Move(1, w / 5 + h / 8, h / 2);
        for (auto _ : state) presenter.Prepare(false);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(output);
    TTF_Quit();
}

BENCHMARK(Compose)
    ->Args({1688, 780, 0})
    ->Args({1688, 780, 1})
    ->Args({640, 480, 0})
    ->Args({640, 480, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
