// The platform's window services as a host and the interface module use
// them: message numbers by name, and messages that reach only live windows.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window_messages.h"

namespace {

using zolmet::window_handle;

TEST(HostPlatform, MessageNumberByName) {
    unsigned a = zolmet::register_window_message("ZOLMET_TEST_A");
    unsigned b = zolmet::register_window_message("ZOLMET_TEST_B");
    EXPECT_GE(a, zolmet::FIRST_REGISTERED_MESSAGE);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_NE(a, b);
    // Asking again for a name must give its first number, and the lookup ignores letter case.
    EXPECT_EQ(zolmet::register_window_message("ZOLMET_TEST_A"), a);
    EXPECT_EQ(zolmet::register_window_message("zolmet_test_a"), a);
    // An empty or null name gets 0, which lies below the registered range and so cannot be
    // mistaken for a message.
    EXPECT_EQ(zolmet::register_window_message(""), 0u);
    EXPECT_EQ(zolmet::register_window_message(nullptr), 0u);
}

struct delivery {
    window_handle window;
    unsigned message;
    std::uint16_t wparam;
    const void* lparam;
};

// The context is the pointer given to create_window, here the test's vector, which must outlive
// the window. The 42 is nonzero so that a delivered message differs from the 0 of an undelivered
// one.
long record(window_handle window, unsigned message, std::uint16_t wparam, const void* lparam,
            void* context) {
    static_cast<std::vector<delivery>*>(context)->push_back({window, message, wparam, lparam});
    return 42;
}

TEST(HostPlatform, MessageReachesOnlyLiveWindow) {
    std::vector<delivery> got;
    window_handle window = zolmet::create_window(record, &got);
    const char text[] = "send openDrawing \"a.cir\" to this background";
    EXPECT_EQ(zolmet::send_message(window, 0xC123, 0xFFFF, text), 42);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].window, window);
    EXPECT_EQ(got[0].message, 0xC123u);
    EXPECT_EQ(got[0].wparam, 0xFFFF);
    // Compares addresses, not characters: the window gets the sender's own pointer.
    EXPECT_EQ(got[0].lparam, text);

    EXPECT_EQ(zolmet::send_message(nullptr, 0xC123, 1, text), 0);
    zolmet::destroy_window(window);
    EXPECT_EQ(zolmet::send_message(window, 0xC123, 1, text), 0);
    // The new window records into the same vector, so a stale handle that reached it would raise
    // the count to 2.
    window_handle next = zolmet::create_window(record, &got);
    EXPECT_NE(next, window);
    EXPECT_EQ(zolmet::send_message(window, 0xC123, 1, text), 0);
    EXPECT_EQ(got.size(), 1u);
    zolmet::destroy_window(next);
}

}  // namespace
