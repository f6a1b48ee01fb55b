// Delivery of script events to the program, shots at waits, the end and the time out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/text_screen.hpp"
#include "platform/script/script_devices.hpp"

namespace vk {
namespace {

struct Fixture {
    explicit Fixture(const std::string& script, ScriptOptions options = {})
        : Fixture(KeyScriptReader(script), options) {}
    Fixture(KeyScriptReader script, const ScriptOptions& options)
        : devices(
              std::move(script), options,
              [this](const Shot& shot, const TextScreen&) { shots.push_back(shot); },
              [this] { return now; }) {}

    std::vector<std::string> shotNames() const {
        std::vector<std::string> names;
        for (const Shot& shot : shots) names.push_back(shot.name + " " + shot.state);
        return names;
    }

    std::chrono::nanoseconds now{};
    std::vector<Shot> shots;
    TextScreen screen;
    ScriptDevices devices;
};

TEST(ScriptDevices, KeysQueueAtOnceUpToThePointerChangeBehindThem) {
    Fixture f("ab{Click 5 1}c");
    EXPECT_EQ(f.devices.takeKey(), "a");
    // The click waits for "b" to be taken.
    EXPECT_EQ(f.devices.pointerRead().buttons, 0);
    EXPECT_EQ(f.devices.takeKey(), "b");
    EXPECT_EQ(f.devices.takeKey(), "");
    const PointerReading pressed = f.devices.pointerRead();
    EXPECT_EQ(pressed.buttons, 1);
    EXPECT_EQ(pressed.y, 32);
    EXPECT_EQ(pressed.x, 0);
    // "c" stays behind the release until that is applied.
    EXPECT_EQ(f.devices.takeKey(), "");
    EXPECT_EQ(f.devices.pointerRead().buttons, 0);
    EXPECT_EQ(f.devices.takeKey(), "c");
}

TEST(ScriptDevices, AWaitAppliesAPointerChangeThatWaitingKeysHoldBack) {
    Fixture f("{Press 1 1}x{Release}");
    EXPECT_EQ(f.devices.pointerRead().buttons, 1);
    EXPECT_EQ(f.devices.pointerRead().buttons, 1);  // "x" is not taken yet
    f.devices.idle(f.screen);
    EXPECT_EQ(f.devices.pointerRead().buttons, 0);
    EXPECT_EQ(f.devices.takeKey(), "x");
}

TEST(ScriptDevices, APauseEndsOnAKeyTypedAfterItAndKeepsTheKeysTypedAhead) {
    Fixture f("2{Pause}x5{Pause}{Shot s}y");
    EXPECT_TRUE(f.devices.takePause());
    // The pause ends on "x"; "2", typed before it, is still for the program.
    EXPECT_EQ(f.devices.takeKey(), "x");
    EXPECT_EQ(f.devices.takeKey(), "2");
    EXPECT_TRUE(f.devices.takePause());
    // Only "5" was typed before the second pause: the pause waits for the next key.
    EXPECT_EQ(f.devices.takeKey(), "");
    f.devices.idle(f.screen);
    EXPECT_EQ(f.devices.takeKey(), "y");
    EXPECT_EQ(f.devices.takeKey(), "5");
    EXPECT_FALSE(f.devices.takePause());
    EXPECT_EQ(f.devices.takeKey(), "");
}

TEST(ScriptDevices, ShotsWaitForAWaitAndHoldBackWhatFollows) {
    Fixture f("a{Shot one}b{Break}{Shot two}");
    EXPECT_EQ(f.devices.takeKey(), "a");
    EXPECT_EQ(f.devices.takeKey(), "");  // "b" is behind the shot
    EXPECT_FALSE(f.devices.takeBreak());
    f.devices.idle(f.screen);
    EXPECT_EQ(f.shotNames(), (std::vector<std::string>{"one running"}));
    EXPECT_EQ(f.devices.takeKey(), "b");
    EXPECT_TRUE(f.devices.takeBreak());
    EXPECT_FALSE(f.devices.takeBreak());
    f.devices.idle(f.screen);
    EXPECT_THROW(f.devices.idle(f.screen), ScriptStop);
    EXPECT_EQ(f.shotNames(),
              (std::vector<std::string>{"one running", "two running", "end running"}));
    // Once stopped, every device call stops the program again.
    EXPECT_THROW(f.devices.takeKey(), ScriptStop);
    f.devices.programLeft(f.screen, std::nullopt);
    EXPECT_EQ(f.shots.size(), 3u);
}

TEST(ScriptDevices, AnExitTakesTheRemainingShotsAndEnd) {
    Fixture f("9{Shot a}x{Shot b}");
    f.devices.programLeft(f.screen, 0);
    EXPECT_EQ(f.shotNames(), (std::vector<std::string>{"a exited", "b exited", "end exited"}));
    EXPECT_EQ(f.shots.back().exitStatus, 0);
}

TEST(ScriptDevices, WithoutAPointerResetGivesNoneAndPointerActionsArePassedOver) {
    ScriptOptions options;
    options.pointer = false;
    Fixture f("{Click 3 3}a{Press 1 1}b", options);
    EXPECT_EQ(f.devices.pointerReset(), 0);
    EXPECT_EQ(f.devices.pointerRead().buttons, 0);
    EXPECT_EQ(f.devices.takeKey(), "a");
    EXPECT_EQ(f.devices.takeKey(), "b");

    Fixture withPointer("a");
    EXPECT_NE(withPointer.devices.pointerReset(), 0);
}

TEST(ScriptDevices, CountsBeepsIntoTheShots) {
    Fixture f("");
    f.devices.beep();
    f.devices.beep();
    EXPECT_THROW(f.devices.idle(f.screen), ScriptStop);
    EXPECT_EQ(f.shots.at(0).beeps, 2);
}

TEST(ScriptDevices, AProgramThatStopsTakingInputWithoutWaitingTimesOut) {
    ScriptOptions options;
    options.timeoutSeconds = 2;
    Fixture f("a{Shot next}", options);
    f.now += std::chrono::milliseconds(1500);
    EXPECT_EQ(f.devices.takeKey(), "a");  // taking a key is progress
    f.now += std::chrono::milliseconds(1900);
    EXPECT_FALSE(f.devices.takeBreak());
    f.now += std::chrono::milliseconds(200);
    EXPECT_THROW(f.devices.takeBreak(), ScriptStop);
    f.devices.programLeft(f.screen, std::nullopt);
    EXPECT_EQ(f.shotNames(), (std::vector<std::string>{"next timeout"}));
    EXPECT_FALSE(f.shots[0].exitStatus.has_value());
}

// A clock read costs a call into JavaScript in the Node build: while the program calls the
// devices fast, the clock is read only now and then, yet the time out still comes on time.
TEST(ScriptDevices, ReadsTheClockSeldomWhileCallsComeFastAndStillTimesOutOnTime) {
    using std::chrono::microseconds;
    ScriptOptions options;
    options.timeoutSeconds = 0.01;
    std::chrono::nanoseconds now{};
    long reads = 0;
    ScriptDevices devices(
        KeyScriptReader(std::string(5000, 'x')), options, [](const Shot&, const TextScreen&) {},
        [&] {
            ++reads;
            return now;
        });
    // A key taken and a break looked for every 2 us: progress all along, no time out.
    long calls = 0;
    for (int key = 0; key < 5000; ++key) {
        now += microseconds(1);
        ASSERT_EQ(devices.takeKey(), "x");
        now += microseconds(1);
        ASSERT_FALSE(devices.takeBreak());
        calls += 2;
    }
    EXPECT_LT(reads, calls / 16);
    // Then no more input: the time out comes no earlier than due, and at most 1 ms late.
    const std::chrono::nanoseconds lastKey = now - microseconds(1);
    reads = 0;
    calls = 0;
    bool stopped = false;
    while (!stopped && now < std::chrono::seconds(1)) {
        now += microseconds(1);
        ++calls;
        try {
            devices.takeBreak();
        } catch (const ScriptStop&) {
            stopped = true;
        }
    }
    ASSERT_TRUE(stopped);
    EXPECT_GT(now - lastKey, std::chrono::milliseconds(10));
    EXPECT_LE(now - lastKey, std::chrono::milliseconds(11));
    EXPECT_LT(reads, calls / 16);
}

// The devices' own clock, the running time of the thread that plays the program.
TEST(ScriptDevices, TheTimeOutCountsTheTimeTheProgramRunsNotTheTimeItIsKeptWaiting) {
    ScriptOptions options;
    options.timeoutSeconds = 0.2;
    int notes = 0;
    // After the first key is taken the thread is kept from running for longer than the time
    // out, as on a loaded machine.
    options.progressNoted = [&notes] {
        if (++notes == 2) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    std::vector<Shot> shots;
    TextScreen screen;
    ScriptDevices devices(KeyScriptReader(std::string("ab")), options,
                          [&](const Shot& shot, const TextScreen&) { shots.push_back(shot); });
    EXPECT_EQ(devices.takeKey(), "a");
    EXPECT_EQ(devices.takeKey(), "b");
    EXPECT_THROW(devices.idle(screen), ScriptStop);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].state, "running");

