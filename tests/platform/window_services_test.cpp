/*
 * Exercises the services around the game window: the single-instance lock, key code translation,
 * PNG output, and presenting frames both without a display and through SDL. The lock and PNG tests
 * put the process id into their names, so that test processes running at the same time do not meet
 * on the same lock or file. The headless window test is one running sequence, in which each
 * expected pixel depends on the frames presented before it.
 */
#include "platform/headless_window.h"
#include "platform/instance_lock.h"
#include "platform/png_writer.h"
#include "platform/sdl/window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const std::string name = "tolvek-test-" + std::to_string(getpid());
    std::unique_ptr<platform::InstanceLock> first, second;
    using Outcome = platform::InstanceLock::Outcome;
    ASSERT_EQ(platform::InstanceLock::TryAcquire(name, first), Outcome::Acquired);
    EXPECT_EQ(platform::InstanceLock::TryAcquire(name, second), Outcome::HeldElsewhere);
    // Destroying the holder is what releases the lock; the same name can then be taken in the same
    // process.
    first.reset();
    EXPECT_EQ(platform::InstanceLock::TryAcquire(name, second), Outcome::Acquired);
}

TEST(InstanceLock, AChildForkedWithoutExecDoesNotKeepTheLock) {
    // The X11 message box shows itself from such a child, which may outlive a killed game.
    const std::string name = "tolvek-fork-test-" + std::to_string(getpid());
    using Outcome = platform::InstanceLock::Outcome;
    std::unique_ptr<platform::InstanceLock> lock;
    ASSERT_EQ(platform::InstanceLock::TryAcquire(name, lock), Outcome::Acquired);
    // The pipe keeps the child alive: it blocks in read until the parent writes a byte, so the
    // lock is tried again while the child still runs.
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c;
        (void)!read(release[0], &c, 1);
        // _exit ends the child at once, without running the exit handlers it inherited or going on
        // into the rest of the test run.
        _exit(0);
    }
    lock.reset(); // the game ends while the child lives on
    std::unique_ptr<platform::InstanceLock> next;
    // EXPECT rather than ASSERT, so that a failure still reaches the write below. The child holds
    // its own copy of the write end, so closing the parent's would not end its read, and waitpid
    // would hang.
    EXPECT_EQ(platform::InstanceLock::TryAcquire(name, next), Outcome::Acquired);
    (void)!write(release[1], "x", 1);
    waitpid(child, nullptr, 0);
    close(release[0]);
    close(release[1]);
}

// Letters map to their upper-case code, as 'y' (121) to 89, while digits and space keep theirs.
// Both enter keys give 13, and a key without a counterpart gives 0.
TEST(VirtualKeys, SdlKeysMapToTheWindowsCodes) {
    struct Case {
        int32_t sdl;
        uint16_t vk;
    } cases[] = {{'y', 89},         {'n', 78},        {'0', 48},         {' ', 32},
                 {13, 13},          {27, 27},         {0x4000003A, 112}, // F1
                 {0x40000045, 123}, {0x40000050, 37}, {0x40000052, 38},  // F12, left, up
                 {0x400000E0, 17},  {0x400000E1, 16}, {0x400000E2, 18},  // ctrl, shift, alt
                 {0x40000039, 20},  {0x40000058, 13}, {0x4000007F, 0}};  // caps, keypad enter
    for (const auto& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromSdl(c.sdl), c.vk) << c.sdl;
}

TEST(PngWriter, WritesAPictureFile) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tolvek-png-" + std::to_string(getpid()) + ".png");
    std::vector<uint8_t> pixels(4 * 3 * 4, 0x80);
    // The last argument is the row length in bytes: 4 pixels of 4 bytes make 16.
    ASSERT_TRUE(platform::WritePng(path, pixels.data(), 4, 3, 16));
    std::ifstream in(path, std::ios::binary);
    char signature[4] = {};
    in.read(signature, 4);
    // The first byte of a PNG signature is not a letter, so the comparison starts at the second.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(path);
    EXPECT_FALSE(platform::WritePng(path, pixels.data(), 0, 3, 16));
}

TEST(HeadlessWindow, PresentsTheFrameAtItsOffsetWithoutAlphaAndKeepsTheUncoveredStrip) {
    using platform::kFrameHeight;
    using platform::kFrameWidth;
    platform::HeadlessWindow window;
    // Frame pixel (x, y) is B = x, G = y, R = 0x5A, A = 0xFF, as bytes.
    std::vector<uint8_t> frame(kFrameWidth * kFrameHeight * 4);
    for (int32_t y = 0; y < kFrameHeight; ++y)
        for (int32_t x = 0; x < kFrameWidth; ++x) {
            uint8_t* p = &frame[(static_cast<size_t>(y) * kFrameWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 0x5A,
            p[3] = 0xFF;
        }
    window.Present(frame.data(), 0, 0); // counted, kept nowhere
    EXPECT_TRUE(window.screen.empty());
    window.KeepScreen();
    auto at = [&](int32_t x, int32_t y) {
        return window.screen[static_cast<size_t>(y) * kFrameWidth + x];
    };
    // Position is kept modulo 256, with the alpha byte zero: (799, 599) gives blue 31 and green
    // 87, so 0x5A571F.
    auto pixel = [](int32_t x, int32_t y) {
        return 0x5A0000u | (uint32_t(y & 0xFF) << 8) | uint32_t(x & 0xFF);
    };
    window.Present(frame.data(), 0, 0);
    EXPECT_EQ(at(0, 0), pixel(0, 0));
    EXPECT_EQ(at(799, 599), pixel(799, 599));
    std::vector<uint8_t> black(frame.size(), 0);
    // Shifted right by 4 and up by 4, the black frame covers columns 4 to 799 and rows 0 to 595.
    window.Present(black.data(), 4, -4);
    EXPECT_EQ(at(4, 0), 0u);
    EXPECT_EQ(at(799, 595), 0u);
    EXPECT_EQ(at(3, 300), pixel(3, 300));     // the strip left of the shifted frame
    EXPECT_EQ(at(400, 596), pixel(400, 596)); // and below it
    // Now window (x, y) shows frame (x + 3, y - 2). Columns 797 to 799 and rows 0 and 1 stay
    // uncovered, so the black from the previous frame must still be there.
    window.Present(frame.data(), -3, 2);
    EXPECT_EQ(at(0, 2), pixel(3, 0));
    EXPECT_EQ(at(796, 599), pixel(799, 597));
    EXPECT_EQ(at(797, 2), 0u);
    EXPECT_EQ(at(10, 1), 0u);
    window.Present(black.data(), -900, 0); // covers nothing
    EXPECT_EQ(at(0, 2), pixel(3, 0));
    // Counts every call, including the one before KeepScreen and the one that covered nothing.
    EXPECT_EQ(window.presentCount, 5);
}

TEST(SdlWindow, OpensAndPresentsOnTheDummyDriver) {
    platform::SdlWindow window("Tolvek");
    std::vector<uint8_t> frame(platform::kFrameWidth * platform::kFrameHeight * 4, 0);
    window.Present(frame.data(), 0, 0);
    window.Present(frame.data(), 4, -4);
    platform::InputEvent event;
    // Drains whatever events opening the window queued before the caps lock state is read.
    while (window.PollEvent(event)) {
    }
    EXPECT_FALSE(window.KeyToggled(platform::kVkCapital));
}

} // namespace
