// The main window's life: the rendering context is acquired at creation, released at close, and a frame
// is drawn on every timer tick.
#include "Unit1.h"

TForm1 *Form1 = nullptr;

bool SetupPixelFormat(HDC DC) {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    // A request, not a demand: ChoosePixelFormat returns the nearest format, so asking for 16 bits
    // can yield 8 bits a channel.
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    pfd.cAccumBits = 0;
    pfd.cStencilBits = 0;
    pfd.dwLayerMask = PFD_MAIN_PLANE;

    // Formats are numbered from 1, which leaves 0 free to mean failure.
    const int format = ChoosePixelFormat(DC, &pfd);
    if (format == 0) {
        MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK);
        return false;
    }
    if (!SetPixelFormat(DC, format, &pfd)) {
        MessageBoxA(nullptr, "SetPixelFormat failed", "Error", MB_OK);
        return false;
    }
    return true;
}

void TForm1::FormCreate(TObject *Sender) {
    DC = GetDC(Handle());
    if (!SetupPixelFormat(DC)) {
        Close();
        return;
    }
    RC = wglCreateContext(DC);
    wglMakeCurrent(DC, RC);
    // OpenGL calls act on the thread's current context, so this must follow wglMakeCurrent.
    SetupRenderState(Sender);
}

void TForm1::FormClose(TObject *, TCloseAction &) {
    // RC is still null if the pixel format setup failed, and then only DC is released. Otherwise
    // the context goes first, since it was made current on DC. Nulling both makes a repeated close
    // harmless.
    if (RC) {
        wglMakeCurrent(DC, nullptr);
        wglDeleteContext(RC);
        RC = nullptr;
    }
    if (DC) {
        ReleaseDC(Handle(), DC);
        DC = nullptr;
    }
}

void TForm1::Timer1Timer(TObject *) { DrawScene(); }
