#include "glx_formats_x11.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "report.h"

namespace x11 {
namespace {

int attribute(Display *d, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(d, config, name, &value);
    return value;
}

// Numbers configurations as the screen's list does. GLX gives a configuration the same handle every time
// (Mesa does); where it would not, the configuration's id finds it.
class FormatNumbers {
public:
    FormatNumbers(Display *d, const FormatList &all) : d_(d), all_(all) {
        for (int format = 1; format <= all.count(); ++format) byHandle_[all[format]] = format;
    }

    int operator()(GLXFBConfig config) {
        const auto found = byHandle_.find(config);
        if (found != byHandle_.end()) return found->second;
        if (byId_.empty())
            for (int format = 1; format <= all_.count(); ++format)
                byId_[attribute(d_, all_[format], GLX_FBCONFIG_ID)] = format;
        const auto same = byId_.find(attribute(d_, config, GLX_FBCONFIG_ID));
        return same == byId_.end() ? 0 : same->second;
    }

private:
    Display *d_;
    const FormatList &all_;
    std::map<GLXFBConfig, int> byHandle_;
    std::map<int, int> byId_;
};

}  // namespace

FormatList::FormatList(Display *d, int screen) : configs_(glXGetFBConfigs(d, screen, &count_)) {
    if (!configs_) count_ = 0;
}

FormatList::~FormatList() {
    if (configs_) XFree(configs_);
}

// Listed once: the screen's configurations and their order stay the same while the connection lasts.
const FormatList &formatListOf(Display *d, int screen) {
    static std::map<int, std::unique_ptr<const FormatList>> lists;
    auto &list = lists[screen];
    if (!list) list = std::make_unique<const FormatList>(d, screen);
    return *list;
}

// The configurations that draw RGBA to windows, as glXChooseFBConfig narrows the screen's hundreds; their
// values are read one at a time, when the closest-format rule asks for them.
WindowFormats::WindowFormats(Display *d, int screen, bool doubleBufferedOnly)
    : d_(d), doubleBufferedOnly_(doubleBufferedOnly) {
    const FormatList &all = formatListOf(d, screen);
    FormatNumbers numberOf(d, all);
    const int doubleBuffering = doubleBufferedOnly ? True : static_cast<int>(GLX_DONT_CARE);
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,   GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,      GLX_X_RENDERABLE, True,
                          GLX_DOUBLEBUFFER,  doubleBuffering,  None};
    int count = 0;
    GLXFBConfig *chosen = glXChooseFBConfig(d, screen, wanted, &count);
    for (int i = 0; i < count; ++i)
        if (const int number = numberOf(chosen[i])) {
            configs_.push_back(chosen[i]);
            numbers_.push_back(number);
        }
    if (chosen) XFree(chosen);
    values_.assign(configs_.size(), unread());
}

WindowFormats::Values WindowFormats::unread() {
    Values values;
    values.fill(-1);
    return values;
}

int WindowFormats::value(std::size_t index, platform::FormatValue which) const {
    int &known = values_[index][static_cast<std::size_t>(which)];
    if (known < 0) known = read(configs_[index], which);
    return known;
}

int WindowFormats::read(GLXFBConfig config, platform::FormatValue which) const {
    using platform::FormatValue;
    const auto get = [&](int name) { return attribute(d_, config, name); };
    switch (which) {
    // A window takes a configuration through its X visual.
    case FormatValue::drawsToWindow: return get(GLX_VISUAL_ID) != 0;
    case FormatValue::rgba: return 1;
    case FormatValue::doubleBuffered: return doubleBufferedOnly_ || get(GLX_DOUBLEBUFFER) != 0;
    // Win32 counts the colour bits without alpha.
    case FormatValue::colourBits: return get(GLX_RED_SIZE) + get(GLX_GREEN_SIZE) + get(GLX_BLUE_SIZE);
    case FormatValue::alphaBits: return get(GLX_ALPHA_SIZE);
    case FormatValue::depthBits: return get(GLX_DEPTH_SIZE);
    case FormatValue::stencilBits: return get(GLX_STENCIL_SIZE);
    case FormatValue::accumBits:
        return get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
               get(GLX_ACCUM_ALPHA_SIZE);
    }
    return 0;
}

// Kept for the connection: the list does not change while it lasts, nor do the values read.
const WindowFormats &windowFormatsOf(Display *d, int screen, bool doubleBufferedOnly) {
    static std::map<std::pair<int, bool>, std::unique_ptr<const WindowFormats>> known;
    auto &formats = known[std::make_pair(screen, doubleBufferedOnly)];
    if (!formats) formats = std::make_unique<const WindowFormats>(d, screen, doubleBufferedOnly);
    return *formats;
}

// Asked once per connection: the server's extension and its version do not change while it lasts. Without
// them, or without GLX's library, no window has a pixel format, which is said then.
bool hasGLX13(Display *d) {
    static std::map<Display *, bool> known;
    const auto found = known.find(d);
    if (found != known.end()) return found->second;
    if (std::string why; !loadGLX(why)) {
        platform::reportError("GLX", "no pixel formats: %s", why.c_str());
        return known.emplace(d, false).first->second;
    }
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    const bool extension = glXQueryExtension(d, &errorBase, &eventBase);
    const bool version = extension && glXQueryVersion(d, &major, &minor);
    const bool has = version && (major > 1 || (major == 1 && minor >= 3));
    if (!extension)
        platform::reportError("GLX", "no pixel formats: the X server on display \"%s\" has no GLX", DisplayString(d));
    else if (!has)
        platform::reportError("GLX", "no pixel formats: the X server on display \"%s\" has GLX %d.%d, not 1.3",
                              DisplayString(d), major, minor);
    return known.emplace(d, has).first->second;
}

}  // namespace x11
