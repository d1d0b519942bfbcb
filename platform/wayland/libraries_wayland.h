// The Wayland backend's libraries (wayland-client, wayland-egl, EGL, xkbcommon, libdecor), loaded when the
// backend is chosen rather than linked: a run on X11 loads none of them, and a machine without them still
// runs on X11. Every file of the backend includes this header before any other Wayland header: it routes
// each function the backend calls, the protocol headers' inline requests included, through a pointer that
// loadLibraries() fills.
#pragma once

#ifdef WAYLAND_CLIENT_PROTOCOL_H
#error "libraries_wayland.h must be included before any Wayland header"
#endif

#include <wayland-client-core.h>

#include <string>

#include "library_loader.h"

// The functions each library provides to the backend.
// clang-format off
#define BOXVIEW_WAYLAND_CLIENT_FUNCTIONS(X)                                                                    \
    X(wl_proxy_marshal_flags) X(wl_proxy_add_listener) X(wl_proxy_destroy) X(wl_proxy_get_version)            \
    X(wl_proxy_get_user_data) X(wl_proxy_set_user_data) X(wl_display_connect) X(wl_display_get_fd)            \
    X(wl_display_flush) X(wl_display_prepare_read) X(wl_display_read_events) X(wl_display_cancel_read)        \
    X(wl_display_dispatch_pending) X(wl_display_get_error) X(wl_display_get_protocol_error)                   \
    X(wl_log_set_handler_client)
// clang-format on

// The client library's functions go through the pointers before the protocol header's inline requests
// are compiled.
namespace wayland {
struct ClientFunctions {
    // The list that load() walks to fill the table also declares its members, so the two cannot
    // drift apart. A function added to the list still needs a redirect of its own below: without
    // one, a call refers to the linked symbol, not to the pointer.
    BOXVIEW_WAYLAND_CLIENT_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
};
extern ClientFunctions client;
}  // namespace wayland

#define wl_proxy_marshal_flags(...) ::wayland::client.wl_proxy_marshal_flags(__VA_ARGS__)
#define wl_proxy_add_listener(...) ::wayland::client.wl_proxy_add_listener(__VA_ARGS__)
#define wl_proxy_destroy(...) ::wayland::client.wl_proxy_destroy(__VA_ARGS__)
#define wl_proxy_get_version(...) ::wayland::client.wl_proxy_get_version(__VA_ARGS__)
#define wl_proxy_get_user_data(...) ::wayland::client.wl_proxy_get_user_data(__VA_ARGS__)
#define wl_proxy_set_user_data(...) ::wayland::client.wl_proxy_set_user_data(__VA_ARGS__)
#define wl_display_connect(...) ::wayland::client.wl_display_connect(__VA_ARGS__)
#define wl_display_get_fd(...) ::wayland::client.wl_display_get_fd(__VA_ARGS__)
#define wl_display_flush(...) ::wayland::client.wl_display_flush(__VA_ARGS__)
#define wl_display_prepare_read(...) ::wayland::client.wl_display_prepare_read(__VA_ARGS__)
#define wl_display_read_events(...) ::wayland::client.wl_display_read_events(__VA_ARGS__)
#define wl_display_cancel_read(...) ::wayland::client.wl_display_cancel_read(__VA_ARGS__)
#define wl_display_dispatch_pending(...) ::wayland::client.wl_display_dispatch_pending(__VA_ARGS__)
#define wl_display_get_error(...) ::wayland::client.wl_display_get_error(__VA_ARGS__)
#define wl_display_get_protocol_error(...) ::wayland::client.wl_display_get_protocol_error(__VA_ARGS__)
#define wl_log_set_handler_client(...) ::wayland::client.wl_log_set_handler_client(__VA_ARGS__)

#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-egl.h>
#include <xkbcommon/xkbcommon.h>
#include "egl_library.h"

#define BOXVIEW_WAYLAND_EGL_FUNCTIONS(X) X(wl_egl_window_create) X(wl_egl_window_destroy) X(wl_egl_window_resize)

// clang-format off
#define BOXVIEW_XKBCOMMON_FUNCTIONS(X)                                                                         \
    X(xkb_context_new) X(xkb_keymap_new_from_string) X(xkb_keymap_unref) X(xkb_state_key_get_one_sym)         \
    X(xkb_state_new) X(xkb_state_unref) X(xkb_state_update_mask)
