#include "plot/response_sweep.hpp"

#include <optional>

namespace vk {

ResponsePeak sweepResponse(const RlcCircuit& circuit, float& pointCounter,
                           const PointSink& drawPoint) {
    ResponsePeak peak;
    const float stopHz = toSingle(Wide{circuit.resonanceHz} * 2);
    const float stepHz = toSingle(divide(circuit.spanHz, 320));
    float frequencyHz = toSingle(Wide{0.5} * circuit.resonanceHz);
    // Taken once, at the first point: where it was first needed, so a fault comes in its place.
    std::optional<Wide> rowsPerDb;
    while (frequencyHz <= stopHz) {
        const float ratio = outputRatio(circuit, frequencyHz);
        const Wide levelDb = decibels(ratio);
        const float belowTopDb = toSingle(circuit.topDb - levelDb);
        // Only a strictly greater ratio replaces the peak: of equal maxima the first stays.
        if (ratio > peak.ratio) peak = {ratio, frequencyHz, pointCounter};
        pointCounter = toSingle(Wide{pointCounter} + 1);
        if (!rowsPerDb) rowsPerDb = divide(190, circuit.topDb);
        const std::int32_t y = toInt32(*rowsPerDb * belowTopDb);
        drawPoint({pointCounter, y, frequencyHz, toSingle(levelDb)});
        frequencyHz = toSingle(Wide{frequencyHz} + stepHz);
    }
    return peak;
}

}  // namespace vk
