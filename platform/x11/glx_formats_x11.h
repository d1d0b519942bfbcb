// Pixel formats over GLX 1.3: the screen's GLXFBConfigs, numbered from 1 in the order glXGetFBConfigs
// lists them, so that a number names the same configuration for the life of the display connection. As
// Win32 offers every format of the device, a window can take any configuration that draws RGBA to windows
// through an X visual, whatever the window's own visual.
#pragma once

#include <GL/glx.h>

#include <vector>

#include "closest_format.h"

namespace x11 {

// The screen's configurations, in the order that numbers the formats.
class FormatList {
public:
    FormatList(Display *d, int screen);
    ~FormatList();
    FormatList(const FormatList &) = delete;
    FormatList &operator=(const FormatList &) = delete;

    int count() const { return count_; }
    GLXFBConfig operator[](int format) const { return configs_[format - 1]; }

private:
    int count_ = 0;
    GLXFBConfig *configs_;
};

// The screen's list, read once per connection.
const FormatList &formatListOf(Display *d, int screen);

// The screen's formats that draw RGBA to windows (only double-buffered ones when asked), read once.
const std::vector<platform::FormatCandidate> &windowFormatsOf(Display *d, int screen, bool doubleBufferedOnly);

// GLXFBConfigs and glXCreateWindow arrived with GLX 1.3. Without the extension the answer is simply no.
bool hasGLX13(Display *d);

}  // namespace x11