// clang-format on

// clang-format off
#define BOXVIEW_LIBDECOR_FUNCTIONS(X)                                                                          \
    X(libdecor_new) X(libdecor_decorate) X(libdecor_frame_unref) X(libdecor_frame_commit) X(libdecor_frame_map) \
    X(libdecor_frame_set_title) X(libdecor_frame_set_app_id) X(libdecor_frame_set_min_content_size)           \
    X(libdecor_frame_set_max_content_size) X(libdecor_frame_unset_capabilities)                               \
    X(libdecor_frame_translate_coordinate) X(libdecor_configuration_get_content_size) X(libdecor_state_new)   \
    X(libdecor_state_free)
// clang-format on

namespace wayland {
struct Functions {
    BOXVIEW_WAYLAND_EGL_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
    BOXVIEW_XKBCOMMON_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
    BOXVIEW_LIBDECOR_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
};
extern Functions functions;

// Loads the libraries once; false when one of them, or a function of one, is missing.
bool loadLibraries();
// Why they could not be loaded ("libwayland-client.so.0: cannot open shared object file: ..."); empty
// when they were, or were not tried.
const std::string &librariesMissing();
}  // namespace wayland

#define wl_egl_window_create(...) ::wayland::functions.wl_egl_window_create(__VA_ARGS__)
#define wl_egl_window_destroy(...) ::wayland::functions.wl_egl_window_destroy(__VA_ARGS__)
#define wl_egl_window_resize(...) ::wayland::functions.wl_egl_window_resize(__VA_ARGS__)
#define xkb_context_new(...) ::wayland::functions.xkb_context_new(__VA_ARGS__)
#define xkb_keymap_new_from_string(...) ::wayland::functions.xkb_keymap_new_from_string(__VA_ARGS__)
#define xkb_keymap_unref(...) ::wayland::functions.xkb_keymap_unref(__VA_ARGS__)
#define xkb_state_key_get_one_sym(...) ::wayland::functions.xkb_state_key_get_one_sym(__VA_ARGS__)
#define xkb_state_new(...) ::wayland::functions.xkb_state_new(__VA_ARGS__)
#define xkb_state_unref(...) ::wayland::functions.xkb_state_unref(__VA_ARGS__)
#define xkb_state_update_mask(...) ::wayland::functions.xkb_state_update_mask(__VA_ARGS__)
#define libdecor_new(...) ::wayland::functions.libdecor_new(__VA_ARGS__)
#define libdecor_decorate(...) ::wayland::functions.libdecor_decorate(__VA_ARGS__)
#define libdecor_frame_unref(...) ::wayland::functions.libdecor_frame_unref(__VA_ARGS__)
#define libdecor_frame_commit(...) ::wayland::functions.libdecor_frame_commit(__VA_ARGS__)
#define libdecor_frame_map(...) ::wayland::functions.libdecor_frame_map(__VA_ARGS__)
#define libdecor_frame_set_title(...) ::wayland::functions.libdecor_frame_set_title(__VA_ARGS__)
#define libdecor_frame_set_app_id(...) ::wayland::functions.libdecor_frame_set_app_id(__VA_ARGS__)
#define libdecor_frame_set_min_content_size(...) ::wayland::functions.libdecor_frame_set_min_content_size(__VA_ARGS__)
#define libdecor_frame_set_max_content_size(...) ::wayland::functions.libdecor_frame_set_max_content_size(__VA_ARGS__)
#define libdecor_frame_unset_capabilities(...) ::wayland::functions.libdecor_frame_unset_capabilities(__VA_ARGS__)
#define libdecor_frame_translate_coordinate(...) ::wayland::functions.libdecor_frame_translate_coordinate(__VA_ARGS__)
// clang-format off
#define libdecor_configuration_get_content_size(...)                                                           \
    ::wayland::functions.libdecor_configuration_get_content_size(__VA_ARGS__)
// clang-format on
#define libdecor_state_new(...) ::wayland::functions.libdecor_state_new(__VA_ARGS__)
#define libdecor_state_free(...) ::wayland::functions.libdecor_state_free(__VA_ARGS__)
