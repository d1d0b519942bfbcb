// The browser's entry in the table of window systems: the only one a page has.
#include "web.h"

namespace web {
namespace {

const backend::WindowSystem windowSystem = {
    "Web",  screenPixelsPerInch, createFormWindow, {dispatchReady, eventsQueued, waitUntil, flush}, openMessageBox,
    &webgl,
};

}  // namespace
}  // namespace web

const backend::WindowSystem &backend::windowSystem() { return web::windowSystem; }
