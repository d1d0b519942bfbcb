// The browser's window system: the page is the form's window, its canvas the client area; events reach the
// program through a queue the page's handlers fill (events_web.cpp), read by the Linux message loop.
#pragma once

#include <memory>

#include "gl_system.h"
#include "window_system.h"

namespace web {

// What the page's handlers put in the queue.
enum class PageEvent {
    none = 0,
    resolutionChanged = 1,  // devicePixelRatio changed: the form's size follows
    messageBoxClosed = 2,   // the open message box's <dialog> closed (OK, Return, space, Escape)
    contextRestored = 3,    // the canvas's WebGL context, lost, is back (webglcontextrestored)
    shownAgain = 4,         // the page is back from the back/forward cache (pageshow, persisted)
};

// Starts listening to the page's events (the first call only).
void listenToPage();

// The event queue (window_system.h, EventQueue), over the page's queue.
bool dispatchReady(const std::function<bool()> &done);
bool eventsQueued();
void waitUntil(loop::Clock::time_point when);
void flush();

// What the form's window and the open message box do with their events.
void resolutionChanged();
void messageBoxClosed();

// The page goes away (pagehide, not kept in the back/forward cache): the form closes, at once, as the page
// may not run again.
void pageHidden();

// The WebGL context is back after a loss: the OpenGL layer builds what it had in it again.
void contextRestored();

int screenPixelsPerInch();
backend::FormWindow *createFormWindow(backend::FormEvents *form, const backend::FormWindowParams &params);
std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model);

extern const backend::GLSystem webgl;

}  // namespace web
