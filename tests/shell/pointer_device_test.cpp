// The pointer routine, its dispatcher and the waits that use it, against a recording platform.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/builtin_lists.hpp"
#include "console/console.hpp"
#include "console/number_model.hpp"
#include "shell/key_wait.hpp"
#include "shell/pointer_device.hpp"
#include "support/fake_devices.hpp"

namespace vk {
namespace {

// Plays pointer readings one per read (the last one repeats) and records the services asked.
class RecordingDevices : public test::QuietDevices {
  public:
    // An empty string means no key is queued. The click test relies on this when it expects
    // lastKey to be empty after a wait that a button ended.
    std::string takeKey() override {
        if (keys.empty()) return "";
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
    void discardKeys() override { keys.clear(); }
    int pointerReset() override {
        calls.push_back("reset");
        return present;
    }
    void pointerShow() override { calls.push_back("show"); }
    void pointerHide() override { calls.push_back("hide"); }
    PointerReading pointerRead() override {
        calls.push_back("read");
        if (readings.size() > 1) {
            PointerReading reading = readings.front();
            readings.pop_front();
            return reading;
        }
        return readings.empty() ? PointerReading{} : readings.front();
    }
    void idle(const TextScreen&) override {
        calls.push_back("idle");
        // A wait whose end never comes would loop for ever, so the 101st idle throws and the test
        // fails instead of hanging.
        if (++idles > 100) throw std::runtime_error("the wait never ended");
        // One key moves across per idle, so the program can find it only on a pass after it has
        // waited. Keys put straight into `keys` are there from the first pass.
        if (!keysAtIdle.empty()) {
            keys.push_back(keysAtIdle.front());
            keysAtIdle.pop_front();
        }
    }

    // QuietDevices answers 0, no driver. Here a driver is the default, and a test without one must
    // set 0 before the pointer starts, since presence is taken at the start.
    int present = -1;
    std::deque<std::string> keys;
    std::deque<std::string> keysAtIdle;  // typed while the program waits, one per idle
    std::deque<PointerReading> readings;
    std::vector<std::string> calls;
    int idles = 0;
};

// Members are built in the order they are declared and each later one is given earlier ones, so
// devices must stay first and the wait last.
struct Fixture {
    RecordingDevices devices;
    Console console{devices, ValueLists(builtinListLines())};
    PointerDevice pointer{devices};
    KeyWait wait{console, pointer};

