// The solvers' rule tables on their own, without a screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculators/calculators.hpp"
#include "calculators/resistor_network.hpp"
#include "console/builtin_lists.hpp"
#include "console/number_format.hpp"

namespace vk {
namespace {

// Runs the action and returns the kind of the Fault it throws, so a test can compare it directly.
// Any other exception passes through to the test framework.
FaultKind faultOf(auto&& action) {
    try {
        action();
    } catch (const Fault& fault) {
        return fault.kind();
    }
    ADD_FAILURE() << "no fault raised";
    // Needed only because a value must be returned. ADD_FAILURE has already failed the test, so
    // even a caller that expects this very kind does not pass.
    return FaultKind::syntaxError;
}

// The quantities are listed as volts, amps, ohms, watts. A 0 in given stands for a value that is
// not known, and a 0 in expected means that no rule filled it in.
struct OhmsLawCase {
    const char* name;
    OhmsLawQuantities given;
    OhmsLawQuantities expected;
};

TEST(OhmsLawRules, DeriveTheOtherTwoFromAnyTwo) {
    // With 100 ohms and 1 watt, volts are the root of 1 * 100 = 10 and amps the root of 1 / 100 =
    // 0.1. The last two cases show that a rule needs two positive inputs: -5 volts with 2 amps
    // leaves ohms and watts at 0.
    const std::vector<OhmsLawCase> cases{
        {"volts and amps", {12, 2, 0, 0}, {12, 2, 6, 24}},
        {"volts and ohms", {12, 0, 4, 0}, {12, 3, 4, 36}},
        {"ohms and watts by the square root", {0, 0, 100, 1}, {10, 0.1f, 100, 1}},
        {"amps and watts", {0, 2, 0, 24}, {12, 2, 6, 24}},
        {"volts and watts", {10, 0, 0, 5}, {10, 0.5f, 20, 5}},
        {"a single value derives nothing", {0, 0, 7.5f, 0}, {0, 0, 7.5f, 0}},
        {"a negative value is not used", {-5, 2, 0, 0}, {-5, 2, 0, 0}},
    };
    for (const OhmsLawCase& c : cases) {
        OhmsLawQuantities q = c.given;
        applyOhmsLawRules(q);
        // The comparisons are exact, so each derived value must be the same 32-bit float as the
        // literal, for example 0.1f for the amps of the square root case.
        EXPECT_EQ(q.volts, c.expected.volts) << c.name;
        EXPECT_EQ(q.amps, c.expected.amps) << c.name;
        EXPECT_EQ(q.ohms, c.expected.ohms) << c.name;
        EXPECT_EQ(q.watts, c.expected.watts) << c.name;
    }
}

TEST(OhmsLawRules, AStoreOutOfRangeFaultsAndKeepsTheOldValue) {
    OhmsLawQuantities q{1e30f, 1e30f, 0, 0};
    // Volts over amps gives 1 and fits. Volts times amps gives 1E+60, beyond the largest 32-bit
    // float of about 3.4E+38, so that store faults. The rules work on q in place, which is why
    // results stored earlier are still there afterwards.
    EXPECT_EQ(faultOf([&] { applyOhmsLawRules(q); }), FaultKind::overflow);
    EXPECT_EQ(q.ohms, 1.0f);   // stored before the fault
    EXPECT_EQ(q.watts, 0.0f);  // 1E+60 was never stored
}

// The value as the screen shows it through "#########.####", without the leading blanks.
std::string shown(const Number& value) {
    std::string text = layoutPicture("#########.####", value);
    // Removes the padding on the left, so expected texts need not count blanks. The text must hold
    // at least one other character, since substr throws when the search finds none.
    return text.substr(text.find_first_not_of(' '));
}

struct ReactanceCase {
    const char* name;
    ReactanceQuantities given;  // base units
    // Millihenrys, microfarads (64-bit), kilohertz, ohms, ohms, Q; "" where the value is not shown.
    std::array<const char*, 6> expected;
};

// Scales each quantity from base units to its display unit in Wide arithmetic and narrows it once
// before formatting. The capacitance is narrowed to 64 bits and the other scaled values to 32, so
// the last digits shown depend on that choice.
std::array<std::string, 6> shownReactance(const ReactanceQuantities& q) {
    // The held value decides whether anything is shown, not the scaled one. Zero and negative
    // values both give an empty text, so the two cannot be told apart in the result.
    auto part = [](float held, Number value) { return held > 0 ? shown(value) : std::string(); };
    return {part(q.inductance, toSingle(Wide{q.inductance} * 1000)),
            part(q.capacitance, toDouble(Wide{q.capacitance} * 1000000.0)),
            part(q.frequency, toSingle(Wide{q.frequency} / 1000)),
            part(q.reactance, q.reactance),
            part(q.resistance, q.resistance),
            part(q.qFactor, q.qFactor)};
}

TEST(ReactanceRules, TwoPassesDeriveWhatTheKnownValuesAllow) {
    // The expected digits depend on this short pi: 2 * 3.14159 * 1500 * 0.01 shows as 94.2477,
    // while a fuller pi would show 94.2478.
    const float pi = 3.14159f;
    // In the third case Q times R is 50 * 2 = 100 ohms. Only once this X is held can 100 / (2 * pi
    // * 10000) give an inductance of 1.5916 mH, which is why a second pass is needed. In the first
    // case Q is X over R, 31.6228 / 10 = 3.1623.
    const std::vector<ReactanceCase> cases{
        {"L and C give F, then X and Q",
         {0.001f, toSingle(Wide{1} / 1000000.0), 0, 0, 10, 0},
         {"1.0000", "1.0000", "5.0329", "31.6228", "10.0000", "3.1623"}},
        {"F and X give L and C",
         {0, 0, 1000, 100, 5, 0},
         {"15.9155", "1.5916", "1.0000", "100.0000", "5.0000", "20.0000"}},
        {"R and Q give X on the first pass, L and C on the second",
         {0, 0, 10000, 0, 2, 50},
         {"1.5916", "0.1592", "10.0000", "100.0000", "2.0000", "50.0000"}},
        {"L and F", {0.01f, 0, 1500, 0, 0, 0}, {"10.0000", "1.1258", "1.5000", "94.2477", "", ""}},
        {"a negative L is neither used nor shown",
         {-0.001f, 0, 0, 0, 0, 0},
         {"", "", "", "", "", ""}},
    };
    for (const ReactanceCase& c : cases) {
        ReactanceQuantities q = c.given;
        applyReactanceRules(q, pi);
        const auto actual = shownReactance(q);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], c.expected[i]) << c.name << ", quantity " << i;
        }
    }
}

