// A person's pointer on sway, which runs headless with no input devices and so gives its seat no pointer:
// a virtual pointer (zwlr_virtual_pointer_manager_v1, which sway offers) moved to a point of the layout and
// clicked with the left button. The protocol's few requests are described here by hand: Debian ships no
// description of it to generate from.
//   virtual_pointer X Y WIDTH HEIGHT   (the point, in a layout of that size)
#include <wayland-client.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern const wl_interface virtualPointerInterface;
namespace {

const wl_interface *noTypes[5] = {};
const wl_interface *createTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message managerRequests[] = {{"create_virtual_pointer", "?on", createTypes}, {"destroy", "", noTypes}};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};
enum : uint32_t { motionAbsolute = 1, button = 2, frame = 4 };
constexpr uint32_t leftButton = 0x110;

wl_proxy *manager = nullptr;
wl_seat *seat = nullptr;

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (std::strcmp(interface, managerInterface.name) == 0)
        manager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &managerInterface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
void globalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

}  // namespace

const wl_message virtualPointerRequests[] = {{"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
                                             {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
                                             {"frame", "", noTypes},       {"axis_source", "u", noTypes},
                                             {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
                                             {"destroy", "", noTypes}};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, virtualPointerRequests, 0, nullptr};

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: virtual_pointer X Y WIDTH HEIGHT\n");
        return 2;
    }
    const auto number = [&](int i) { return static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)); };
    wl_display *display = wl_display_connect(nullptr);
    if (!display) return 1;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager || !seat) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    wl_proxy *pointer = wl_proxy_marshal_constructor(manager, 0, &virtualPointerInterface, seat, nullptr);
    // The seat now has a pointer: let clients bind it before it moves.
    wl_display_roundtrip(display);
    usleep(500000);
    wl_proxy_marshal(pointer, motionAbsolute, 0u, number(1), number(2), number(3), number(4));
    wl_proxy_marshal(pointer, frame);
    wl_display_roundtrip(display);
    usleep(200000);
    wl_proxy_marshal(pointer, button, 1u, leftButton, 1u);
    wl_proxy_marshal(pointer, frame);
    wl_display_roundtrip(display);
    usleep(100000);
    wl_proxy_marshal(pointer, button, 2u, leftButton, 0u);
    wl_proxy_marshal(pointer, frame);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
