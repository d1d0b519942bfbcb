// The top-level window and its frame. With server-side decorations the client area is all the client
// knows of the window; with libdecor the frame is part of the window the program shows, so its size is
// known here.
#include "toplevel_wayland.h"

#include <chrono>

#include "report.h"
#include "wayland.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace wayland {
namespace {

// The application id is the program's name, as the X11 class hint is.
const char *const appId = platform::programName;

// How long the constructor waits for the compositor's first configure.
constexpr auto firstConfigureTime = std::chrono::seconds(5);

}  // namespace

Toplevel::Toplevel(wl_surface *surface, Listener *listener, const char *title, int width, int height, bool fixedSize)
    : surface_(surface), listener_(listener), title_(title), width_(width), height_(height), fixedSize_(fixedSize) {
    create();
    if (!awaitFirstConfigure()) return;
    if (clientSideAsked_) useOwnFrame();
    loop::addDrainListener(this);
}

Toplevel::~Toplevel() {
    loop::removeDrainListener(this);
    if (frame_) libdecor_frame_unref(frame_);
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (xdgToplevel_) xdg_toplevel_destroy(xdgToplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
}

// The role and the frame.
void Toplevel::create() {
    Globals &g = globals();
    if (g.decorations || fixedSize_) {
        static const xdg_surface_listener surfaceListener = {onSurfaceConfigure};
        // Bound at version 2: the later events (bounds, capabilities) never come.
        static const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, nullptr, nullptr};
        xdgSurface_ = xdg_wm_base_get_xdg_surface(g.wmBase, surface_);
        xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
        xdgToplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(xdgToplevel_, &toplevelListener, this);
        xdg_toplevel_set_title(xdgToplevel_, title_);
        xdg_toplevel_set_app_id(xdgToplevel_, appId);
        if (fixedSize_) {
            xdg_toplevel_set_min_size(xdgToplevel_, width_, height_);
            xdg_toplevel_set_max_size(xdgToplevel_, width_, height_);
        }
        if (!g.decorations) return;
        static const zxdg_toplevel_decoration_v1_listener decorationListener = {onDecorationConfigure};
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(g.decorations, xdgToplevel_);
        zxdg_toplevel_decoration_v1_add_listener(decoration_, &decorationListener, this);
        zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    } else {
        createOwnFrame();
    }
}

void Toplevel::createOwnFrame() {
    static libdecor_frame_interface frameInterface = {
        onDecorConfigure, onDecorClose, onDecorCommit, onDecorDismissPopup,
        nullptr,          nullptr,      nullptr,       nullptr,
        nullptr,          nullptr,      nullptr,       nullptr,
        nullptr,          nullptr};
    frame_ = libdecor_decorate(decorContext(), surface_, &frameInterface, this);
    if (!frame_) platform::fail("Wayland", "cannot decorate the window \"%s\" (libdecor)", title_);
    libdecor_frame_set_title(frame_, title_);
    libdecor_frame_set_app_id(frame_, appId);
    if (fixedSize_) {
        libdecor_frame_set_min_content_size(frame_, width_, height_);
        libdecor_frame_set_max_content_size(frame_, width_, height_);
        libdecor_frame_unset_capabilities(frame_, LIBDECOR_ACTION_RESIZE);
        libdecor_frame_unset_capabilities(frame_, LIBDECOR_ACTION_FULLSCREEN);
    }
}

void Toplevel::queueDrained() {
    if (clientSideAsked_) useOwnFrame();
}

// A dialog keeps its shell objects and draws its title bar itself. Otherwise the shell's objects go, and
// the buffer with them, so that the surface can take its role anew (a surface that gets its role must have
// no buffer); the window shows again from the listener's next buffer.
void Toplevel::useOwnFrame() {
    clientSideAsked_ = false;
    if (fixedSize_) {
        zxdg_toplevel_decoration_v1_destroy(decoration_);
        decoration_ = nullptr;
        listener_->frameChanged();
        return;
    }
    zxdg_toplevel_decoration_v1_destroy(decoration_);
    xdg_toplevel_destroy(xdgToplevel_);
    xdg_surface_destroy(xdgSurface_);
    decoration_ = nullptr;
    xdgToplevel_ = nullptr;
    xdgSurface_ = nullptr;
    wl_surface_attach(surface_, nullptr, 0, 0);
    wl_surface_commit(surface_);
    configured_ = false;
    createOwnFrame();
    if (!awaitFirstConfigure()) platform::endProgram(1);
}