TEST(ReactanceRules, ARuleOverwritesAnEnteredOutput) {
    // Rule 1 (F and L) comes first and replaces the entered capacitance.
    ReactanceQuantities q{0.001f, 1e-6f, 7000, 0, 0, 0};
    // At 7000 Hz and 1 mH the reactance is about 43.98 ohms, and the capacitance that matches it
    // is about 0.517 microfarads instead of the entered 1.
    applyReactanceRules(q, 3.14159f);
    EXPECT_NE(q.capacitance, 1e-6f);
    // The replaced capacitance resonates with 1 mH at 7000 Hz, so the frequency must agree with
    // the entered one to within rounding, even when it is worked out again from L and C.
    EXPECT_NEAR(q.frequency, 7000, 0.01);
    EXPECT_NEAR(q.reactance, 2 * 3.14159 * 7000 * 0.001, 1e-4);
}

// Shows capacitance in microfarads and time in milliseconds; resistance and the two voltages are
// shown as held. A value that is not above zero gives an empty text.
std::array<std::string, 5> shownCapacitor(const CapacitorRiseQuantities& q) {
    auto part = [](float held, Number value) { return held > 0 ? shown(value) : std::string(); };
    return {part(q.capacitance, toDouble(Wide{q.capacitance} * 1000000.0)),
            part(q.seriesResistance, q.seriesResistance), part(q.supplyVolts, q.supplyVolts),
            part(q.elapsedTime, toSingle(Wide{q.elapsedTime} * 1000)),
            part(q.instantVolts, q.instantVolts)};
}

