#include "plot/response_sweep.hpp"

namespace vk {

ResponsePeak sweepResponse(const RlcCircuit& circuit, float pi, float& pointCounter,
                           const PointSink& drawPoint) {
    ResponsePeak peak;
    const float stopHz = toSingle(Wide{circuit.resonanceHz} * 2);
    const float stepHz = toSingle(divide(circuit.spanHz, 320));
    float frequencyHz = toSingle(Wide{0.5} * circuit.resonanceHz);
    while (frequencyHz <= stopHz) {
        const float ratio = outputRatio(circuit, frequencyHz, pi);
        const Wide levelDb = decibels(ratio);
        const float belowTopDb = toSingle(circuit.topDb - levelDb);
        // Only a strictly greater ratio replaces the peak: of equal maxima the first stays.
        if (ratio > peak.ratio) peak = {ratio, frequencyHz, pointCounter};
        pointCounter = toSingle(Wide{pointCounter} + 1);
        const std::int32_t y = toInt32(divide(190, circuit.topDb) * belowTopDb);
        drawPoint({pointCounter, y, frequencyHz, toSingle(levelDb)});
        frequencyHz = toSingle(Wide{frequencyHz} + stepHz);
    }
    return peak;
}

}  // namespace vk
