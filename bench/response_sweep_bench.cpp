// Option 8's sweep with its drawing: 321 points computed in the number model and each drawn by an
// absolute move, on a fresh graphics screen per run. Built with either wide real; the benchmark's
// label says which.
#include <benchmark/benchmark.h>

#include <string>

#include "console/graphics_screen.hpp"
#include "console/number_format.hpp"
#include "plot/response_sweep.hpp"

namespace {

constexpr const char* wideName = VOLTKIT_WIDE_IS_SOFT ? "software wide real" : "x87 long double";

void sweepWithDrawing(benchmark::State& state) {
    const float pi = 3.14159f;
    // 1 mH, 1 uF, 10 ohms, as typed: 1, 1 and 10.
    const vk::RlcCircuit circuit = vk::makeRlcCircuit(0.001f, 1e-6f, 10, pi);
    vk::GraphicsScreen screen;
    int points = 0;
    for (auto _ : state) {
        screen.clear();
        screen.drawString("BM15,200");
        float pointCounter = 0;
        points = 0;
        const vk::ResponsePeak peak =
            vk::sweepResponse(circuit, pointCounter, [&](const vk::SweepPoint& point) {
                std::string command = "M";
                command += vk::numberToText(point.x);
                command += ',';
                command += vk::numberToText(point.y);
                screen.drawString(command);
                ++points;
            });
        benchmark::DoNotOptimize(peak);
    }
    state.counters["points"] = points;
    state.SetLabel(wideName);
}
BENCHMARK(sweepWithDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
