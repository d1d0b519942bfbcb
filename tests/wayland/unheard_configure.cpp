// Preloaded into the program so that it never hears the compositor configure its second window (the
// message box, which opens after the main window is created): as with a compositor that does not configure
// it. The configure itself still comes; nothing else of the program's traffic is touched.
#include <dlfcn.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace {

int surfaces = 0;

void unheardConfigure(void *, wl_proxy *, std::uint32_t) {}
// An xdg_surface's one event is its configure.
void (*unheard[])(void) = {reinterpret_cast<void (*)(void)>(unheardConfigure)};

}  // namespace

extern "C" int wl_proxy_add_listener(wl_proxy *proxy, void (**implementation)(void), void *data) {
    using AddListener = int (*)(wl_proxy *, void (**)(void), void *);
    static const auto real = reinterpret_cast<AddListener>(dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
    if (std::strcmp(wl_proxy_get_class(proxy), "xdg_surface") == 0 && ++surfaces == 2) implementation = unheard;
    return real(proxy, implementation, data);
}
