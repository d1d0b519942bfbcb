// The process's connection to the compositor: its globals, the outputs' scale, and how the connection's
// failures end the program.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report.h"
#include "wayland.h"
#include "window_system.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {
namespace {

Globals state;
bool connected = false;

struct Output {
    wl_output *output;
    std::uint32_t name;
    int scale = 1;
};
std::vector<Output *> outputs;
std::vector<OutputWatcher *> watchers;

void tellWatchers(wl_output *removed) {
    for (OutputWatcher *w : std::vector<OutputWatcher *>(watchers)) w->outputsChanged(removed);
}

// Where libwayland connects, as the messages name it: the socket inherited through WAYLAND_SOCKET (which
// libwayland takes out of the environment once used), else WAYLAND_DISPLAY or the default name.
std::string connectionName;

void nameConnection() {
    const char *inherited = std::getenv("WAYLAND_SOCKET");
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (inherited && *inherited)
        connectionName = std::string("the socket inherited through WAYLAND_SOCKET (") + inherited + ")";
    else if (name && *name)
        connectionName = std::string("\"") + name + "\"";
    else
        connectionName = "\"wayland-0\" (the default socket)";
}

const char *displayName() { return connectionName.c_str(); }

// Without a runtime folder only an absolute socket path or an inherited socket can reach a compositor.
bool runtimeFolderMissing() {
    const char *inherited = std::getenv("WAYLAND_SOCKET");
    const char *name = std::getenv("WAYLAND_DISPLAY");
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return !(inherited && *inherited) && !(name && name[0] == '/') && !(runtime && *runtime);
}

// Whether a socket is there to try, before the libraries are loaded for it: a run on X11 with no Wayland
// socket loads none of them. A socket named in WAYLAND_DISPLAY, or inherited, is always tried.
bool socketMayAnswer() {
    nameConnection();
    if (runtimeFolderMissing()) return false;
    const char *inherited = std::getenv("WAYLAND_SOCKET");
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if ((inherited && *inherited) || (name && *name)) return true;
    return access((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/wayland-0").c_str(), F_OK) == 0;
}

// The connection the probe made, kept: an inherited socket can be connected to only once.
wl_display *probed = nullptr;

wl_display *connect() {
    nameConnection();
    if (runtimeFolderMissing()) return nullptr;
    return wl_display_connect(nullptr);
}

// A compositor that accepts the connection but never answers (stopped, or not a compositor at all) would
// hold the start for ever: the first round trips wait this long at most.
constexpr int answerSeconds = 5;

void syncDone(void *data, wl_callback *, uint32_t) { *static_cast<bool *>(data) = true; }
const wl_callback_listener syncListener = {syncDone};

// wl_display_roundtrip with a deadline: false when the compositor has not answered by then.
bool roundtripBefore(wl_display *d, loop::Clock::time_point deadline) {
    bool answered = false;
    wl_callback *sync = wl_display_sync(d);
    wl_callback_add_listener(sync, &syncListener, &answered);
    do {
        pumpEvents(deadline);
    } while (!answered && loop::Clock::now() < deadline);
    wl_callback_destroy(sync);
    return answered;
}

void updateScale() {
    int scale = 1;
    for (const Output *o : outputs) scale = std::max(scale, o->scale);
    state.scale = scale;
}

// --- outputs ---

void outputGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *, const char *,
                    int32_t) {}
void outputMode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void *, wl_output *) {
    updateScale();
    tellWatchers(nullptr);
}
void outputScale(void *data, wl_output *, int32_t factor) { static_cast<Output *>(data)->scale = std::max(1, factor); }
void outputName(void *, wl_output *, const char *) {}
void outputDescription(void *, wl_output *, const char *) {}
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    outputName, outputDescription};

// wl_surface version 6 brings the compositor's preferred buffer scale (surface_scale_wayland.h), where this
// libwayland knows it (1.22 on).
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
constexpr uint32_t compositorVersion = WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION;
#else
constexpr uint32_t compositorVersion = 4;
#endif

// --- the shell's liveness check ---

