// The taps behind calls.h. CMakeLists.txt links with --wrap for each symbol named here, so a call of, say,
// GetDC lands in tappedGetDC, whose real function is reached as realGetDC.
#include "calls.h"

#include "Unit1.h"

CallLog calls;

namespace {
int messageBoxDepth = 0;
int ticksInThisBox = 0;
}  // namespace

HDC realGetDC(HWND) asm("__real__Z5GetDCP6HWND__");
HDC tappedGetDC(HWND) asm("__wrap__Z5GetDCP6HWND__");
int realReleaseDC(HWND, HDC) asm("__real__Z9ReleaseDCP6HWND__P5HDC__");
int tappedReleaseDC(HWND, HDC) asm("__wrap__Z9ReleaseDCP6HWND__P5HDC__");
int realChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR *)
    asm("__real__Z17ChoosePixelFormatP5HDC__PK21PIXELFORMATDESCRIPTOR");
int tappedChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR *)
    asm("__wrap__Z17ChoosePixelFormatP5HDC__PK21PIXELFORMATDESCRIPTOR");
BOOL realSetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR *)
    asm("__real__Z14SetPixelFormatP5HDC__iPK21PIXELFORMATDESCRIPTOR");
BOOL tappedSetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR *)
    asm("__wrap__Z14SetPixelFormatP5HDC__iPK21PIXELFORMATDESCRIPTOR");
HGLRC realWglCreateContext(HDC) asm("__real__Z16wglCreateContextP5HDC__");
HGLRC tappedWglCreateContext(HDC) asm("__wrap__Z16wglCreateContextP5HDC__");
BOOL realWglMakeCurrent(HDC, HGLRC) asm("__real__Z14wglMakeCurrentP5HDC__P7HGLRC__");
BOOL tappedWglMakeCurrent(HDC, HGLRC) asm("__wrap__Z14wglMakeCurrentP5HDC__P7HGLRC__");
BOOL realWglDeleteContext(HGLRC) asm("__real__Z16wglDeleteContextP7HGLRC__");
BOOL tappedWglDeleteContext(HGLRC) asm("__wrap__Z16wglDeleteContextP7HGLRC__");
BOOL realSwapBuffers(HDC) asm("__real__Z11SwapBuffersP5HDC__");
BOOL tappedSwapBuffers(HDC) asm("__wrap__Z11SwapBuffersP5HDC__");
int realMessageBoxA(HWND, LPCSTR, LPCSTR, UINT) asm("__real__Z11MessageBoxAP6HWND__PKcS2_j");
int tappedMessageBoxA(HWND, LPCSTR, LPCSTR, UINT) asm("__wrap__Z11MessageBoxAP6HWND__PKcS2_j");
void realDrawScene(TForm1 *) asm("__real__ZN6TForm19DrawSceneEv");
void tappedDrawScene(TForm1 *) asm("__wrap__ZN6TForm19DrawSceneEv");

HDC tappedGetDC(HWND window) {
    calls.order.push_back("GetDC");
    HDC dc = realGetDC(window);
    calls.gotDCs.push_back(dc);
    if (calls.afterGetDC) calls.afterGetDC(window);
    return dc;
}

int tappedReleaseDC(HWND window, HDC dc) {
    calls.order.push_back("ReleaseDC");
    calls.releasedDCs.emplace_back(window, dc);
    return realReleaseDC(window, dc);
}

int tappedChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
    calls.order.push_back("ChoosePixelFormat");
    const int format = realChoosePixelFormat(dc, request);
    calls.chosenFormats.push_back(format);
    return format;
}

BOOL tappedSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *request) {
    calls.order.push_back("SetPixelFormat");
    const BOOL result = realSetPixelFormat(dc, format, request);
    calls.setFormats.emplace_back(format, result);
    return result;
}

HGLRC tappedWglCreateContext(HDC dc) {
    calls.order.push_back("wglCreateContext");
    HGLRC rc = realWglCreateContext(dc);
    calls.createdContexts.push_back(rc);
    return rc;
}

BOOL tappedWglMakeCurrent(HDC dc, HGLRC rc) {
    calls.order.push_back("wglMakeCurrent");
    calls.madeCurrent.emplace_back(dc, rc);
    return realWglMakeCurrent(dc, rc);
}

BOOL tappedWglDeleteContext(HGLRC rc) {
    calls.order.push_back("wglDeleteContext");
    calls.deletedContexts.push_back(rc);
    return realWglDeleteContext(rc);
}

BOOL tappedSwapBuffers(HDC dc) {
    ++calls.swaps;
    return realSwapBuffers(dc);
}

int tappedMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    calls.order.push_back("MessageBoxA");
    const int outerTicks = ticksInThisBox;
    ticksInThisBox = 0;
    ++messageBoxDepth;
    const int result = realMessageBoxA(owner, text, caption, type);
    --messageBoxDepth;
    calls.messages.push_back({owner, text ? text : "", caption ? caption : "", type, result, ticksInThisBox});
    ticksInThisBox = outerTicks;
    return result;
}

void tappedDrawScene(TForm1 *form) {
    ++calls.drawScenes;
    if (messageBoxDepth > 0) {
        ++ticksInThisBox;
        if (calls.onTickInMessageBox) calls.onTickInMessageBox(ticksInThisBox);
    }
    realDrawScene(form);
}
