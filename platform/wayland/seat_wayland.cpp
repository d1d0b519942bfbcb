// The seat's keyboard and pointer, and the routing of their input to the surface that has the focus.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "report.h"
#include "wayland.h"

namespace wayland {
namespace {

// Surfaces are only keys here and the sinks are not owned. A surface without an entry, or a null
// one, makes sinkOf return null, and its input is dropped.
std::map<wl_surface *, InputSink *> inputSinks;

// The keyboard, read through the keymap the compositor sends: a virtual keyboard uploads its own, in which
// a key's code says nothing by itself.
struct Keyboard {
    wl_keyboard *keyboard = nullptr;
    xkb_context *context = nullptr;
    xkb_keymap *keymap = nullptr;
    // Holds the modifiers and the layout in force. Null until a keymap has compiled, and until
    // then keyboardKey drops every key.
    xkb_state *state = nullptr;
    wl_surface *focus = nullptr;
} keyboard;

struct Pointer {
    wl_pointer *pointer = nullptr;
    wl_surface *focus = nullptr;
    // The last position reported, in the surface's own coordinates. A button event carries none,
    // so pointerButton passes this one on.
    double x = 0, y = 0;
} pointer;

InputSink *sinkOf(wl_surface *surface) {
    auto it = inputSinks.find(surface);
    return it == inputSinks.end() ? nullptr : it->second;
}

// --- keyboard ---

// A keymap that cannot be read leaves the keyboard without keys, or with the keymap it had; each reason is
// said once, however often the compositor sends a keymap.
void keymapUnread(const std::string &why) {
    // Keyed by the whole text, so formats 0 and 7 are two reasons and are both reported.
    static std::set<std::string> said;
    if (said.insert(why).second)
        platform::reportError("Wayland", "cannot read the keyboard's keymap (%s): %s", why.c_str(),
                              keyboard.state ? "the previous one stays" : "keys are ignored");
}

void keyboardKeymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        // The descriptor belongs to the receiver of the event: a return without closing it would
        // leak one with every keymap.
        close(fd);
        return keymapUnread("it is of format " + std::to_string(format) + ", not XKB");
    }
    // The keymap may be shared between clients, and from wl_keyboard version 7 on the protocol
    // demands a private mapping.
    void *text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // Kept now because close may overwrite errno. The mapping itself outlives its descriptor.
    const int mapError = errno;
    close(fd);
    if (text == MAP_FAILED)
        return keymapUnread("mmap of its " + std::to_string(size) + " bytes: " + std::strerror(mapError));
    // Made with the first keymap and kept for the later ones. If it fails, the next keymap event
    // tries again.
    if (!keyboard.context) keyboard.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap *keymap = keyboard.context
                             ? xkb_keymap_new_from_string(keyboard.context, static_cast<const char *>(text),
                                                          XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                             : nullptr;
    // The compiled keymap holds nothing of the text, so the mapping can go before either failure
    // returns.
    munmap(text, size);
    if (!keyboard.context) return keymapUnread("xkbcommon cannot start: it finds none of its include folders");
    if (!keymap) return keymapUnread("xkbcommon cannot compile it");
    // The old state and keymap are given up only now that the new one has compiled, which is how a
    // bad keymap leaves the keyboard working. The new state starts without modifiers, until the
    // next modifiers event.
    if (keyboard.state) xkb_state_unref(keyboard.state);
    if (keyboard.keymap) xkb_keymap_unref(keyboard.keymap);
    keyboard.keymap = keymap;
    keyboard.state = xkb_state_new(keymap);
}

void keyboardEnter(void *, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *) { keyboard.focus = surface; }
void keyboardLeave(void *, wl_keyboard *, uint32_t, wl_surface *surface) {
    // A leave that names another surface than the focus changes nothing.
    if (keyboard.focus == surface) keyboard.focus = nullptr;
}

// The symbol depends on the modifiers of the moment: on a US layout evdev code 30 becomes xkb key
// 38, which gives "a", or "A" while Shift is down.
void keyboardKey(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t pressed) {
    InputSink *sink = sinkOf(keyboard.focus);
    if (!sink || !keyboard.state) return;
    // Wayland sends evdev codes; xkb numbers keys from 8 on, as X does.
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(keyboard.state, key + 8);
    if (pressed == WL_KEYBOARD_KEY_STATE_PRESSED)
        sink->keyPressed(symbol);
    else
        sink->keyReleased(symbol);
}

void keyboardModifiers(void *, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                       uint32_t group) {
    // The compositor sends the complete masks, so they replace the state's own and key events need
    // not update it. The group goes in as the locked layout; the depressed and latched layouts
    // stay 0.
    if (keyboard.state) xkb_state_update_mask(keyboard.state, depressed, latched, locked, 0, 0, group);
}

// The rate and delay are dropped, as no key is repeated here. The function must exist all the
// same: libwayland aborts on an event whose listener entry is null.
void keyboardRepeat(void *, wl_keyboard *, int32_t, int32_t) {}
const wl_keyboard_listener keyboardListener = {keyboardKeymap, keyboardEnter,     keyboardLeave,
                                               keyboardKey,    keyboardModifiers, keyboardRepeat};

// --- pointer ---

void pointerEnter(void *, wl_pointer *, uint32_t, wl_surface *surface, wl_fixed_t x, wl_fixed_t y) {
    pointer.focus = surface;
    // Taken from the enter event too, so that a click before the first motion has the right place.
    // Fixed-point values count 256ths: 2560 is 10.0.
    pointer.x = wl_fixed_to_double(x);
    pointer.y = wl_fixed_to_double(y);
}
void pointerLeave(void *, wl_pointer *, uint32_t, wl_surface *surface) {
    if (pointer.focus == surface) pointer.focus = nullptr;
}
void pointerMotion(void *, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    pointer.x = wl_fixed_to_double(x);
    pointer.y = wl_fixed_to_double(y);
}
void pointerButton(void *, wl_pointer *, uint32_t, uint32_t, uint32_t button, uint32_t pressed) {
    constexpr uint32_t leftButton = 0x110;  // BTN_LEFT
    InputSink *sink = sinkOf(pointer.focus);
    // Other buttons than the left one go no further.
    if (sink && button == leftButton)
        sink->pointerButton(pressed == WL_POINTER_BUTTON_STATE_PRESSED, pointer.x, pointer.y);
}
// The empty handlers from here on fill listener entries that must not be null.
void pointerAxis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
void pointerFrame(void *, wl_pointer *) {}
void pointerAxisSource(void *, wl_pointer *, uint32_t) {}
void pointerAxisStop(void *, wl_pointer *, uint32_t, uint32_t) {}
void pointerAxisDiscrete(void *, wl_pointer *, uint32_t, int32_t) {}
// The last function stands twice: the tenth event, axis_value120, has the same parameters as
// axis_discrete and is ignored likewise.
const wl_pointer_listener pointerListener = {
    pointerEnter, pointerLeave,      pointerMotion,   pointerButton,       pointerAxis,
    pointerFrame, pointerAxisSource, pointerAxisStop, pointerAxisDiscrete, pointerAxisDiscrete};

// --- seat: a keyboard or a pointer may come and go while the program runs ---

void seatCapabilities(void *, wl_seat *seat, uint32_t capabilities) {
    // The event gives the full set each time, so it is compared with the objects held: a repeated
    // set neither makes a second keyboard nor destroys one.
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (hasKeyboard && !keyboard.keyboard) {
        keyboard.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard.keyboard, &keyboardListener, nullptr);
    } else if (!hasKeyboard && keyboard.keyboard) {
        wl_keyboard_destroy(keyboard.keyboard);
        keyboard.keyboard = nullptr;
        // A destroyed keyboard sends no leave, so the focus is cleared by hand. The keymap and
        // state stay until another keymap replaces them.
        keyboard.focus = nullptr;
    }
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (hasPointer && !pointer.pointer) {
        pointer.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer.pointer, &pointerListener, nullptr);
    } else if (!hasPointer && pointer.pointer) {
        wl_pointer_destroy(pointer.pointer);
        pointer.pointer = nullptr;
        pointer.focus = nullptr;
    }
}
void seatName(void *, wl_seat *, const char *) {}
const wl_seat_listener seatListener = {seatCapabilities, seatName};

}  // namespace

// A proxy takes one listener only, so this may run once for a seat. The keyboard and pointer
// appear when the capabilities event is dispatched.
void bindSeat(wl_seat *seat) { wl_seat_add_listener(seat, &seatListener, nullptr); }

// A second sink for the same surface replaces the first.
void addInputSink(wl_surface *surface, InputSink *sink) { inputSinks[surface] = sink; }

void removeInputSink(wl_surface *surface) {
    inputSinks.erase(surface);
    // The focus goes with the entry: a later surface could get the same address and would seem to
    // have the focus without an enter event.
    if (keyboard.focus == surface) keyboard.focus = nullptr;
    if (pointer.focus == surface) pointer.focus = nullptr;
}

}  // namespace wayland