TEST(CapacitorRiseSteps, AnyFourGiveTheFifth) {
    const float microfarad = toSingle(Wide{1} / 1000000.0);
    const float millisecond = toSingle(Wide{1} / 1000);
    struct Case {
        const char* name;
        CapacitorRiseQuantities given;
        std::array<const char*, 5> expected;
    };
    // R times C is 1000 * 1E-6 = 1 ms, so after 1 ms the voltage is 10 * (1 - 1/e) = 6.3212. The
    // other cases start from that voltage cut to four decimals, which is why the resistance comes
    // back as 1000.0016 and not 1000.0000.
    const std::vector<Case> cases{
        {"voltage",
         {microfarad, 1000, 10, millisecond, 0},
         {"1.0000", "1000.0000", "10.0000", "1.0000", "6.3212"}},
        {"time",
         {microfarad, 1000, 10, 0, 6.3212f},
         {"1.0000", "1000.0000", "10.0000", "1.0000", "6.3212"}},
        {"capacity",
         {0, 1000, 10, millisecond, 6.3212f},
         {"1.0000", "1000.0000", "10.0000", "1.0000", "6.3212"}},
        {"resistance",
         {microfarad, 0, 10, millisecond, 6.3212f},
         {"1.0000", "1000.0016", "10.0000", "1.0000", "6.3212"}},
        {"supply",
         {microfarad, 1000, 0, millisecond, 6.3212f},
         {"1.0000", "1000.0000", "10.0000", "1.0000", "6.3212"}},
        {"two missing: nothing",
         {microfarad, 0, 10, 0, 5},
         {"1.0000", "", "10.0000", "", "5.0000"}},
        {"a negative resistance is neither used nor replaced",
         {microfarad, -1000, 10, millisecond, 5},
         {"1.0000", "", "10.0000", "1.0000", "5.0000"}},
    };
    for (const Case& c : cases) {
        CapacitorRiseQuantities q = c.given;
        applyCapacitorRiseSteps(q);
        const auto actual = shownCapacitor(q);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], c.expected[i]) << c.name << ", quantity " << i;
        }
        // A negative resistance is shown as an empty text, just like a missing one, so the held
        // value is compared as well to prove that no step changed it.
        if (c.given.seriesResistance < 0) {
            EXPECT_EQ(q.seriesResistance, c.given.seriesResistance);
        }
    }
}

TEST(CapacitorRiseSteps, StepOneReplacesAGivenVoltage) {
    CapacitorRiseQuantities q{1e-6f, 1000, 10, 0.001f, 2};
    // All five values are given. The four inputs of the voltage step are known, so it runs without
    // asking whether a voltage is there, and 2 becomes 10 * (1 - 1/e).
    applyCapacitorRiseSteps(q);
    EXPECT_NEAR(q.instantVolts, 6.3212, 1e-4);
}

TEST(CapacitorRiseSteps, AVoltageAtOrAboveTheSupplyFaultsAtTheLogarithm) {
    // Solving for time takes the logarithm of 1 - volts / supply. That is log(0) at 10 volts and
    // the log of -0.2 at 12. The fault comes before the store, so the elapsed time is still 0.
    for (float volts : {10.0f, 12.0f}) {
        CapacitorRiseQuantities q{1e-6f, 1000, 10, 0, volts};
        EXPECT_EQ(faultOf([&] { applyCapacitorRiseSteps(q); }), FaultKind::illegalFunctionCall)
            << volts;
        EXPECT_EQ(q.elapsedTime, 0.0f);
    }
}

// Everything but the resistance is held in base units and shown times 1000: millihenrys, milliamps
// and milliseconds. The resistance is shown in ohms as held.
std::array<std::string, 5> shownInductor(const InductorRiseQuantities& q) {
    auto part = [](float held) {
        return held > 0 ? shown(toSingle(Wide{held} * 1000)) : std::string();
    };
    return {part(q.inductance), q.seriesResistance > 0 ? shown(q.seriesResistance) : std::string(),
            part(q.steadyCurrent), part(q.elapsedTime), part(q.instantCurrent)};
}

