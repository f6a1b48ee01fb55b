/*
 * Reads numbers, whole numbers and texts from comma-separated lines through ValueLists, for the
 * built-in lists and for small lists written in the tests. One read position runs through the
 * items and on from line to line; restoreList puts it at the start of a given line. The order of
 * reads therefore counts, and a fault leaves the position on the item that caused it.
 */
#include "console/value_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "console/builtin_lists.hpp"
#include "console/number_model.hpp"
#include "support/case_name.hpp"
#include "support/fake_devices.hpp"

namespace vk {
namespace {

using test::PrintTo;

void expectFault(FaultKind kind, const std::function<void()>& operation) {
    try {
        operation();
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.kind(), kind);
    }
}

TEST(BuiltinLists, PointerRoutineBytesThenThe5PercentList) {
    ValueLists lists(builtinListLines());
    const std::vector<int> routine = {0xB8, 0x00, 0x00, 0x55, 0x8B, 0xEC, 0xCD, 0x33, 0x92,
                                      0x8B, 0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x02, 0x00};
    // The 18 reads also move the position: with no restoreList here, the 5% checks below hold only
    // if each byte has been taken.
    for (const int byte : routine) EXPECT_EQ(lists.readWhole(), byte);
    // The read position now stands at the 5% list.
    const std::vector<float> fivePercent = {100, 110, 120, 130, 150, 160, 180, 200, 220,
                                            240, 270, 300, 330, 360, 390, 430, 470, 510,
                                            560, 620, 680, 750, 820, 910, 1000};
    // The list holds tenths of these values: it starts 10, 11, 12, and the factor 10 brings them
    // to 100, 110, 120.
    for (const float value : fivePercent) EXPECT_EQ(lists.readNumber() * 10, value);
    EXPECT_EQ(lists.readNumber(), 100);  // the 1% list follows directly
}

TEST(BuiltinLists, OnePercentListFromItsLine) {
    ValueLists lists(builtinListLines());
    lists.restoreList(onePercentLine);
    const std::vector<float> onePercent = {
        100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147,
        150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221,
        226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332,
        340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499,
        511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732, 750,
        768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976, 1000};
    for (const float value : onePercent) EXPECT_EQ(lists.readNumber(), value);
    EXPECT_EQ(lists.readText(), "M");  // the suffix line follows
}

TEST(BuiltinLists, LinesHoldTheirItemsInTheirGroups) {
    const std::vector<std::string> lines = builtinListLines();
    // Stops the test on a mismatch, because the code below indexes `lines` by these constants.
    ASSERT_EQ(lines.size(), unitSuffixLine + 1);
    const auto items = [&](std::size_t line) {
        // Commas plus one is the item count as long as no quoted item has a comma in it.
        return std::count(lines[line].begin(), lines[line].end(), ',') + 1;
    };
    // The groups add up to 18, the number of routine bytes read in the first test.
    const std::vector<long> routineGroups = {3, 1, 2, 2, 1, 3, 2, 1, 3};
    for (std::size_t i = 0; i < routineGroups.size(); ++i) {
        EXPECT_EQ(items(pointerRoutineLine + i), routineGroups[i]) << i;
    }
    EXPECT_EQ(items(fivePercentLine), 22);
    EXPECT_EQ(items(fivePercentLine + 1), 3);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(items(onePercentLine + i), 14) << i;
    EXPECT_EQ(items(onePercentLine + 6), 13);
    EXPECT_EQ(items(unitSuffixLine), 14);
}

TEST(BuiltinLists, SuffixLineReadAlternatelyAsTextAndNumber) {
    ValueLists lists(builtinListLines());
    lists.restoreList(unitSuffixLine);
    struct Pair {
        const char* suffix;
        float multiplier;
    };
    for (const Pair pair : {Pair{"M", 1e6f}, Pair{"K", 1e3f}, Pair{"k", 1e3f}, Pair{"m", 1e-3f},
                            Pair{"u", 1e-6f}, Pair{"n", 1e-9f}, Pair{"p", 1e-12f}}) {
        EXPECT_EQ(lists.readText(), pair.suffix);
        EXPECT_EQ(lists.readNumber(), pair.multiplier) << pair.suffix;
    }
    // The suffix line is the last one, so nothing is left after its seven pairs.
    expectFault(FaultKind::outOfData, [&] { lists.readText(); });
}

TEST(ValueLists, ItemsAcrossLinesWithEmptyQuotedAndBlankItems) {
    // Blanks around an item are dropped, while a comma inside quotes belongs to the text. An empty
    // item reads as 0 or as "", and the comma ending the second line makes a third, empty item
    // there before the position moves to the next line.
    ValueLists lists({"1,,3", " \"a, b\" ,  two words  ,", "&H10, -2"});
    EXPECT_EQ(lists.readNumber(), 1);
    EXPECT_EQ(lists.readNumber(), 0);  // two commas in a row
    EXPECT_EQ(lists.readNumber(), 3);
    EXPECT_EQ(lists.readText(), "a, b");
    EXPECT_EQ(lists.readText(), "two words");
    EXPECT_EQ(lists.readText(), "");  // after the last comma of the line
    EXPECT_EQ(lists.readWhole(), 16);
    EXPECT_EQ(lists.readWhole(), -2);
    expectFault(FaultKind::outOfData, [&] { lists.readNumber(); });
    lists.restoreList(1);
    EXPECT_EQ(lists.readText(), "a, b");
}

struct FaultCase {
    const char* name;
    const char* line;
    // The values 0, 1 and 2 index `reads` in the test, so both must keep the same order.
    enum Kind { number, whole, text } kind;
    FaultKind fault;
};

class ValueListFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ValueListFaults, FaultLeavesTheReadPositionOnTheItem) {
    const FaultCase& c = GetParam();
    ValueLists lists({c.line, "after"});
    const std::function<void()> reads[] = {[&] { lists.readNumber(); }, [&] { lists.readWhole(); },
                                           [&] { lists.readText(); }};
    expectFault(c.fault, reads[c.kind]);
    // The second read must fail in the same way. Had the position moved on, "12abc,3" would now
    // give 3 without a fault, and "1E39" would meet "after" and give a syntax error instead of an
    // overflow.
    expectFault(c.fault, reads[c.kind]);
}

