// The message box as a person meets it, with and without a window manager: each way of dismissing it,
// and how it looks while it is open (read on the ticks its loop keeps delivering).

// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Forms.h"
#include "onlooker.h"
#include "person.h"
#include "x11.h"

namespace {

struct Dismissal {
    const char *name;
    std::vector<std::string> action;  // person.sh's action and its argument
    bool needsWindowManager;
};

class MessageBoxDismissal : public testing::TestWithParam<Dismissal> {};

}  // namespace

TEST_P(MessageBoxDismissal, ClosesTheBoxAndReturnsIDOK) {
    const Dismissal &way = GetParam();
    Onlooker screen;
    if (way.needsWindowManager && !screen.windowManagerRunning())
        GTEST_SKIP() << "needs a window manager: runs in the --wm variant";
    std::vector<std::string> arguments{"Error"};
    arguments.insert(arguments.end(), way.action.begin(), way.action.end());
    Person person(arguments);
    Watchdog watchdog(60);
    EXPECT_EQ(MessageBoxA(nullptr, "Dismiss me", "Error", MB_OK), IDOK);
    EXPECT_EQ(person.finish(), 0) << "the person could not dismiss the box";
    EXPECT_NE(person.report().find("windows: 1\n"), std::string::npos) << "person saw: " << person.report();
    EXPECT_EQ(screen.errorDialogsOnScreen(), 0) << "the box is still on the screen";
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, MessageBoxDismissal,
    testing::Values(Dismissal{"Return", {"key", "Return"}, false}, Dismissal{"KeypadEnter", {"key", "KP_Enter"}, false},
                    Dismissal{"Escape", {"key", "Escape"}, false}, Dismissal{"Space", {"key", "space"}, false},
                    Dismissal{"ClickOnOK", {"click"}, false}, Dismissal{"CloseButton", {"wm-close"}, true},
                    Dismissal{"NotByOtherKeysOrClicks", {"ignored"}, false}),
    [](const testing::TestParamInfo<Dismissal> &way) { return std::string(way.param.name); });

