// A top-level window on Wayland with its frame: the compositor's (server-side decorations) where it offers
// them and agrees to draw it, otherwise one drawn by the program through libdecor. The form and the message
// box both use it.
#pragma once

#include "libraries_wayland.h"

#include "message_loop.h"

struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct libdecor_frame;
struct libdecor_configuration;

namespace wayland {

class Toplevel final : loop::DrainListener {
public:
    class Listener {
    public:
        // The compositor gave the content (client area) this size in surface units, acknowledged already.
        // The listener commits a buffer of that size, now or with its next frame; the window shows from
        // the first buffer on.
        virtual void configured(int width, int height) = 0;
        virtual void closeRequested() = 0;
        // The compositor no longer draws the frame of a fixed-size window (framedByCompositor).
        virtual void frameChanged() {}

    protected:
        ~Listener() = default;
    };

    // Gives the surface its role and frame and waits (a bounded time) for the first configure, which the
    // listener hears of while the window is still hidden; without one it says so in a line, and the window
    // is not configured(). The content surface stays the caller's. A fixed size makes the window neither
    // resizable nor maximisable.
    Toplevel(wl_surface *surface, Listener *listener, const char *title, int width, int height, bool fixedSize);
    ~Toplevel();
    Toplevel(const Toplevel &) = delete;
    Toplevel &operator=(const Toplevel &) = delete;

    // Whether the compositor configured the window: only then may a buffer be attached to it.
    bool configured() const { return configured_; }

    // What the frame the program draws adds to the content, in surface units; 0 with the compositor's.
    void frameSize(int &width, int &height) const;

    // A fixed-size window (a dialog) never takes libdecor's frame, whose buttons it could not use: where
    // the compositor draws no frame, the listener draws the window's title bar itself.
    bool framedByCompositor() const { return decoration_ != nullptr; }

    // Gives the content a size of the program's choosing, in surface units, from its next commit on; the
    // compositor's later configures may change it again.
    void resizeContent(int width, int height);

private:
    void create();
    void createOwnFrame();
    // Whether the first configure came in time; the line saying it did not is said here.
    bool awaitFirstConfigure();
    // The compositor answered the request for its frame with client_side: the window takes the frame the
    // program draws instead, outside the dispatch of events.
    void queueDrained() override;
    void useOwnFrame();

    static void onToplevelConfigure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *);
    static void onToplevelClose(void *, xdg_toplevel *);
    static void onSurfaceConfigure(void *, xdg_surface *, uint32_t);
    static void onDecorConfigure(libdecor_frame *, libdecor_configuration *, void *);
    static void onDecorClose(libdecor_frame *, void *);
    static void onDecorCommit(libdecor_frame *, void *);
    static void onDecorDismissPopup(libdecor_frame *, const char *, void *);
    static void onDecorationConfigure(void *, zxdg_toplevel_decoration_v1 *, uint32_t mode);

    wl_surface *surface_;
    Listener *listener_;
    const char *title_;
    int width_, height_;  // the content's size in surface units
    int pendingWidth_ = 0, pendingHeight_ = 0;
    bool fixedSize_;
    bool configured_ = false;
    bool clientSideAsked_ = false;

    xdg_surface *xdgSurface_ = nullptr;
    xdg_toplevel *xdgToplevel_ = nullptr;
    zxdg_toplevel_decoration_v1 *decoration_ = nullptr;
    libdecor_frame *frame_ = nullptr;
};

}  // namespace wayland