    // Clearing the calls drops the two resets of the start, so an expected call list begins with
    // the wait itself.
    void start() {
        pointer.startPointer(console.lists());
        devices.calls.clear();
    }
};

TEST(PointerDevice, StartFillsTheRoutineFromTheListsAndResetsTwice) {
    Fixture f;
    f.pointer.startPointer(f.console.lists());
    const std::uint8_t routine[] = {0xB8, 0x00, 0x00, 0x55, 0x8B, 0xEC, 0xCD, 0x33, 0x90,
                                    0x8B, 0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x02, 0x00};
    // Offset 8 now holds the status selector of the second reset.
    for (std::size_t i = 0; i < PointerStub::size; ++i) {
        EXPECT_EQ(f.pointer.stub().byte(i), routine[i]) << "offset " << i;
    }
    // This test calls startPointer directly because Fixture::start would clear the very calls
    // checked here.
    EXPECT_EQ(f.devices.calls, (std::vector<std::string>{"reset", "reset"}));
    EXPECT_EQ(f.pointer.present(), -1);
    // The read position stands at the first 5% value.
    ValueLists lists(builtinListLines());
    // A second set of lists, restored to the same line, supplies the expected value, so the number
    // itself need not be written here.
    lists.restoreList(fivePercentLine);
    EXPECT_EQ(f.console.lists().readNumber(), lists.readNumber());
}

TEST(PointerDevice, PresenceIsTheStatusOfTheSecondReset) {
    Fixture f;
    f.devices.present = 0;
    f.pointer.startPointer(f.console.lists());
    EXPECT_EQ(f.pointer.present(), 0);
}

TEST(PointerDevice, RowIsTheVerticalPositionOverEightHalvesToEven) {
    struct Case {
        int y;
        int row;
    };
    const Case cases[] = {{0, 0},  {3, 0},  {4, 0},    {5, 1},    {8, 1},   {12, 2},
                          {20, 2}, {28, 4}, {192, 24}, {196, 24}, {199, 25}};
    for (const Case& c : cases) {
        Fixture f;
        f.start();
        f.devices.readings = {{.x = 20, .y = c.y, .buttons = 1}};
        f.pointer.selectRead();
        f.pointer.readPointer();
        EXPECT_EQ(f.pointer.row(), c.row) << "y " << c.y;
        EXPECT_EQ(f.pointer.column(), 2) << "x 20 is 2.5 cells";
        EXPECT_EQ(f.pointer.buttons(), 1);
    }
}

TEST(PointerDevice, EveryPositionGoesToItsEighthRoundedAsTheNumberModelRounds) {
    Fixture f;
    f.start();
    for (int units = -32768; units <= 32767; ++units) {
        const std::int16_t expected = toInt16(static_cast<Wide>(units) / 8);
        // While x climbs from -32768 to 32767, y falls from 32767 to -32768. Both axes cover the
        // whole 16-bit range in one loop, and x and y are never equal.
        f.devices.readings = {{.x = units, .y = -1 - units, .buttons = 0}};
        f.pointer.selectRead();
        f.pointer.readPointer();
        // ASSERT stops at the first mismatch, which keeps a wrong rounding from printing thousands
        // of failures.
        ASSERT_EQ(f.pointer.column(), expected) << "x " << units;
        ASSERT_EQ(f.pointer.row(), toInt16(static_cast<Wide>(-1 - units) / 8))
            << "y " << -1 - units;
    }
}

TEST(KeyWait, WithoutADriverReadsKeysOnlyIdlesAndStillHides) {
    Fixture f;
    f.devices.present = 0;
    f.start();
    // The length is given because the text starts with a NUL, which would otherwise end the string
    // at once and leave it empty.
    f.devices.keysAtIdle = {std::string("\0;", 2)};
    f.wait.waitKeyOrClick();
    EXPECT_EQ(f.wait.lastKey(), std::string("\0;", 2));
    EXPECT_EQ(f.wait.pointerRow(), 0);
    // The pass that finds nothing hands over to the platform instead of polling again.
    EXPECT_EQ(f.devices.calls, (std::vector<std::string>{"idle", "hide"}));
}

TEST(KeyWait, AClickEndsTheWaitWithTheRowOfThatPass) {
    Fixture f;
    f.start();
    // The second reading is a move to row 72/8 = 9 with no button, the third a press at 48/8 = 6.
    // The wait must report 6, not the row it passed through.
    f.devices.readings = {{0, 0, 0}, {0, 8 * 9, 0}, {0, 8 * 6, 2}};
    f.wait.waitKeyOrClick();
    EXPECT_EQ(f.wait.lastKey(), "");
    EXPECT_EQ(f.wait.pointerRow(), 6);
    EXPECT_EQ(f.pointer.buttons(), 2);
    // A pass that finds nothing ends in an idle. The third read sees the button, so hide follows
    // it with no idle between.
    const std::vector<std::string> expected = {"show", "read", "idle", "read",
                                               "idle", "read", "hide"};
    EXPECT_EQ(f.devices.calls, expected);
}

TEST(KeyWait, AHeldButtonIsWaitedOutBeforeAPressCounts) {
    Fixture f;
    f.start();
    f.devices.readings = {{0, 0, 4}};
    f.wait.waitKeyOrClick();  // a middle press ends the first wait
    f.devices.calls.clear();
    // Still held, then let go, then a key.
    f.devices.readings = {{0, 0, 4}, {0, 0, 4}, {0, 0, 0}};
    f.devices.keys = {"k"};
    f.wait.waitKeyOrClick();
    EXPECT_EQ(f.wait.lastKey(), "k");
    // The third read sees the release and the fourth follows without an idle, because the wait
    // proper begins in the same turn. The last reading repeats, so that fourth read still finds no
    // button.
    const std::vector<std::string> expected = {"show", "read", "idle", "read",
                                               "idle", "read", "read", "hide"};
    EXPECT_EQ(f.devices.calls, expected);
}

}  // namespace
}  // namespace vk
