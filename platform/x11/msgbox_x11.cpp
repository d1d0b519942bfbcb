// The message box's window on X11: a dialog on the program's own connection, drawn with the server's core
// fonts. What it shows, where, and what dismisses it are the box's model (message_box.h).
#include "msgbox_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "report.h"
#include "x11.h"

namespace x11 {
namespace {

// Tried in turn: a proportional sans serif, then the font every X server has, then any font at all.
const char *const fontNames[] = {"-*-helvetica-medium-r-normal--12-*-*-*-p-*-iso8859-1", "fixed", "*"};

class MessageBoxWindow final : public msgbox::BoxWindow, EventSink {
public:
    explicit MessageBoxWindow(msgbox::Model &model);
    ~MessageBoxWindow() override;

    // Makes and shows the windows; false, having said why, when the server refuses them.
    bool open();

private:
    void handleEvent(const XEvent &event) override;
    unsigned long colour(colours::Rgb rgb, unsigned long fallback);
    int textWidth(const std::string &s) const;
    int lineHeight() const { return font_ ? font_->ascent + font_->descent : 0; }
    void drawText();
    void drawButton();
    void setProperties(int x, int y);
    void centreFrame();

    msgbox::Model &model_;
    const msgbox::Layout *layout_ = nullptr;
    Display *d_;
    int screen_;
    XFontStruct *font_ = nullptr;
    GC gc_ = nullptr;
    std::vector<unsigned long> allocated_;
    Window window_ = 0, button_ = 0;
    bool destroyedByOthers_ = false;
};

MessageBoxWindow::MessageBoxWindow(msgbox::Model &model) : model_(model), d_(display()), screen_(DefaultScreen(d_)) {
    for (const char *name : fontNames)
        if ((font_ = XLoadQueryFont(d_, name))) break;
    if (!font_)
        platform::reportError("X11",
                              "the message box \"%s\" shows no text: the X server has no core font, not even "
                              "\"fixed\"",
                              model_.caption().c_str());
    int textBlockWidth = 0;
    for (const auto &line : model_.lines()) textBlockWidth = std::max(textBlockWidth, textWidth(line));
    const int lines = static_cast<int>(model_.lines().size());
    layout_ = &model_.computeLayout({textBlockWidth, lines * lineHeight()},
                                    {textWidth(msgbox::Model::buttonLabel), lineHeight()});
}

bool MessageBoxWindow::open() {
    const msgbox::Layout &l = *layout_;
    const int x = (DisplayWidth(d_, screen_) - l.width) / 2;
    const int y = (DisplayHeight(d_, screen_) - l.height) / 2;

    const msgbox::Look &look = msgbox::look;
    const unsigned long face = colour(look.face, WhitePixel(d_, screen_));
    const unsigned long buttonFace = colour(look.buttonFace, WhitePixel(d_, screen_));
    const unsigned long defaultFrame = colour(look.defaultFrame, BlackPixel(d_, screen_));
    const unsigned long text = colour(look.text, BlackPixel(d_, screen_));
    const int border = look.defaultFrameWidth;

    beginErrorTrap();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = face;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask | PropertyChangeMask;
    window_ = XCreateWindow(d_, RootWindow(d_, screen_), x, y, static_cast<unsigned>(l.width),
                            static_cast<unsigned>(l.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask, &attributes);
    // The button is a window of its own, named by its label as a Win32 button is; its border is the frame.
    attributes.background_pixel = buttonFace;
    attributes.border_pixel = defaultFrame;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask;
    button_ = XCreateWindow(d_, window_, l.button.x, l.button.y, static_cast<unsigned>(l.button.width - 2 * border),
                            static_cast<unsigned>(l.button.height - 2 * border), static_cast<unsigned>(border),
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWBorderPixel | CWEventMask,
                            &attributes);
    if (const int error = endErrorTrap()) {
        platform::reportError("X11", "cannot show the message box \"%s\" (%dx%d): %s", model_.caption().c_str(),
                              l.width, l.height, errorName(error).c_str());
        return false;
    }
    XStoreName(d_, button_, msgbox::Model::buttonLabel);
    setProperties(x, y);

    XGCValues values{};
    values.foreground = text;
    unsigned long mask = GCForeground;
    if (font_) {
        values.font = font_->fid;
        mask |= GCFont;
    }
    gc_ = XCreateGC(d_, window_, mask, &values);
    addEventSink(window_, this);
    addEventSink(button_, this);

    // The box is centred with its frame before it is shown, so that it does not jump once it is on screen.
    requestFrameExtents(d_, window_);
    centreFrame();
    XMapWindow(d_, button_);
    XMapRaised(d_, window_);
    return true;
}

MessageBoxWindow::~MessageBoxWindow() {
    removeEventSink(window_);
    removeEventSink(button_);
    beginErrorTrap();  // a window the server refused is no window to destroy
    if (window_ && !destroyedByOthers_) XDestroyWindow(d_, window_);
    endErrorTrap();
    if (gc_) XFreeGC(d_, gc_);
    if (font_) XFreeFont(d_, font_);
    if (!allocated_.empty())
        XFreeColors(d_, DefaultColormap(d_, screen_), allocated_.data(), static_cast<int>(allocated_.size()), 0);
    XFlush(d_);
}

unsigned long MessageBoxWindow::colour(colours::Rgb rgb, unsigned long fallback) {
    unsigned long pixel = 0;
    if (!allocateColour(d_, DefaultColormap(d_, screen_), rgb, pixel)) return fallback;
    allocated_.push_back(pixel);
    return pixel;
}

int MessageBoxWindow::textWidth(const std::string &s) const {
    return font_ ? XTextWidth(font_, s.c_str(), static_cast<int>(s.size())) : 0;
}

// A dialog with no owner, of fixed size, centred on the screen, closed by the window manager's close
// button through WM_DELETE_WINDOW.
void MessageBoxWindow::setProperties(int x, int y) {
    setTitle(d_, window_, model_.caption().c_str());
    XSizeHints size{};
    size.flags = USPosition | USSize | PMinSize | PMaxSize;
    size.x = x;
    size.y = y;
    size.width = size.min_width = size.max_width = layout_->width;
    size.height = size.min_height = size.max_height = layout_->height;
    setIdentity(window_, &size);

    const Atom dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(d_, window_, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&dialog), 1);
}

// The frame a window manager adds is known only once it manages the box: then the frame, not just the
// box, is centred. With the default (north-west) gravity a position is the frame's top left corner.
void MessageBoxWindow::centreFrame() {
    const auto frame = readLongs(d_, window_, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    if (frame.size() != 4) return;  // left, right, top, bottom
    const long width = layout_->width, height = layout_->height;
    const long outerWidth = width + frame[0] + frame[1], outerHeight = height + frame[2] + frame[3];
    if (outerWidth == width && outerHeight == height) return;
    beginErrorTrap();
    XMoveWindow(d_, window_, static_cast<int>((DisplayWidth(d_, screen_) - outerWidth) / 2),
                static_cast<int>((DisplayHeight(d_, screen_) - outerHeight) / 2));
    endErrorTrap();
}

void MessageBoxWindow::drawText() {
    if (!font_) return;
    const auto &lines = model_.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        XDrawString(d_, window_, gc_, layout_->textX,
                    layout_->textY + static_cast<int>(i) * lineHeight() + font_->ascent, lines[i].c_str(),
                    static_cast<int>(lines[i].size()));
}

void MessageBoxWindow::drawButton() {
    if (!font_) return;
    // The button window's coordinates start inside its border.
    const char *label = msgbox::Model::buttonLabel;
    const int border = msgbox::look.defaultFrameWidth;
    const int x = layout_->labelX - layout_->button.x - border;
    const int y = layout_->labelY - layout_->button.y - border + font_->ascent;
    XDrawString(d_, button_, gc_, x, y, label, static_cast<int>(std::strlen(label)));
}

void MessageBoxWindow::handleEvent(const XEvent &event) {
    switch (event.type) {
    case MapNotify:
        if (event.xmap.window == window_) {
            centreFrame();
            // Without a window manager nobody else gives the box the keyboard.
            beginErrorTrap();
            XSetInputFocus(d_, window_, RevertToParent, CurrentTime);
            endErrorTrap();
        }
        break;
    case Expose:
        if (event.xexpose.count > 0) break;
        if (event.xexpose.window == button_)
            drawButton();
        else
            drawText();
        break;
    case KeyPress:
        model_.keyPressed(static_cast<msgbox::Keysym>(XLookupKeysym(const_cast<XKeyEvent *>(&event.xkey), 0)));
        break;
    case KeyRelease:
        model_.keyReleased(static_cast<msgbox::Keysym>(XLookupKeysym(const_cast<XKeyEvent *>(&event.xkey), 0)));
        break;
    case ButtonPress:
    case ButtonRelease:
        // The button's own coordinates start inside its border.
        if (event.xbutton.button == Button1)
            model_.pointerButton(event.type == ButtonPress,
                                 layout_->button.x + msgbox::look.defaultFrameWidth + event.xbutton.x,
                                 layout_->button.y + msgbox::look.defaultFrameWidth + event.xbutton.y);
        break;
    case ClientMessage:
        if (isCloseRequest(event)) model_.closeRequested();
        break;
    case DestroyNotify:
        // Another client destroyed the box: nothing is left to answer.
        if (event.xdestroywindow.window == window_) {
            destroyedByOthers_ = true;
            model_.closeRequested();
        }
        break;
    default: break;
    }
}

}  // namespace

std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model) {
    auto window = std::make_unique<MessageBoxWindow>(model);
    if (!window->open()) return nullptr;
    return window;
}

}  // namespace x11