TEST(InductorRiseSteps, AnyFourGiveTheFifthAndTheLaterStepsRecompute) {
    const float milli = toSingle(Wide{1} / 1000);  // 10 mH, 100 mA and 1 ms held as below
    const float tenMilli = toSingle(Wide{10} / 1000);
    const float hundredMilli = toSingle(Wide{100} / 1000);
    const float current = toSingle(Wide{63.212f} / 1000);
    struct Case {
        const char* name;
        InductorRiseQuantities given;
        std::array<const char*, 5> expected;
    };
    // L over R is 0.01 / 10 = 1 ms, so after 1 ms the current is 100 * (1 - 1/e) = 63.2121 mA.
    // Cases that enter 63.212 start slightly lower, and the steady current derived from it is
    // 99.9999. After 15 time constants 1 - I / Iss is only about 3E-7, of which a 32-bit current
    // keeps just a few bits, so the recomputed inductance is 9.9826. A negative resistance is
    // replaced here, unlike in the capacitor steps.
    const std::vector<Case> cases{
        {"current, with L, T and Iss recomputed",
         {tenMilli, 10, hundredMilli, milli, 0},
         {"10.0000", "10.0000", "100.0000", "1.0000", "63.2121"}},
        {"time",
         {tenMilli, 10, hundredMilli, 0, current},
         {"10.0000", "10.0000", "100.0000", "1.0000", "63.2120"}},
        {"inductance",
         {0, 10, hundredMilli, milli, current},
         {"10.0000", "10.0000", "100.0000", "1.0000", "63.2120"}},
        {"resistance, replacing a negative one",
         {tenMilli, -5, hundredMilli, milli, current},
         {"10.0000", "10.0000", "100.0000", "1.0000", "63.2120"}},
        {"steady current",
         {tenMilli, 10, 0, milli, current},
         {"10.0000", "10.0000", "99.9999", "1.0000", "63.2120"}},
        {"at 15 ms the current is nearly Iss and L comes out low",
         {tenMilli, 10, hundredMilli, toSingle(Wide{15} / 1000), 0},
         {"9.9826", "10.0000", "100.0000", "15.0000", "100.0000"}},
        {"two missing: nothing",
         {tenMilli, 0, hundredMilli, 0, current},
         {"10.0000", "", "100.0000", "", "63.2120"}},
    };
    for (const Case& c : cases) {
        InductorRiseQuantities q = c.given;
        applyInductorRiseSteps(q);
        const auto actual = shownInductor(q);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], c.expected[i]) << c.name << ", quantity " << i;
        }
    }
}

// Solving for a missing value takes the logarithm of 1 - current / steady current, which needs a
// current below the steady one. After 20 time constants the difference is about 2E-9 of the steady
// current, less than a 32-bit float can hold, so the first case reaches log(0) without an entered
// current.
TEST(InductorRiseSteps, ACurrentAtOrAboveTheSteadyCurrentFaults) {
    const float hundredMilli = toSingle(Wide{100} / 1000);
    // At 20 ms step 2 stores the steady current itself and step 3 takes the log of 0.
    const std::vector<InductorRiseQuantities> cases{
        {0.01f, 10, hundredMilli, 0.02f, 0},
        {0.01f, 10, hundredMilli, 0, hundredMilli},
        {0.01f, 10, hundredMilli, 0, 0.12f},
    };
    for (const InductorRiseQuantities& given : cases) {
        // The steps may change q before they fault, so they work on a copy and the failure message
        // prints the values as given.
        InductorRiseQuantities q = given;
        EXPECT_EQ(faultOf([&] { applyInductorRiseSteps(q); }), FaultKind::illegalFunctionCall)
            << given.elapsedTime << " " << given.instantCurrent;
    }
}

// Loads both standard value tables from the built-in lists. The framework builds a new fixture for
// each test, so a test cannot disturb the series of another.
class StandardSeriesTest : public ::testing::Test {
  protected:
    StandardSeries series = [] {
        ValueLists lists(builtinListLines());
        // Sets the reading position to the 5% values. The loader is given no position of its own,
        // so this has to come before it.
        lists.restoreList(fivePercentLine);
        return loadStandardSeries(lists);
    }();
};

TEST_F(StandardSeriesTest, LoadsBothDecadesFromTheValueLists) {
    // Both ends of the decade are entries: 24 values plus the closing 1000 make 25 here, and 96
    // plus 1000 make 97 in the 1% table. The tests below rely on 1000 being present as the upper
    // end.
    const std::array<float, 25> fivePercent{100, 110, 120, 130, 150, 160, 180, 200, 220,
                                            240, 270, 300, 330, 360, 390, 430, 470, 510,
                                            560, 620, 680, 750, 820, 910, 1000};
    const std::array<float, 97> onePercent{
        100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147,
        150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221,
        226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332,
        340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499,
        511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750,
        768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976, 1000};
    EXPECT_EQ(series.fivePercent, fivePercent);
    EXPECT_EQ(series.onePercent, onePercent);
}

