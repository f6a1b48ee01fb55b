// The circuit values and the sweep, with every value stored as a 32-bit real.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plot/response_sweep.hpp"
#include "support/case_name.hpp"

namespace vk {
namespace {

constexpr float pi = 3.14159f;

struct SweepRecord {
    std::vector<float> xs;
    std::map<int, std::int32_t> yAt;  // y by x
    ResponsePeak peak;
};

// Entries as typed: millihenrys, microfarads, ohms.
RlcCircuit circuitFromEntries(float inductanceMh, float capacitanceUf, float resistanceOhm) {
    return makeRlcCircuit(toSingle(divide(inductanceMh, 1000)),
                          toSingle(divide(capacitanceUf, 1000000)), resistanceOhm, pi);
}

SweepRecord sweep(const RlcCircuit& circuit) {
    SweepRecord record;
    float counter = 0;
    record.peak = sweepResponse(circuit, counter, [&record](const SweepPoint& point) {
        record.xs.push_back(point.x);
        record.yAt[static_cast<int>(point.x)] = point.y;
    });
    EXPECT_EQ(counter, static_cast<float>(record.xs.size()));
    return record;
}

TEST(RlcCircuit, ValuesOfTheWorkedCircuit) {
    const RlcCircuit circuit = circuitFromEntries(1, 1, 10);
    EXPECT_FLOAT_EQ(circuit.inductanceH, 0.001f);
    EXPECT_FLOAT_EQ(circuit.capacitanceF, 0.000001f);
    EXPECT_NEAR(circuit.resonanceHz, 5032.925, 0.001);
    EXPECT_NEAR(circuit.q, 3.16228, 0.00001);
    EXPECT_FLOAT_EQ(circuit.topDb, 14.0f);
    EXPECT_NEAR(circuit.spanHz, 1.5 * 5032.925, 0.01);
}

struct SweepCase {
    const char* name;
    float inductanceMh, capacitanceUf, resistanceOhm;
    std::size_t points;
    float peakIndex;
    double peakRatio, peakHz;
};

class SweepTable : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepTable, PointCountAndPeak) {
    const SweepCase& c = GetParam();
    const SweepRecord record =
        sweep(circuitFromEntries(c.inductanceMh, c.capacitanceUf, c.resistanceOhm));
    ASSERT_EQ(record.xs.size(), c.points);
    for (std::size_t i = 0; i < record.xs.size(); ++i) EXPECT_EQ(record.xs[i], float(i + 1));
    EXPECT_EQ(record.peak.index, c.peakIndex);
    EXPECT_NEAR(record.peak.ratio, c.peakRatio, c.peakRatio * 1e-5);
    EXPECT_NEAR(record.peak.frequencyHz, c.peakHz, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, SweepTable,
    testing::Values(
        // The sum of the steps reaches 2 f0 exactly: 321 points.
        SweepCase{"worked_circuit", 1, 1, 10, 321, 112, 3.351455, 5158.744},
        // The rounded sums pass 2 f0 at the last step: 320 points.
        SweepCase{"sum_passes_stop", 1, 10, 0.1f, 320, 107, 95.59513, 1594.0415},
        // A resonance sharper than the step: the largest ratio met is far below Q.
        SweepCase{"sharp_resonance", 100, 0.01f, 1, 321, 107, 319.2785, 5040.785},
        // Rising over the whole band: the peak is the last point.
        SweepCase{"rising_to_the_end", 1, 1, 1000, 321, 320, 1.000873, 10065.84}),
    test::CaseName{});

TEST(ResponseSweep, PixelRowsOfTheWorkedCircuit) {
    const SweepRecord record = sweep(circuitFromEntries(1, 1, 10));
    // Below the screen at the band's start, 47 at the peak, the last two points beyond the edge.
    const std::map<int, std::int32_t> expected = {{1, 302},  {2, 300},   {112, 47},  {113, 47},
                                                  {114, 48}, {200, 119}, {319, 157}, {321, 157}};
    for (const auto& [x, y] : expected) EXPECT_EQ(record.yAt.at(x), y) << "x=" << x;
}

TEST(ResponseSweep, EqualMaximaKeepTheFirst) {
    // A resistance that swamps both reactances makes the ratio exactly 1 at every point.
    RlcCircuit flat = circuitFromEntries(1, 1, 1e30f);
    const SweepRecord record = sweep(flat);
    EXPECT_EQ(record.peak.ratio, 1.0f);
    EXPECT_EQ(record.peak.index, 0.0f);
    EXPECT_FLOAT_EQ(record.peak.frequencyHz, flat.resonanceHz / 2);
}

TEST(ResponseSweep, CounterContinuesFromItsValue) {
    float counter = 7;
    std::vector<float> xs;
    const ResponsePeak peak =
        sweepResponse(circuitFromEntries(1, 1, 10), counter,
                      [&xs](const SweepPoint& point) { xs.push_back(point.x); });
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.front(), 8.0f);
    EXPECT_EQ(peak.index, 7.0f + 112.0f);
}

struct FaultCase {
    const char* name;
    float inductanceMh, capacitanceUf, resistanceOhm;
    FaultKind kind;
};

class CircuitFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CircuitFaults, RaiseTheirFault) {
    const FaultCase& c = GetParam();
    try {
        circuitFromEntries(c.inductanceMh, c.capacitanceUf, c.resistanceOhm);
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CircuitFaults,
    testing::Values(
        // The root of a negative product.
        FaultCase{"negative_inductance", -1, 1, 10, FaultKind::illegalFunctionCall},
        FaultCase{"negative_capacitance", 1, -1, 10, FaultKind::illegalFunctionCall},
        // A negative Q has no logarithm.
        FaultCase{"negative_resistance", 1, 1, -10, FaultKind::illegalFunctionCall},
        FaultCase{"both_negative", -1, -1, 10, FaultKind::illegalFunctionCall},
        // A resonant frequency beyond the 32-bit range.
        FaultCase{"resonance_too_high", 1e-38f, 1e-38f, 1, FaultKind::overflow}),
    test::CaseName{});

TEST(RlcCircuit, AllNegativeGivesAPositiveQ) {
    const RlcCircuit circuit = circuitFromEntries(-1, -1, -10);
    EXPECT_NEAR(circuit.q, 3.16228, 0.00001);
}

TEST(ResponseSweep, TopOfZeroFaultsAtTheFirstPoint) {
    RlcCircuit circuit = circuitFromEntries(1, 1, 10);
    circuit.topDb = 0;
    float counter = 0;
    int drawn = 0;
    try {
        sweepResponse(circuit, counter, [&drawn](const SweepPoint&) { ++drawn; });
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), FaultKind::divisionByZero);
    }
    EXPECT_EQ(drawn, 0);
}

TEST(ResponseSweep, RowBeyondTheWholeNumberRangeFaults) {
    RlcCircuit circuit = circuitFromEntries(1, 1, 10);
    circuit.topDb = 1e-30f;  // 190 / top is about 2E+32 pixels per decibel
    float counter = 0;
    EXPECT_THROW(sweepResponse(circuit, counter, [](const SweepPoint&) {}), Fault);
}

}  // namespace
}  // namespace vk
