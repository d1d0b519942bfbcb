// Pixel formats over GLX 1.3: the screen's GLXFBConfigs, numbered from 1 in the order glXGetFBConfigs
// lists them, so that a number names the same configuration for the life of the display connection. As
// Win32 offers every format of the device, a window can take any configuration that draws RGBA to windows
// through an X visual, whatever the window's own visual.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "closest_format.h"
#include "glx_library_x11.h"

namespace x11 {

// The screen's configurations, in the order that numbers the formats.
class FormatList {
public:
    FormatList(Display *d, int screen);
    ~FormatList();
    FormatList(const FormatList &) = delete;
    FormatList &operator=(const FormatList &) = delete;

    int count() const { return count_; }
    bool has(int format) const { return format >= 1 && format <= count_; }
    GLXFBConfig operator[](int format) const { return configs_[format - 1]; }

private:
    int count_ = 0;
    GLXFBConfig *configs_;
};

// The screen's list, read once per connection.
const FormatList &formatListOf(Display *d, int screen);

// The screen's configurations that draw RGBA to windows (only double-buffered ones when asked), each
// value read from GLX the first time the closest-format rule asks for it.
class WindowFormats final : public platform::FormatSet {
public:
    WindowFormats(Display *d, int screen, bool doubleBufferedOnly);

    std::size_t size() const override { return configs_.size(); }
    int format(std::size_t index) const override { return numbers_[index]; }
    int value(std::size_t index, platform::FormatValue which) const override;

private:
    using Values = std::array<int, platform::formatValueCount>;  // by FormatValue; -1 until read
    static Values unread();
    int read(GLXFBConfig config, platform::FormatValue which) const;

    Display *d_;
    bool doubleBufferedOnly_;
    std::vector<GLXFBConfig> configs_;
    std::vector<int> numbers_;
    mutable std::vector<Values> values_;
};

// The screen's window formats, listed once per connection.
const WindowFormats &windowFormatsOf(Display *d, int screen, bool doubleBufferedOnly);

// GLXFBConfigs and glXCreateWindow arrived with GLX 1.3. Without the extension the answer is simply no.
bool hasGLX13(Display *d);

}  // namespace x11