    // A program that runs on without taking input still times out.
    ScriptDevices spinning(KeyScriptReader(std::string("a")), options,
                           [&](const Shot& shot, const TextScreen&) { shots.push_back(shot); });
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool stopped = false;
    while (!stopped && std::chrono::steady_clock::now() < patience) {
        try {
            spinning.takeBreak();
        } catch (const ScriptStop&) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    spinning.programLeft(screen, std::nullopt);
    EXPECT_EQ(shots.back().state, "timeout");
}

TEST(ScriptDevices, TheTimeOutCountsFromWhenTheScriptHasBeenRead) {
    ScriptOptions options;
    options.timeoutSeconds = 2;
    int notes = 0;
    options.progressNoted = [&notes] { ++notes; };
    std::chrono::nanoseconds now{};
    const std::string script = "ab";
    std::size_t at = 0;
    // Each read of the script returns 3 s after the one before, as from a slow pipe.
    auto slowPipe = [&](char* buffer, std::size_t) {
        now += std::chrono::seconds(3);
        if (at == script.size()) return std::size_t{0};
        buffer[0] = script[at++];
        return std::size_t{1};
    };
    ScriptDevices devices(
        KeyScriptReader(slowPipe), options, [](const Shot&, const TextScreen&) {},
        [&now] { return now; });
    const int notesAfterDelivery = notes;
    EXPECT_GT(notesAfterDelivery, 0);
    EXPECT_EQ(devices.takeKey(), "a");
    EXPECT_EQ(devices.takeKey(), "b");
    EXPECT_GT(notes, notesAfterDelivery);
}

TEST(ScriptDevices, AnEndlessScriptIsReadOnlyAsFarAsTheQueueHolds) {
    std::size_t bytesRead = 0;
    Fixture f(KeyScriptReader([&](char* buffer, std::size_t size) {
                  std::fill_n(buffer, size, 'x');
                  bytesRead += size;
                  return size;
              }),
              {});
    const std::size_t bound = typedAheadLimit + 2 * 64 * 1024;
    EXPECT_LT(bytesRead, bound);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(f.devices.takeKey(), "x");
    EXPECT_LT(bytesRead, bound + 100000);
}

// What lies behind a full queue: a break is seen once keys have been taken, a discard drops the
// keys still in the script too, and a wait that takes no keys sees the pointer change after them.
TEST(ScriptDevices, BehindAFullQueue) {
    const std::string keys(typedAheadLimit + 3, 'x');
    Fixture broken(keys + "{Break}");
    EXPECT_FALSE(broken.devices.takeBreak());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(broken.devices.takeKey(), "x");
    EXPECT_TRUE(broken.devices.takeBreak());

    Fixture discarded(keys + "{Break}{Shot s}y");
    discarded.devices.discardKeys();
    EXPECT_EQ(discarded.devices.takeKey(), "");
    EXPECT_TRUE(discarded.devices.takeBreak());
    discarded.devices.idle(discarded.screen);
    EXPECT_EQ(discarded.shotNames(), (std::vector<std::string>{"s running"}));
    EXPECT_EQ(discarded.devices.takeKey(), "y");

    Fixture pressed("{Press 1 1}" + keys + "{Release}");
    EXPECT_EQ(pressed.devices.pointerRead().buttons, 1);
    pressed.devices.idle(pressed.screen);
    EXPECT_EQ(pressed.devices.pointerRead().buttons, 0);
    EXPECT_EQ(pressed.devices.takeKey(), "x");
}

}  // namespace
}  // namespace vk
