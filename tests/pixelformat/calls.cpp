// The taps behind calls.h. CMakeLists.txt links with --wrap for each symbol named here, so a call of, say,
// GetDC lands in tappedGetDC, whose real function is reached as realGetDC.
#include "calls.h"

#include "Unit1.h"

CallLog calls;

namespace {
// Counts the boxes open now, as one can open from another's loop; above 0, a DrawScene call counts
// as a tick of the innermost box.
int messageBoxDepth = 0;
int ticksInThisBox = 0;

void begin(const char *call) {
    // The hook runs before the call is logged or passed on, so whatever it does, such as
    // destroying the window, has happened by the time the real function starts.
    if (calls.beforeCall) calls.beforeCall(call);
}

// Calls that are logged in turn.
void beginInOrder(const char *call) {
    begin(call);
    calls.order.push_back(call);
}
}  // namespace

// The asm labels give each function the exact symbol the linker's --wrap uses, in place of its
// mangled C++ name. They must stand on these declarations, ahead of the definitions and calls
// below.
HDC realGetDC(HWND) asm("__real_GetDC");
HDC tappedGetDC(HWND) asm("__wrap_GetDC");
int realReleaseDC(HWND, HDC) asm("__real_ReleaseDC");
int tappedReleaseDC(HWND, HDC) asm("__wrap_ReleaseDC");
int realChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR *) asm("__real_ChoosePixelFormat");
int tappedChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR *) asm("__wrap_ChoosePixelFormat");
BOOL realSetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR *) asm("__real_SetPixelFormat");
BOOL tappedSetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR *) asm("__wrap_SetPixelFormat");
HGLRC realWglCreateContext(HDC) asm("__real_wglCreateContext");
HGLRC tappedWglCreateContext(HDC) asm("__wrap_wglCreateContext");
BOOL realWglMakeCurrent(HDC, HGLRC) asm("__real_wglMakeCurrent");
BOOL tappedWglMakeCurrent(HDC, HGLRC) asm("__wrap_wglMakeCurrent");
BOOL realWglDeleteContext(HGLRC) asm("__real_wglDeleteContext");
BOOL tappedWglDeleteContext(HGLRC) asm("__wrap_wglDeleteContext");
BOOL realSwapBuffers(HDC) asm("__real_SwapBuffers");
BOOL tappedSwapBuffers(HDC) asm("__wrap_SwapBuffers");
int realMessageBoxA(HWND, LPCSTR, LPCSTR, UINT) asm("__real_MessageBoxA");
int tappedMessageBoxA(HWND, LPCSTR, LPCSTR, UINT) asm("__wrap_MessageBoxA");
// The symbol is the mangled name of TForm1::DrawScene(). A plain function can stand in for the
// member because the object's address arrives as the first argument.
void realDrawScene(TForm1 *) asm("__real__ZN6TForm19DrawSceneEv");
void tappedDrawScene(TForm1 *) asm("__wrap__ZN6TForm19DrawSceneEv");

HDC tappedGetDC(HWND window) {
    beginInOrder("GetDC");
    HDC dc = realGetDC(window);
    calls.gotDCs.push_back(dc);
    // The result is logged first, so the hook can already find it in gotDCs. Calls the hook itself
    // makes to GetDC would come through here again.
    if (calls.afterGetDC) calls.afterGetDC(window);
    return dc;
}

int tappedReleaseDC(HWND window, HDC dc) {
    beginInOrder("ReleaseDC");
    calls.releasedDCs.emplace_back(window, dc);
    return realReleaseDC(window, dc);
}

int tappedChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
    beginInOrder("ChoosePixelFormat");
    const int format = realChoosePixelFormat(dc, request);
    calls.chosenFormats.push_back(format);
    return format;
}

BOOL tappedSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *request) {
    beginInOrder("SetPixelFormat");
    const BOOL result = realSetPixelFormat(dc, format, request);
    calls.setFormats.emplace_back(format, result);
    return result;
}

HGLRC tappedWglCreateContext(HDC dc) {
    beginInOrder("wglCreateContext");
    HGLRC rc = realWglCreateContext(dc);
    calls.createdContexts.push_back(rc);
    return rc;
}

BOOL tappedWglMakeCurrent(HDC dc, HGLRC rc) {
    beginInOrder("wglMakeCurrent");
    calls.madeCurrent.emplace_back(dc, rc);
    return realWglMakeCurrent(dc, rc);
}

BOOL tappedWglDeleteContext(HGLRC rc) {
    beginInOrder("wglDeleteContext");
    calls.deletedContexts.push_back(rc);
    return realWglDeleteContext(rc);
}

BOOL tappedSwapBuffers(HDC dc) {
    // Frames repeat for as long as the program runs, so they are only counted and stay out of the
    // order list.
    begin("SwapBuffers");
    ++calls.swaps;
    return realSwapBuffers(dc);
}

int tappedMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    beginInOrder("MessageBoxA");
    // Saves the outer box's count so that a nested box starts from 0. If the outer box has had 2
    // ticks and the inner one gets 3, the inner message records 3 and the outer count resumes at
    // 2.
    const int outerTicks = ticksInThisBox;
    ticksInThisBox = 0;
    ++messageBoxDepth;
    const int result = realMessageBoxA(owner, text, caption, type);
    --messageBoxDepth;
    // Logged once the box has returned, so a nested box comes before its outer one in messages,
    // though after it in order. A null text or caption becomes an empty string, since std::string
    // cannot be built from null.
    calls.messages.push_back({owner, text ? text : "", caption ? caption : "", type, result, ticksInThisBox});
    ticksInThisBox = outerTicks;
    return result;
}

void tappedDrawScene(TForm1 *form) {
    begin("DrawScene");
    ++calls.drawScenes;
    if (messageBoxDepth > 0) {
        // Raised before the hook runs, so the first tick in a box is passed as 1.
        ++ticksInThisBox;
        if (calls.onTickInMessageBox) calls.onTickInMessageBox(ticksInThisBox);
    }
    realDrawScene(form);
}