// 1E39 is above the largest 32-bit real, about 3.4E38, and 40000 is above 32767, the largest
// signed 16-bit whole number.
INSTANTIATE_TEST_SUITE_P(
    Items, ValueListFaults,
    testing::Values(
        FaultCase{"textAsNumber", "abc", FaultCase::number, FaultKind::syntaxError},
        FaultCase{"numberWithTrailingText", "12abc,3", FaultCase::number, FaultKind::syntaxError},
        FaultCase{"textAfterClosingQuote", "\"ab\"c", FaultCase::text, FaultKind::syntaxError},
        FaultCase{"numberBeyondSingle", "1E39", FaultCase::number, FaultKind::overflow},
        FaultCase{"wholeBeyond16Bits", "40000", FaultCase::whole, FaultKind::overflow},
        FaultCase{"pointWithPercent", "1.5%", FaultCase::number, FaultKind::typeMismatch}),
    test::CaseName{});

TEST(ValueLists, ReadingStartsAgainAtTheRestoredLineAfterExhaustion) {
    ValueLists lists({"1", "2"});
    lists.readNumber();
    lists.readNumber();
    expectFault(FaultKind::outOfData, [&] { lists.readNumber(); });
    lists.restoreList(1);
    EXPECT_EQ(lists.readNumber(), 2);
    // A line past the end is accepted here; the fault comes with the next read.
    lists.restoreList(5);
    expectFault(FaultKind::outOfData, [&] { lists.readText(); });
}

TEST(ValueLists, FailedNumberReadLeavesTheItemForAText) {
    ValueLists lists({"abc,1"});
    expectFault(FaultKind::syntaxError, [&] { lists.readNumber(); });
    EXPECT_EQ(lists.readText(), "abc");
    EXPECT_EQ(lists.readNumber(), 1);
}

}  // namespace
}  // namespace vk
