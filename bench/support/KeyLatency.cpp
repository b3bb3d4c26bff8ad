// Time from an XTest key press to the first damage of a window: presses the
// keys of a text into the focused window, one every interval, and prints one
// latency in milliseconds per key (a key whose damage never came prints
// "lost"). Plain xcb, so the measure costs the measured program nothing.
//   key_latency WINDOW TEXT [INTERVAL_MS]
// WINDOW is the window whose damage counts (decimal or 0x hex); TEXT holds
// lower-case letters and spaces.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The keycode that types `keysym` without modifiers.
std::optional<xcb_keycode_t> keycodeFor(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
    if (!map) return std::nullopt;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count; ++i) {
        if (syms[i * map->keysyms_per_keycode] == keysym)
            return xcb_keycode_t(setup->min_keycode + i);
    }
    return std::nullopt;
}

// Waits for a DamageNotify on `window` until `deadline`; other events are
// dropped.
bool waitForDamage(
    xcb_connection_t* c, int damageEvent, xcb_window_t window, Clock::time_point deadline)
{
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY
                && reinterpret_cast<xcb_damage_notify_event_t*>(raw)->drawable == window)
                return true;
        }
        if (xcb_connection_has_error(c)) return false;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd { xcb_get_file_descriptor(c), POLLIN, 0 };
        poll(&fd, 1, int(left.count()));
    }
}

// Reads and drops every event the server has sent so far.
void drain(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: key_latency WINDOW TEXT [INTERVAL_MS]\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const std::string text = argv[2];
    const auto interval = std::chrono::milliseconds(argc > 3 ? std::atoi(argv[3]) : 80);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "key_latency: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!damage || !damage->present || !xtest || !xtest->present) {
        std::fprintf(stderr, "key_latency: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c,
        xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));

    // Non-empty reporting sends one event until the damage is subtracted,
    // so each key's first damage is the one that counts.
    const xcb_damage_damage_t object = xcb_generate_id(c);
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_damage_create_checked(c, object, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)));
    if (error) {
        std::fprintf(stderr, "key_latency: no such window %s\n", argv[1]);
        return 1;
    }

    int lost = 0;
    for (const char ch : text) {
        const auto keycode = keycodeFor(c, xcb_keysym_t(static_cast<unsigned char>(ch)));
        if (!keycode) {
            std::fprintf(stderr, "key_latency: no key types '%c'\n", ch);
            return 1;
        }
        xcb_damage_subtract(c, object, XCB_NONE, XCB_NONE);
        drain(c);
        const Clock::time_point sent = Clock::now();
        xcb_test_fake_input(c, XCB_KEY_PRESS, *keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        if (waitForDamage(c, damage->first_event, window, sent + std::chrono::seconds(5))) {
            const std::chrono::duration<double, std::milli> took = Clock::now() - sent;
            std::printf("%.3f\n", took.count());
        } else {
            std::printf("lost\n");
            ++lost;
        }
        std::this_thread::sleep_until(sent + interval);
    }
    xcb_damage_destroy(c, object);
    xcb_disconnect(c);
    return lost == int(text.size()) ? 1 : 0;
}
