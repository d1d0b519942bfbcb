// The colour a form's client area shows before anything is drawn in it is the form's Color, as the X server
// holds it for another client: an RGB value as Win32 reads it (0x00BBGGRR), or a system colour.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>

#include "Forms.h"
#include "time_limit.h"
#include "x11.h"
#include "x_server_view.h"

namespace {

// A form of the given colour with nothing else: no handlers, no timer.
template <TColor Color>
class TColouredForm : public TForm {
public:
    explicit TColouredForm(TComponent *Owner) : TForm(Owner) {}
    static const TFormDefinition<TColouredForm> Definition;
};

template <TColor Color>
const TFormDefinition<TColouredForm<Color>> TColouredForm<Color>::Definition = {
    0,     0,       "Coloured", 48,      64, Color, {DEFAULT_CHARSET, clWindowText, -11, "Tahoma", {}},
    false, nullptr, nullptr,    nullptr, 96, 13,    {}};

template <TColor Color>
void expectTheClientArea(int red, int green, int blue) {
    TColouredForm<Color> *form = nullptr;
    Application->CreateForm(form);
    form->Show();
    XSync(x11::display(), False);
    Display *d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const auto giveUp = giveUpAfter(std::chrono::seconds(5));
    xview::Pixels seen;
    while ((seen = xview::readPixels(d, x11::recordOf(form->Handle())->xid)).rgb.empty() &&
           std::chrono::steady_clock::now() < giveUp) {
    }
    XCloseDisplay(d);
    ASSERT_FALSE(seen.rgb.empty()) << "could not read the window";
    const auto &centre = seen.at(seen.width / 2, seen.height / 2);
    EXPECT_NEAR(centre[0] * 255, red, 0.5);
    EXPECT_NEAR(centre[1] * 255, green, 0.5);
    EXPECT_NEAR(centre[2] * 255, blue, 0.5);
    delete form;
}

}  // namespace

TEST(FormColour, TheButtonFaceIsWindowsOwn) { expectTheClientArea<clBtnFace>(240, 240, 240); }

TEST(FormColour, AnRgbValueIsPaintedAsItIs) { expectTheClientArea<0x00336699u>(0x99, 0x66, 0x33); }
