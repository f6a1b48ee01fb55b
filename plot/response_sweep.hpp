#pragma once
// The frequency sweep from f0 / 2 to 2 f0: one plotted point per step, and the highest level met.
#include <cstdint>
#include <functional>

#include "plot/rlc_circuit.hpp"

namespace vk {

struct ResponsePeak {
    float ratio = 0;
    float frequencyHz = 0;
    float index = 0;  // the point counter before the peak's point
};

// One point of the sweep: x counts 1, 2, 3, ..., y is the pixel row of its level; the frequency
// and the level (output over input in dB) it stands for, each as stored.
struct SweepPoint {
    float x = 0;
    std::int32_t y = 0;
    float frequencyHz = 0;
    float levelDb = 0;
};

using PointSink = std::function<void(const SweepPoint& point)>;

// Sweeps while f <= 2 f0 in steps of span / 320, every value stored as a 32-bit real, and hands
// each point to drawPoint. pointCounter is the program-wide counter x and is advanced per point.
ResponsePeak sweepResponse(const RlcCircuit& circuit, float& pointCounter,
                           const PointSink& drawPoint);

}  // namespace vk