namespace {

// The box as seen on the screen while it is open.
struct Look {
    bool seen = false;
    XRectangle place{}, frame{};
    XSizeHints hints{};
    std::vector<long> type, protocols;
    bool transient = false;
    bool hasOKButton = false, okLabelInked = false;
    int inkLeft = INT_MAX, inkRight = -1;  // of the text, above the button
    unsigned background = 0, darkestInk = 0xFFFFFF;
};

int luma(unsigned rgb) { return (299 * (rgb >> 16 & 255) + 587 * (rgb >> 8 & 255) + 114 * (rgb & 255)) / 1000; }
bool isInk(unsigned rgb) { return luma(rgb) < 96; }

// Reads what a person would check; returns false while the box is not drawn yet.
bool lookAt(const Onlooker &screen, Look &look) {
    const auto windows = screen.windowsTitled("Error");
    if (windows.size() != 1 || !screen.viewable(windows[0])) return false;
    const Window box = windows[0];
    Window button = 0;
    for (Window child : screen.children(box)) {
        char *name = nullptr;
        if (XFetchName(screen.display(), child, &name) && name) {
            if (std::string(name) == "OK") button = child;
            XFree(name);
        }
    }
    if (!button) return false;
    const Onlooker::Pixels pixels = screen.pixelsOf(box);
    if (pixels.rgb.empty()) return false;
    const XRectangle place = screen.placeOf(box), buttonPlace = screen.placeOf(button);
    const int buttonLeft = buttonPlace.x - place.x, buttonTop = buttonPlace.y - place.y;

    look = Look{};
    look.place = place;
    look.background = pixels.at(1, 1);
    for (int y = 0; y < std::min(buttonTop, pixels.height); ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (isInk(pixels.at(x, y))) {
                look.inkLeft = std::min(look.inkLeft, x);
                look.inkRight = std::max(look.inkRight, x);
                if (luma(pixels.at(x, y)) < luma(look.darkestInk)) look.darkestInk = pixels.at(x, y);
            }
    for (int y = buttonTop; y < std::min(buttonTop + buttonPlace.height, pixels.height); ++y)
        for (int x = buttonLeft; x < std::min(buttonLeft + buttonPlace.width, pixels.width); ++x)
            look.okLabelInked = look.okLabelInked || isInk(pixels.at(x, y));
    if (look.inkRight < 0 || !look.okLabelInked) return false;  // not drawn yet

    look.hasOKButton = true;
    look.frame = screen.frameOf(box);
    look.hints = screen.sizeHints(box);
    look.type = screen.property(box, "_NET_WM_WINDOW_TYPE");
    look.protocols = screen.property(box, "WM_PROTOCOLS");
    look.transient = screen.hasProperty(box, "WM_TRANSIENT_FOR");
    look.seen = true;
    return true;
}

// Opens a box with this text and looks at it on the ticks of a timer of the test's own, which its loop
// must keep delivering; then a person presses Return.
Look lookAtBoxShowing(const char *text) {
    Onlooker screen;
    Person person({"Error", "--wait-for-go", "key", "Return"});
    Look look;
    TTimer observer(nullptr);
    observer.SetInterval(10);
    observer.SetOnTimer([&](TObject *) {
        if (!look.seen && lookAt(screen, look)) person.go();
    });
    Watchdog watchdog(60);
    EXPECT_EQ(MessageBoxA(nullptr, text, "Error", MB_OK), IDOK);
    observer.SetEnabled(false);
    EXPECT_EQ(person.finish(), 0) << "the person could not dismiss the box";
    EXPECT_TRUE(look.seen) << "the box was never seen drawn with its text and OK button";
    return look;
}

}  // namespace

TEST(MessageBoxLook, AFixedCentredDialogWithoutOwnerSizedToItsText) {
    Onlooker screen;
    const Look shortBox = lookAtBoxShowing("SetPixelFormat failed");
    const Look longBox = lookAtBoxShowing("ChoosePixelFormat failed: a longer line of text");
    ASSERT_TRUE(shortBox.seen && longBox.seen);

    for (const Look *look : {&shortBox, &longBox}) {
        const char *which = look == &shortBox ? "short text" : "long text";
        const XRectangle &p = look->place, &f = look->frame;
        EXPECT_TRUE(look->hints.flags & PMinSize && look->hints.flags & PMaxSize) << which;
        EXPECT_EQ(look->hints.min_width, p.width) << which;
        EXPECT_EQ(look->hints.max_width, p.width) << which;
        EXPECT_EQ(look->hints.min_height, p.height) << which;
        EXPECT_EQ(look->hints.max_height, p.height) << which;
        const int centreX = f.x + f.width / 2, centreY = f.y + f.height / 2;
        const auto where = [&] {
            return std::string(which) + ": frame at " + std::to_string(f.x) + "," + std::to_string(f.y) + " size " +
                   std::to_string(f.width) + "x" + std::to_string(f.height);
        };
        EXPECT_NEAR(centreX, screen.width() / 2, 2) << where();
        EXPECT_NEAR(centreY, screen.height() / 2, 2) << where();
        EXPECT_EQ(look->type, std::vector<long>{static_cast<long>(screen.atom("_NET_WM_WINDOW_TYPE_DIALOG"))}) << which;
        EXPECT_NE(std::find(look->protocols.begin(), look->protocols.end(),
                            static_cast<long>(screen.atom("WM_DELETE_WINDOW"))),
                  look->protocols.end())
            << which;
        EXPECT_FALSE(look->transient) << which << ": the box has an owner";
        // Readable: dark text on a light face, inside the box with a margin on both sides.
        EXPECT_GE(luma(look->background), 200) << which << ": background " << std::hex << look->background;
        EXPECT_LE(luma(look->darkestInk), 64) << which << ": darkest text " << std::hex << look->darkestInk;
        EXPECT_GE(look->inkLeft, 4) << which;
        EXPECT_LE(look->inkRight, p.width - 5) << which;
    }
    // Sized to its text: the extra width of the longer line is the extra width of the box.
    const int extraInk = longBox.inkRight - longBox.inkLeft - (shortBox.inkRight - shortBox.inkLeft);
    const int extraWidth = longBox.place.width - shortBox.place.width;
    EXPECT_GT(extraInk, 20);
    EXPECT_NEAR(extraWidth, extraInk, 3) << "short box " << shortBox.place.width << " wide, long box "
                                         << longBox.place.width;
}

// On `with-xvfb --builtin-fonts`, whose only text font is the fixed-width "fixed". A box the X server
// refuses to create does not wait for an answer no one can give: MessageBoxA returns 0 at once, as
// Win32's does when it cannot show the box, and one line says why. The server refuses a window 0 pixels
// wide: the box is as wide as its text plus two 12-pixel margins, and a width of a multiple of 65536
// reads 0 in the protocol's 16 bits.
TEST(MessageBoxFailure, ABoxTheServerRefusesReturnsAtOnceWithOneLine) {
    Display *d = x11::display();
    XFontStruct *fixed = XLoadQueryFont(d, "fixed");
    ASSERT_NE(fixed, nullptr);
    const int charWidth = fixed->max_bounds.width;
    XFreeFont(d, fixed);
    int length = 0;
    for (int wraps = 1; wraps <= charWidth && !length; ++wraps)
        if ((wraps * 65536 - 24) % charWidth == 0) length = (wraps * 65536 - 24) / charWidth;
    ASSERT_GT(length, 0);

    Watchdog watchdog(30);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, std::string(static_cast<std::size_t>(length), 'x').c_str(), "Error", MB_OK), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("boxview: X11: cannot show the message box \"Error\" (", 0), 0u) << "said: " << said;
    EXPECT_NE(said.find("BadValue"), std::string::npos) << "said: " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said: " << said;
    Onlooker screen;
    EXPECT_EQ(screen.errorDialogsOnScreen(), 0);
}

// A server whose font path holds no font (a folder whose fonts.dir lists none, as `xset fp` may leave it):
// the box loads no font at all and shows no text, and one line says why; Return still dismisses it.
TEST(MessageBoxFailure, ABoxWithoutAnyFontSaysSoInOneLine) {
    Display *d = x11::display();
    char folder[] = "/tmp/boxview-no-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string list = std::string(folder) + "/fonts.dir";
    std::ofstream(list) << "0\n";
    char *path[] = {folder};
    XSetFontPath(d, path, 1);
    XFontStruct *fixed = XLoadQueryFont(d, "fixed");
    EXPECT_EQ(fixed, nullptr) << "the server still opens \"fixed\"";
    if (fixed) XFreeFont(d, fixed);

    Person person({"Error", "key", "Return"});
    Watchdog watchdog(60);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Unreadable", "Error", MB_OK), IDOK);
    const std::string said = testing::internal::GetCapturedStderr();
    XSetFontPath(d, nullptr, 0);  // the server's own path again
    XSync(d, False);
    std::remove(list.c_str());
    rmdir(folder);
    EXPECT_EQ(person.finish(), 0) << "the person could not dismiss the box";
    EXPECT_EQ(said,
              "boxview: X11: the message box \"Error\" shows no text: the X server has no core font, not "
              "even \"fixed\"\n");
}