// A commit without a buffer asks for the first configure and shows nothing: the window is mapped only by
// the listener's first buffer. So the size and the frame are known while the window is still hidden.
bool Toplevel::awaitFirstConfigure() {
    if (frame_)
        libdecor_frame_map(frame_);
    else
        wl_surface_commit(surface_);
    const auto giveUp = loop::Clock::now() + firstConfigureTime;
    while (!configured_ && loop::Clock::now() < giveUp) pumpEvents(giveUp);
    if (!configured_) platform::reportError("Wayland", "the compositor did not configure the window \"%s\"", title_);
    return configured_;
}

void Toplevel::frameSize(int &width, int &height) const {
    width = height = 0;
    if (!frame_) return;
    // libdecor tells only where the content starts inside the frame (its left border and title bar). Its
    // frames are as wide on the right as on the left, and the bottom border is as wide as the sides (the
    // cairo plugin draws a title bar only: 0, 0, 24, 0).
    int left = 0, top = 0;
    libdecor_frame_translate_coordinate(frame_, 0, 0, &left, &top);
    width = 2 * left;
    height = top + left;
}

void Toplevel::resizeContent(int width, int height) {
    width_ = width;
    height_ = height;
    if (fixedSize_ && xdgToplevel_) {
        xdg_toplevel_set_min_size(xdgToplevel_, width, height);
        xdg_toplevel_set_max_size(xdgToplevel_, width, height);
    }
    // libdecor lays its frame out around the content's size it was last given.
    if (frame_) {
        libdecor_state *state = libdecor_state_new(width, height);
        libdecor_frame_commit(frame_, state, nullptr);
        libdecor_state_free(state);
    }
}

// --- xdg-shell with the compositor's frame ---

void Toplevel::onToplevelConfigure(void *data, xdg_toplevel *, int32_t width, int32_t height, wl_array *) {
    auto *self = static_cast<Toplevel *>(data);
    self->pendingWidth_ = width;
    self->pendingHeight_ = height;
}

void Toplevel::onToplevelClose(void *data, xdg_toplevel *) {
    static_cast<Toplevel *>(data)->listener_->closeRequested();
}

void Toplevel::onSurfaceConfigure(void *data, xdg_surface *surface, uint32_t serial) {
    auto *self = static_cast<Toplevel *>(data);
    xdg_surface_ack_configure(surface, serial);
    // 0 leaves the size to the client: it keeps its own.
    if (self->pendingWidth_ > 0 && !self->fixedSize_) self->width_ = self->pendingWidth_;
    if (self->pendingHeight_ > 0 && !self->fixedSize_) self->height_ = self->pendingHeight_;
    self->configured_ = true;
    self->listener_->configured(self->width_, self->height_);
}

void Toplevel::onDecorationConfigure(void *data, zxdg_toplevel_decoration_v1 *, uint32_t mode) {
    static_cast<Toplevel *>(data)->clientSideAsked_ = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
}

// --- libdecor's frame ---

void Toplevel::onDecorConfigure(libdecor_frame *frame, libdecor_configuration *configuration, void *data) {
    auto *self = static_cast<Toplevel *>(data);
    int width = 0, height = 0;
    if (!self->fixedSize_ && libdecor_configuration_get_content_size(configuration, frame, &width, &height)) {
        if (width > 0) self->width_ = width;
        if (height > 0) self->height_ = height;
    }
    libdecor_state *state = libdecor_state_new(self->width_, self->height_);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    self->configured_ = true;
    self->listener_->configured(self->width_, self->height_);
}

void Toplevel::onDecorClose(libdecor_frame *, void *data) {
    static_cast<Toplevel *>(data)->listener_->closeRequested();
}

// The frame's parts are subsurfaces in step with the content: they show with its next commit.
void Toplevel::onDecorCommit(libdecor_frame *, void *data) {
    wl_surface_commit(static_cast<Toplevel *>(data)->surface_);
}

void Toplevel::onDecorDismissPopup(libdecor_frame *, const char *, void *) {}

}  // namespace wayland