TEST_F(StandardSeriesTest, NearestStandardTakesTheFirstWindowThatHoldsTheValue) {
    struct Case {
        const char* name;
        float value;
        float fivePercent;
        float onePercent;
    };
    // The border between two entries is their midpoint. 105 lies halfway between 100 and 110 and
    // goes up to 110, while 104.99 stays at 100. 470 is a 5% entry, but in the 1% table it lies
    // above 469.5, the midpoint of 464 and 475, and becomes 475. A value that no window holds
    // gives 0.
    const std::vector<Case> cases{
        {"lower end", 100, 100, 100},
        {"upper end", 1000, 1000, 1000},
        {"midpoint takes the upper entry", 105, 110, 105},
        {"just below a 5% midpoint", 104.99f, 100, 105},
        {"an entry yields itself", 470, 470, 475},
        {"below the first midpoint of the pair", 690, 680, 698},
        {"above the midpoint", 149.855f, 150, 150},
        {"below the decade", 99.99f, 0, 0},
        {"just above the decade", 1000.0001f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestStandard(series.fivePercent, fivePercentLastWindow, c.value),
                  c.fivePercent)
            << c.name;
        EXPECT_EQ(nearestStandard(series.onePercent, onePercentLastWindow, c.value), c.onePercent)
            << c.name;
    }
}

TEST_F(StandardSeriesTest, NetworkTotalsAndTheirStandardValues) {
    struct Case {
        const char* name;
        std::vector<float> values;
        // Series total, 5%, 1%, then parallel total, 5%, 1%, as shown.
        std::array<const char*, 6> expected;
    };
    // 4700 and 2200 in series make 6900. Brought into the decade this is 690, which gives 680 and
    // 698, and scaled back 6800 and 6980. In parallel they make 1498.5507, or 149.855 in the
    // decade, and both tables give 150. A standard value of 0.0000 means that no window held the
    // scaled total.
    const std::vector<Case> cases{
        {"worked example",
         {4700, 2200},
         {"6900.0000", "6800.0000", "6980.0000", "1498.5507", "1500.0000", "1500.0000"}},
        {"a single 4700",
         {4700},
         {"4700.0000", "4700.0000", "4750.0000", "4700.0000", "4700.0000", "4750.0000"}},
        {"a single 1000: the reciprocal of the 32-bit reciprocal",
         {1000},
         {"1000.0000", "1000.0000", "1000.0000", "999.9999", "1000.0000", "1000.0000"}},
        {"a series total on the 5% midpoint",
         {5, 5.5f},
         {"10.5000", "11.0000", "10.5000", "2.6190", "2.7000", "2.6100"}},
        {"a total held as 123456792",
         {123456789.0f},
         {"123456792.0000", "120000000.0000", "124000000.0000", "123456792.0000", "120000000.0000",
          "124000000.0000"}},
        {"a hair above a power of ten falls outside the tables",
         {0.001f},
         {"0.0010", "0.0000", "0.0000", "0.0010", "0.0000", "0.0000"}},
    };
    for (const Case& c : cases) {
        // The sums start from zero for each case. All resistors must be added before networkTotals
        // reads them, as it sees only the accumulated series and reciprocal sums.
        NetworkSums sums;
        for (float value : c.values) addResistor(sums, value);
        const NetworkTotals totals = networkTotals(sums, series);
        const std::array<std::string, 6> actual{shown(totals.series),
                                                shown(totals.seriesStandard.fivePercent),
                                                shown(totals.seriesStandard.onePercent),
                                                shown(totals.parallel),
                                                shown(totals.parallelStandard.fivePercent),
                                                shown(totals.parallelStandard.onePercent)};
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i], c.expected[i]) << c.name << ", value " << i;
        }
    }
}

TEST_F(StandardSeriesTest, ATotalOfZeroOrBelowFaultsAtItsLogarithm) {
    const std::vector<std::vector<float>> cases{{-5}, {100, -100}};
    for (const auto& values : cases) {
        NetworkSums sums;
        for (float value : values) addResistor(sums, value);
        // 1/100 has no exact binary form, so 100 and -100 leave a small remainder in the
        // reciprocal sum. With a sum other than zero the parallel total does not divide by zero,
        // and the expected fault belongs to the logarithm of a total that is zero or negative.
        ASSERT_NE(sums.reciprocalSum, 0.0f);
        EXPECT_EQ(faultOf([&] { networkTotals(sums, series); }), FaultKind::illegalFunctionCall)
            << values.size();
    }
}

TEST(NetworkSums, ReciprocalsOfTwoAndMinusTwoCancelExactly) {
    NetworkSums sums;
    addResistor(sums, 2);
    addResistor(sums, -2);
    // 1/2 is exact in binary, so adding and removing it leaves a true zero, unlike the reciprocals
    // of 100 and -100 in the test above.
    EXPECT_EQ(sums.reciprocalSum, 0.0f);
    EXPECT_EQ(sums.seriesSum, 0.0f);
}

}  // namespace
}  // namespace vk
