// The scale a surface's buffers should have: the compositor's preferred buffer scale where it sends one
// (wl_surface version 6), otherwise the largest integer scale among the outputs the surface is on, which
// follows the surface's enter and leave events and the outputs' scale changes.
#pragma once

#include "libraries_wayland.h"

#include <vector>

#include "wayland.h"

namespace wayland {

class SurfaceScale final : OutputWatcher {
public:
    class Listener {
    public:
        // The scale is now this (never 0); called only when it changes.
        virtual void scaleChanged(int scale) = 0;

    protected:
        ~Listener() = default;
    };

    // Listens to the surface's events; the surface must have no other listener.
    SurfaceScale(wl_surface *surface, Listener *listener, int initial);
    ~SurfaceScale();
    SurfaceScale(const SurfaceScale &) = delete;
    SurfaceScale &operator=(const SurfaceScale &) = delete;

    int scale() const { return scale_; }
    // Whether the compositor has told on which output the surface is (or which scale it prefers).
    bool placed() const { return !entered_.empty() || preferred_ > 0; }

private:
    void outputsChanged(wl_output *removed) override;
    void update();

    static void onEnter(void *, wl_surface *, wl_output *);
    static void onLeave(void *, wl_surface *, wl_output *);
    static void onPreferredScale(void *, wl_surface *, int32_t);

    Listener *listener_;
    std::vector<wl_output *> entered_;
    int preferred_ = 0;
    int scale_;
};

}  // namespace wayland
