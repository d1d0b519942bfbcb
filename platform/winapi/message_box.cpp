#include "message_box.h"

#include <algorithm>

#include "window_system.h"

namespace msgbox {
namespace {

constexpr int margin = 12;
constexpr int minimumWidth = 120;
constexpr int minimumButtonWidth = 75, minimumButtonHeight = 23;  // border included

}  // namespace

const char Model::buttonLabel[] = "OK";

Model::Model(const char *text, const char *caption) : text_(text), caption_(caption), lines_(1) {
    for (const char c : text_) {
        if (c == '\n')
            lines_.emplace_back();
        else if (c != '\r')
            lines_.back() += c;
    }
}

const Layout &Model::computeLayout(Extent textBlock, Extent label) {
    Layout &l = layout_;
    l.button.width = std::max(minimumButtonWidth, label.width + 2 * margin);
    l.button.height = std::max(minimumButtonHeight, label.height + 10);
    l.width = std::max({minimumWidth, textBlock.width + 2 * margin, l.button.width + 2 * margin});
    l.textX = l.textY = margin;
    l.button.x = (l.width - l.button.width) / 2;
    l.button.y = margin + textBlock.height + margin;
    l.height = l.button.y + l.button.height + margin;
    l.labelX = l.button.x + (l.button.width - label.width) / 2;
    l.labelY = l.button.y + (l.button.height - label.height) / 2;
    return l;
}

void Model::keyPressed(Keysym key) {
    if (key == keyReturn || key == keyKeypadEnter || key == keyEscape) dismissed_ = true;
    if (key == keySpace) spaceHeld_ = true;
}

void Model::keyReleased(Keysym key) {
    if (key == keySpace && spaceHeld_) dismissed_ = true;
}

void Model::pointerButton(bool pressed, int x, int y) {
    if (pressed) {
        buttonHeld_ = layout_.button.contains(x, y);
    } else if (buttonHeld_) {
        buttonHeld_ = false;
        if (layout_.button.contains(x, y)) dismissed_ = true;
    }
}

}  // namespace msgbox

// Shows the text with one OK button and returns IDOK once the user has dismissed it, or 0 when the box
// cannot be shown (said on stderr). Its loop is the program's own, so the program's other windows and its
// timers keep running while it is open, as under Win32. Only what the program uses: no owner window and
// the MB_OK style; a missing caption reads "Error", as on Win32.
// Like a Win32 box, it ends with 0 when the program is made to quit while it is open (loop::quit: a
// window destroyed by another client). It is not shown at all once that is known: the events that say so
// may have arrived already (with the very error that made a call fail and the program call for a box).
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    loop::dispatchArrived();
    if (loop::quitting()) return 0;
    msgbox::Model model(text ? text : "", caption ? caption : "Error");
    const std::unique_ptr<msgbox::BoxWindow> window = backend::windowSystem().openMessageBox(model);
    if (!window) return 0;
    loop::runUntil([&model] { return model.dismissed(); });
    return model.dismissed() ? IDOK : 0;
}
