/*
 * Works out a surface's integer scale and tells the listener when it changes. Enter and leave
 * events and output changes edit a list of outputs, a preferred scale is stored beside it, and
 * update() then decides between them. The object is registered as an output watcher from
 * constructor to destructor.
 */
#include "surface_scale_wayland.h"

#include <algorithm>

namespace wayland {

SurfaceScale::SurfaceScale(wl_surface *surface, Listener *listener, int initial)
    : listener_(listener), scale_(initial) {
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
    static const wl_surface_listener surfaceListener = {onEnter, onLeave, onPreferredScale, nullptr};
#else
    static const wl_surface_listener surfaceListener = {onEnter, onLeave};
#endif
    wl_surface_add_listener(surface, &surfaceListener, this);
    addOutputWatcher(this);
}

SurfaceScale::~SurfaceScale() { removeOutputWatcher(this); }

void SurfaceScale::onEnter(void *data, wl_surface *, wl_output *output) {
    auto *self = static_cast<SurfaceScale *>(data);
    // An output bound by someone else (libdecor's own) is not one this process's registry knows.
    if (!output || outputScale(output) == 0) return;
    self->entered_.push_back(output);
    self->update();
}

void SurfaceScale::onLeave(void *data, wl_surface *, wl_output *output) {
    auto *self = static_cast<SurfaceScale *>(data);
    auto &e = self->entered_;
    // An output that onEnter refused is not in the list, and nothing is erased.
    e.erase(std::remove(e.begin(), e.end(), output), e.end());
    self->update();
}

void SurfaceScale::onPreferredScale(void *data, wl_surface *, int32_t factor) {
    auto *self = static_cast<SurfaceScale *>(data);
    self->preferred_ = std::max(1, factor);
    self->update();
}

void SurfaceScale::outputsChanged(wl_output *removed) {
    // A removed output must leave the list before update() asks for its scale. Null only
    // recomputes.
    if (removed) entered_.erase(std::remove(entered_.begin(), entered_.end(), removed), entered_.end());
    update();
}

// Leaving every output (the last one removed) keeps the scale the surface had.
void SurfaceScale::update() {
    // 0 means no preference has come. Then outputs of scale 1 and 2 give 2, and leaving the second
    // gives 1.
    int scale = preferred_;
    if (scale == 0)
        for (wl_output *o : entered_) scale = std::max(scale, outputScale(o));
    if (scale == 0 || scale == scale_) return;
    scale_ = scale;
    listener_->scaleChanged(scale);
}

}  // namespace wayland
