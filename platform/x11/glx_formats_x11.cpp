#include "glx_formats_x11.h"

#include <map>
#include <memory>
#include <utility>

namespace x11 {
namespace {

int attribute(Display *d, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(d, config, name, &value);
    return value;
}

// What ChoosePixelFormat compares, read from a configuration that draws RGBA to windows. Double buffering
// is read only when the choice did not already require it.
platform::FormatCandidate candidateOf(Display *d, GLXFBConfig config, int number, bool doubleBuffered) {
    const auto get = [&](int name) { return attribute(d, config, name); };
    return {number, true, true, doubleBuffered || get(GLX_DOUBLEBUFFER) != 0,
            // Win32 counts the colour bits without alpha.
            get(GLX_RED_SIZE) + get(GLX_GREEN_SIZE) + get(GLX_BLUE_SIZE), get(GLX_ALPHA_SIZE),
            get(GLX_DEPTH_SIZE), get(GLX_STENCIL_SIZE),
            get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                get(GLX_ACCUM_ALPHA_SIZE)};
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

// Each attribute read costs microseconds through the GL dispatcher, so glXChooseFBConfig first narrows
// the screen's hundreds of configurations, and the list does not change while the connection lasts.
const std::vector<platform::FormatCandidate> &windowFormatsOf(Display *d, int screen, bool doubleBufferedOnly) {
    static std::map<std::pair<int, bool>, std::vector<platform::FormatCandidate>> known;
    const auto key = std::make_pair(screen, doubleBufferedOnly);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    const FormatList &all = formatListOf(d, screen);
    FormatNumbers numberOf(d, all);
    const int doubleBuffering = doubleBufferedOnly ? True : static_cast<int>(GLX_DONT_CARE);
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                          GLX_X_RENDERABLE,  True,           GLX_DOUBLEBUFFER, doubleBuffering,
                          None};
    int count = 0;
    GLXFBConfig *chosen = glXChooseFBConfig(d, screen, wanted, &count);
    std::vector<platform::FormatCandidate> candidates;
    for (int i = 0; i < count; ++i)
        if (const int number = numberOf(chosen[i]); number && attribute(d, chosen[i], GLX_VISUAL_ID))
            candidates.push_back(candidateOf(d, chosen[i], number, doubleBufferedOnly));
    if (chosen) XFree(chosen);
    return known.emplace(key, std::move(candidates)).first->second;
}

// Asked once per connection: the server's extension and its version do not change while it lasts.
bool hasGLX13(Display *d) {
    static std::map<Display *, bool> known;
    const auto found = known.find(d);
    if (found != known.end()) return found->second;
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    const bool has = glXQueryExtension(d, &errorBase, &eventBase) && glXQueryVersion(d, &major, &minor) &&
                     (major > 1 || (major == 1 && minor >= 3));
    return known.emplace(d, has).first->second;
}

}  // namespace x11
