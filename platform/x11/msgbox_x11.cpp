// MessageBoxA for X11: a modal dialog on the program's own connection. It waits in the program's own loop,
// so the program's other windows and its timers keep running while it is open, as under Win32.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "x11.h"

namespace {

// Sizes in pixels, near the system's own message box at 96 dots per inch.
constexpr int margin = 12;
constexpr int minimumWidth = 120;
constexpr int minimumButtonWidth = 75, minimumButtonHeight = 23;   // border included
constexpr int buttonBorder = 1;

// Tried in turn: a proportional sans serif, then the font every X server has, then any font at all.
const char *const fontNames[] = {"-*-helvetica-medium-r-normal--12-*-*-*-p-*-iso8859-1", "fixed", "*"};

const char *const buttonLabel = "OK";

// ANSI text is taken as Latin-1; _NET_WM_NAME wants UTF-8.
std::string utf8FromLatin1(const char *text) {
    std::string utf8;
    for (const unsigned char c : std::string(text)) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::vector<std::string> linesOf(const char *text) {
    std::vector<std::string> lines(1);
    for (const char *c = text; *c; ++c) {
        if (*c == '\n')
            lines.emplace_back();
        else if (*c != '\r')
            lines.back() += *c;
    }
    return lines;
}

class MessageBox final : public x11::EventSink {
public:
    MessageBox(const char *text, const char *caption);
    ~MessageBox();
    MessageBox(const MessageBox &) = delete;
    MessageBox &operator=(const MessageBox &) = delete;

    // Shows the box and returns once the user has dismissed it.
    void run();
    void handleEvent(const XEvent &event) override;

private:
    unsigned long colour(int red, int green, int blue, unsigned long fallback);
    int textWidth(const std::string &s) const;
    int lineHeight() const { return font_ ? font_->ascent + font_->descent : 0; }
    void drawText();
    void drawButton();
    void setProperties(const char *caption, int x, int y);
    void centreFrame();

    Display *d_;
    int screen_;
    XFontStruct *font_ = nullptr;
    GC gc_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<unsigned long> allocated_;
    Window window_ = 0, button_ = 0;
    int width_ = 0, height_ = 0;
    int buttonWidth_ = 0, buttonHeight_ = 0;   // inside the border
    bool buttonHeld_ = false, spaceHeld_ = false;
    bool dismissed_ = false, destroyedByOthers_ = false;
};

MessageBox::MessageBox(const char *text, const char *caption)
    : d_(x11::display()), screen_(DefaultScreen(d_)), lines_(linesOf(text)) {
    for (const char *name : fontNames)
        if ((font_ = XLoadQueryFont(d_, name))) break;

    // Layout: the text at the top left, the button centred below it, the box as small as they allow.
    int textBlockWidth = 0;
    for (const auto &line : lines_) textBlockWidth = std::max(textBlockWidth, textWidth(line));
    const int textBlockHeight = static_cast<int>(lines_.size()) * lineHeight();
    const int buttonOuterWidth = std::max(minimumButtonWidth, textWidth(buttonLabel) + 2 * margin);
    const int buttonOuterHeight = std::max(minimumButtonHeight, lineHeight() + 10);
    buttonWidth_ = buttonOuterWidth - 2 * buttonBorder;
    buttonHeight_ = buttonOuterHeight - 2 * buttonBorder;
    width_ = std::max({minimumWidth, textBlockWidth + 2 * margin, buttonOuterWidth + 2 * margin});
    const int buttonTop = margin + textBlockHeight + margin;
    height_ = buttonTop + buttonOuterHeight + margin;
    const int x = (DisplayWidth(d_, screen_) - width_) / 2;
    const int y = (DisplayHeight(d_, screen_) - height_) / 2;

    // The form's button face, black text, and the system's blue around the default button.
    const unsigned long face = colour(240, 240, 240, WhitePixel(d_, screen_));
    const unsigned long buttonFace = colour(225, 225, 225, WhitePixel(d_, screen_));
    const unsigned long defaultFrame = colour(0, 120, 215, BlackPixel(d_, screen_));

    XSetWindowAttributes attributes{};
    attributes.background_pixel = face;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask | PropertyChangeMask;
    window_ = XCreateWindow(d_, RootWindow(d_, screen_), x, y, width_, height_, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    setProperties(caption, x, y);

    // The button is a window of its own, named by its label as a Win32 button is.
    attributes.background_pixel = buttonFace;
    attributes.border_pixel = defaultFrame;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask;
    button_ = XCreateWindow(d_, window_, (width_ - buttonOuterWidth) / 2, buttonTop, buttonWidth_,
                            buttonHeight_, buttonBorder, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XStoreName(d_, button_, buttonLabel);

    XGCValues values{};
    values.foreground = BlackPixel(d_, screen_);
    unsigned long mask = GCForeground;
    if (font_) {
        values.font = font_->fid;
        mask |= GCFont;
    }
    gc_ = XCreateGC(d_, window_, mask, &values);

    x11::addEventSink(window_, this);
    x11::addEventSink(button_, this);
}

MessageBox::~MessageBox() {
    x11::removeEventSink(window_);
    x11::removeEventSink(button_);
    if (!destroyedByOthers_) XDestroyWindow(d_, window_);
    XFreeGC(d_, gc_);
    if (font_) XFreeFont(d_, font_);
    if (!allocated_.empty())
        XFreeColors(d_, DefaultColormap(d_, screen_), allocated_.data(), static_cast<int>(allocated_.size()),
                    0);
    XFlush(d_);
}

unsigned long MessageBox::colour(int red, int green, int blue, unsigned long fallback) {
    XColor c{};
    c.red = static_cast<unsigned short>(red * 257);
    c.green = static_cast<unsigned short>(green * 257);
    c.blue = static_cast<unsigned short>(blue * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d_, DefaultColormap(d_, screen_), &c)) return fallback;
    allocated_.push_back(c.pixel);
    return c.pixel;
}

int MessageBox::textWidth(const std::string &s) const {
    return font_ ? XTextWidth(font_, s.c_str(), static_cast<int>(s.size())) : 0;
}

// A dialog with no owner, of fixed size, centred on the screen, closed by the window manager's close
// button through WM_DELETE_WINDOW.
void MessageBox::setProperties(const char *caption, int x, int y) {
    XStoreName(d_, window_, caption);
    const std::string title = utf8FromLatin1(caption);
    XChangeProperty(d_, window_, x11::atom("_NET_WM_NAME"), x11::atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title.data()), static_cast<int>(title.size()));

    XSizeHints size{};
    size.flags = USPosition | USSize | PMinSize | PMaxSize;
    size.x = x;
    size.y = y;
    size.width = size.min_width = size.max_width = width_;
    size.height = size.min_height = size.max_height = height_;
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XClassHint classHint{const_cast<char *>("boxview"), const_cast<char *>("Boxview")};
    XSetWMProperties(d_, window_, nullptr, nullptr, nullptr, 0, &size, &hints, &classHint);

    const Atom dialog = x11::atom("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(d_, window_, x11::atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&dialog), 1);
    Atom protocols[] = {x11::atom("WM_DELETE_WINDOW")};
    XSetWMProtocols(d_, window_, protocols, 1);
}

// The frame a window manager adds is known only once it manages the box: then the frame, not just the
// box, is centred. With the default (north-west) gravity a position is the frame's top left corner.
void MessageBox::centreFrame() {
    Atom type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    x11::beginErrorTrap();
    if (XGetWindowProperty(d_, window_, x11::atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success && data && format == 32 && count == 4) {
        const long *frame = reinterpret_cast<const long *>(data);   // left, right, top, bottom
        const long outerWidth = width_ + frame[0] + frame[1], outerHeight = height_ + frame[2] + frame[3];
        if (outerWidth != width_ || outerHeight != height_)
            XMoveWindow(d_, window_, static_cast<int>((DisplayWidth(d_, screen_) - outerWidth) / 2),
                        static_cast<int>((DisplayHeight(d_, screen_) - outerHeight) / 2));
    }
    if (data) XFree(data);
    x11::endErrorTrap();
}

void MessageBox::drawText() {
    if (!font_) return;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        XDrawString(d_, window_, gc_, margin, margin + static_cast<int>(i) * lineHeight() + font_->ascent,
                    lines_[i].c_str(), static_cast<int>(lines_[i].size()));
}

void MessageBox::drawButton() {
    if (!font_) return;
    const int x = (buttonWidth_ - textWidth(buttonLabel)) / 2;
    const int y = (buttonHeight_ - lineHeight()) / 2 + font_->ascent;
    XDrawString(d_, button_, gc_, x, y, buttonLabel, static_cast<int>(std::strlen(buttonLabel)));
}

// The box is centred with its frame before it is shown, so that it does not jump once it is on screen.
void MessageBox::run() {
    x11::requestFrameExtents(d_, window_);
    centreFrame();
    XMapWindow(d_, button_);
    XMapRaised(d_, window_);
    x11::runLoopUntil([this] { return dismissed_; });
}

// Return, keypad Enter and Escape answer at once, as Win32's dialog keys do; space and the mouse act
// like a push button: on release, after a press that began on it.
void MessageBox::handleEvent(const XEvent &event) {
    switch (event.type) {
    case MapNotify:
        if (event.xmap.window == window_) {
            centreFrame();
            // Without a window manager nobody else gives the box the keyboard.
            x11::beginErrorTrap();
            XSetInputFocus(d_, window_, RevertToParent, CurrentTime);
            x11::endErrorTrap();
        }
        break;
    case Expose:
        if (event.xexpose.count > 0) break;
        if (event.xexpose.window == button_)
            drawButton();
        else
            drawText();
        break;
    case KeyPress: {
        const KeySym key = XLookupKeysym(const_cast<XKeyEvent *>(&event.xkey), 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape) dismissed_ = true;
        if (key == XK_space) spaceHeld_ = true;
        break;
    }
    case KeyRelease:
        if (spaceHeld_ && XLookupKeysym(const_cast<XKeyEvent *>(&event.xkey), 0) == XK_space)
            dismissed_ = true;
        break;
    case ButtonPress:
        if (event.xbutton.button == Button1) buttonHeld_ = true;
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1 && buttonHeld_) {
            buttonHeld_ = false;
            const XButtonEvent &b = event.xbutton;
            if (b.x >= 0 && b.y >= 0 && b.x < buttonWidth_ && b.y < buttonHeight_) dismissed_ = true;
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == x11::atom("WM_PROTOCOLS") && event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == x11::atom("WM_DELETE_WINDOW"))
            dismissed_ = true;
        break;
    case DestroyNotify:
        // Another client destroyed the box: nothing is left to answer.
        if (event.xdestroywindow.window == window_) dismissed_ = destroyedByOthers_ = true;
        break;
    default:
        break;
    }
}

}  // namespace

// Shows the text with one OK button and returns IDOK once the user has dismissed it. Only what the program
// uses: no owner window and the MB_OK style; a missing caption reads "Error", as on Win32.
namespace x11 {

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    MessageBox box(text ? text : "", caption ? caption : "Error");
    box.run();
    return IDOK;
}

}  // namespace x11