void wmBasePing(void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener = {wmBasePing};

// --- registry ---

template <class T>
T *bind(wl_registry *registry, uint32_t name, const wl_interface *interface, uint32_t offered, uint32_t wanted) {
    return static_cast<T *>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void registryGlobal(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    const std::string is(interface);
    if (is == wl_compositor_interface.name) {
        state.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, compositorVersion);
    } else if (is == wl_shm_interface.name) {
        state.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is == xdg_wm_base_interface.name) {
        state.wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(state.wmBase, &wmBaseListener, nullptr);
    } else if (is == zxdg_decoration_manager_v1_interface.name) {
        state.decorations =
            bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is == wl_seat_interface.name && !state.seat) {
        state.seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        bindSeat(state.seat);
    } else if (is == wl_output_interface.name) {
        auto *output = new Output{bind<wl_output>(registry, name, &wl_output_interface, version, 2), name};
        wl_output_add_listener(output->output, &outputListener, output);
        outputs.push_back(output);
    }
}

void registryGlobalRemove(void *, wl_registry *, uint32_t name) {
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        if ((*it)->name != name) continue;
        wl_output *output = (*it)->output;
        delete *it;
        outputs.erase(it);
        updateScale();
        tellWatchers(output);
        wl_output_destroy(output);
        return;
    }
}
const wl_registry_listener registryListener = {registryGlobal, registryGlobalRemove};

void libdecorError(libdecor *, libdecor_error, const char *message) {
    platform::fail("Wayland", "window decorations: %s", message);
}
libdecor_interface libdecorInterface = {libdecorError, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr,       nullptr, nullptr, nullptr, nullptr};
libdecor *decor = nullptr;

// libwayland's own messages would add lines to the one this backend reports for each failure. The last
// one is kept: for a protocol error it holds the compositor's explanation.
char lastLibraryMessage[256];
void quietLibrary(const char *format, va_list arguments) {
    std::vsnprintf(lastLibraryMessage, sizeof lastLibraryMessage, format, arguments);
    lastLibraryMessage[std::strcspn(lastLibraryMessage, "\n")] = '\0';
}

// "wl_registry@20: error 0: invalid global wl_compositor (3)" says, after its second colon, what was wrong.
const char *explanation() {
    const char *text = std::strstr(lastLibraryMessage, ": error ");
    text = text ? std::strchr(text + 1, ':') : nullptr;
    return text ? text + 2 : "";
}

}  // namespace

int outputScale(wl_output *output) {
    for (const Output *o : outputs)
        if (o->output == output) return o->scale;
    return 0;
}

void addOutputWatcher(OutputWatcher *watcher) { watchers.push_back(watcher); }
void removeOutputWatcher(OutputWatcher *watcher) {
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

bool connectIfReachable() {
    if (!probed && socketMayAnswer() && loadLibraries()) {
        wl_log_set_handler_client(quietLibrary);
        probed = connect();
    }
    return probed != nullptr;
}

std::string whyUnreachable() {
    nameConnection();
    if (runtimeFolderMissing()) return "XDG_RUNTIME_DIR is not set, so no Wayland socket can be found";
    if (!librariesMissing().empty()) return "cannot load its libraries: " + librariesMissing();
    return "no compositor answers on " + connectionName;
}

void connectionFailed() {
    const wl_interface *interface = nullptr;
    uint32_t id = 0;
    const int error = state.display ? wl_display_get_error(state.display) : 0;
    if (error == EPROTO) {
        const uint32_t code = wl_display_get_protocol_error(state.display, &interface, &id);
        const char *why = explanation();
        platform::fail("Wayland", "protocol error %u on %s@%u%s%s", code, interface ? interface->name : "unknown", id,
                       *why ? ": " : "", why);
    }
    platform::fail("Wayland", "lost the connection to the compositor on %s%s%s", displayName(), error ? ": " : "",
                   error ? std::strerror(error) : "");
}

Globals &globals() {
    if (connected) return state;
    connected = true;
    if (!loadLibraries()) platform::fail("Wayland", "cannot load its libraries: %s", librariesMissing().c_str());
    wl_log_set_handler_client(quietLibrary);
    state.display = probed ? probed : connect();
    if (!state.display) platform::fail("Wayland", "%s", whyUnreachable().c_str());
    wl_registry *registry = wl_display_get_registry(state.display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // The globals, then what they announce about themselves (the outputs' scale, the seat's devices).
    const auto deadline = loop::Clock::now() + std::chrono::seconds(answerSeconds);
    if (!roundtripBefore(state.display, deadline) || !roundtripBefore(state.display, deadline))
        platform::fail("Wayland", "the compositor on %s does not answer (waited %d s)", displayName(), answerSeconds);
    const char *missing = !state.compositor ? wl_compositor_interface.name
                          : !state.shm      ? wl_shm_interface.name
                          : !state.wmBase   ? xdg_wm_base_interface.name
                                            : nullptr;
    if (missing) platform::fail("Wayland", "the compositor on %s offers no %s", displayName(), missing);
    return state;
}

libdecor *decorContext() {
    if (!decor) decor = libdecor_new(globals().display, &libdecorInterface);
    if (!decor) platform::fail("Wayland", "cannot start the window decorations (libdecor)");
    return decor;
}

}  // namespace wayland
