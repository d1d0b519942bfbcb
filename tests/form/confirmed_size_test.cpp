// The size a form reports (and so the viewport the program sets from it) is the size the X server gave the
// window, even when that is not the size the form asked for. No window manager: outer size = client size.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>

#include "Forms.h"
#include "x11.h"

namespace {

// A form of the given client size with nothing else: no handlers, no timer.
template <int ClientWidth, int ClientHeight>
class TSizedForm : public TForm {
public:
    explicit TSizedForm(TComponent *Owner) : TForm(Owner) {}
    static const TFormDefinition<TSizedForm> Definition;
};

template <int ClientWidth, int ClientHeight>
const TFormDefinition<TSizedForm<ClientWidth, ClientHeight>> TSizedForm<ClientWidth, ClientHeight>::Definition = {
    0,     0,       "Sized", ClientHeight, ClientWidth, clBtnFace, {DEFAULT_CHARSET, clWindowText, -11, "Tahoma", {}},
    false, nullptr, nullptr, nullptr,      96,          13,        {}};

struct ServerSize {
    unsigned width = 0, height = 0;
};

// The window's size as the X server tells another client, not the connection the form's library uses.
ServerSize serverSizeOf(const TForm &form) {
    ServerSize size;
    XSync(x11::display(), False);
    Display *d = XOpenDisplay(nullptr);
    if (!d) return size;
    Window root;
    int x, y;
    unsigned border, depth;
    XGetGeometry(d, x11::recordOf(form.Handle())->xid, &root, &x, &y, &size.width, &size.height, &border, &depth);
    XCloseDisplay(d);
    return size;
}

// The form reports the size the server holds, and the server holds the given one.
template <class Form>
void expectTheServersSize(int askedWidth, int askedHeight, unsigned serverWidth, unsigned serverHeight) {
    Form *form = nullptr;
    Application->CreateForm(form);
    const ServerSize server = serverSizeOf(*form);
    std::printf("asked %dx%d, the server gave %ux%u, the form reports %dx%d\n", askedWidth, askedHeight, server.width,
                server.height, form->Width(), form->Height());
    EXPECT_EQ(server.width, serverWidth);
    EXPECT_EQ(server.height, serverHeight);
    EXPECT_EQ(form->Width(), static_cast<int>(server.width));
    EXPECT_EQ(form->Height(), static_cast<int>(server.height));
    delete form;
}

}  // namespace

TEST(ConfirmedSize, AnOrdinarySizeIsTheOneAskedFor) { expectTheServersSize<TSizedForm<426, 293>>(426, 293, 426, 293); }

// The core protocol carries sizes in 16 bits: Xlib sends the low bits of a larger one.
TEST(ConfirmedSize, ASizeBeyondTheProtocolIsTheOneTheServerGave) {
    expectTheServersSize<TSizedForm<66553, 45776>>(66553, 45776, 66553 & 0xFFFF, 45776);
}
