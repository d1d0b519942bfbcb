// The screen's resolution as X programs take it: Xft.dpi from the X resources, else 96.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>

#include "form_x11.h"
#include "x11.h"

namespace x11 {

int screenPixelsPerInch() {
    Display *d = display();
    const char *resources = XResourceManagerString(d);
    if (!resources) return 96;
    XrmInitialize();
    int dpi = 96;
    XrmDatabase db = XrmGetStringDatabase(resources);
    char *type = nullptr;
    XrmValue value;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && type && std::strcmp(type, "String") == 0) {
        const double parsed = std::atof(value.addr);
        if (parsed > 0 && parsed < 1e6) dpi = static_cast<int>(parsed + 0.5);  // else no screen's
    }
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace x11
