// MessageBoxA outside Windows: one model of the box for every window system (its text, layout, keys and
// dismissal), and the box's loop; each window system only makes the window and draws the model into it
// (window_system.h, openMessageBox).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "colours.h"

namespace msgbox {

struct Extent {
    int width = 0, height = 0;
};

struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Where things go, in the window system's units (pixels on X11, surface units on Wayland).
struct Layout {
    int width = 0, height = 0;   // the box's client area
    int textX = 0, textY = 0;    // the top left corner of the text block
    Rectangle button;            // border included
    int labelX = 0, labelY = 0;  // the top left corner of the button's label, centred on the button
};

// How a box looks where the program draws it itself: the form's button face behind it, text in the window
// text colour, and the system's blue frame around the default button.
struct Look {
    colours::Rgb face, text, buttonFace, defaultFrame;
    int defaultFrameWidth;
};
constexpr Look look{colours::buttonFace, colours::windowText, {225, 225, 225}, {0, 120, 215}, 1};

// Keys by their keysyms, which X11 and xkbcommon number alike.
using Keysym = unsigned;
constexpr Keysym keyReturn = 0xff0d, keyKeypadEnter = 0xff8d, keyEscape = 0xff1b, keySpace = 0x0020;

class Model {
public:
    // The text and caption as the Win32-style call takes them (Latin-1).
    Model(const char *text, const char *caption);

    const std::vector<std::string> &lines() const { return lines_; }  // Latin-1, one per line
    const std::string &text() const { return text_; }                 // Latin-1, lines split by '\n'
    const std::string &caption() const { return caption_; }           // Latin-1
    static const char buttonLabel[];

    // The text at the top left, the button centred below it, the box as small as they allow, near the
    // system's own box at 96 dots per inch; from the size of the whole text and of the button's label
    // as the window system's font sets them.
    const Layout &computeLayout(Extent textBlock, Extent label);

    // Return, keypad Enter and Escape answer at once, as Win32's dialog keys do; space and the mouse act
    // like a push button: on release, after a press that began on it. The pointer is in box coordinates.
    void keyPressed(Keysym key);
    void keyReleased(Keysym key);
    void pointerButton(bool pressed, int x, int y);
    // The window manager's or compositor's close, or the window gone.
    void closeRequested() { dismissed_ = true; }
    bool dismissed() const { return dismissed_; }

private:
    std::string text_, caption_;
    std::vector<std::string> lines_;
    Layout layout_;
    bool buttonHeld_ = false, spaceHeld_ = false, dismissed_ = false;
};

// A box's window, shown from its making until it is destroyed.
class BoxWindow {
public:
    virtual ~BoxWindow() = default;
};

}  // namespace msgbox
