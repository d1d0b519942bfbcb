// A form's Win32 window: a sizeable overlapped window, created hidden, whose size changes and close
// requests go to its form. The window class has no private device context, and the system paints the
// background with the class brush; the program draws nothing outside its own frames. The program is
// aware of each monitor's resolution (boxview.manifest): when the window moves to a screen of another,
// it takes the client size the form's resolution rule gives there.
#include "backend.h"
#include "resources_win32.h"
#include "win32.h"

namespace backend {

struct FormWindow {
    FormEvents *form = nullptr;
    HWND handle = nullptr;
    HBRUSH background = nullptr;  // for a colour other than the class's button face; null otherwise
    bool ownsBackground = false;  // a brush we created (system colour brushes belong to the system)
    std::function<void(int pixelsPerInch, int &width, int &height)> clientSizeAt;
};

}  // namespace backend

namespace {

using backend::FormWindow;

constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD formExStyle = 0;

// Our colours carry a system colour index in the low byte when the top byte is 0xFF; others are RGB.
bool isSystemColor(TColor color) { return (color & 0xFF000000u) == 0xFF000000u; }

// A user32 function that older Windows lack, looked up when the program runs, so that it still starts
// there; null where it is missing.
template <class Function>
Function newerUser32Function(const char *name) {
    // Through a function type without arguments: the one cast between function types GCC does not warn of.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

// The resolution the system draws the window at: its monitor's where the system has one for each monitor
// (GetDpiForWindow, Windows 10 1607 on), the system's everywhere else.
int pixelsPerInchOf(HWND hwnd) {
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow = newerUser32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(hwnd) : 0;
    return dpi ? static_cast<int>(dpi) : backend::ScreenPixelsPerInch();
}

// The window's size around a client area of this size: the frame and caption the system draws at this
// resolution (AdjustWindowRectExForDpi, Windows 10 1607 on; before it the system's resolution is the
// only one).
SIZE outerSizeAround(int clientWidth, int clientHeight, int pixelsPerInch) {
    using AdjustForDpiFunction = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = newerUser32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT bounds{0, 0, clientWidth, clientHeight};
    if (!adjustForDpi || !adjustForDpi(&bounds, formStyle, FALSE, formExStyle, static_cast<UINT>(pixelsPerInch)))
        AdjustWindowRectEx(&bounds, formStyle, FALSE, formExStyle);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The window is on a screen of another resolution: the form's client size there, inside the frame the
// system draws for the window now, with the window's corner where the system puts it. The form hears of
// the new size from the WM_SIZE that follows.
void takeResolution(const FormWindow *window, int pixelsPerInch, int left, int top) {
    int width = 0, height = 0;
    window->clientSizeAt(pixelsPerInch, width, height);
    const SIZE outer = outerSizeAround(width, height, pixelsPerInchOf(window->handle));
    SetWindowPos(window->handle, nullptr, left, top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

FormWindow *formOf(HWND hwnd) { return reinterpret_cast<FormWindow *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

LRESULT CALLBACK formWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto *window = static_cast<FormWindow *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        window->handle = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    FormWindow *window = formOf(hwnd);
    if (!window) return DefWindowProcA(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_SIZE:
        // A minimised window's rectangle is its icon's (160x24 far off screen); minimising and restoring
        // do not resize the form, so only the other kinds reach it.
        if (wParam != SIZE_MINIMIZED) {
            int width = 0, height = 0;
            backend::OuterSize(window, width, height);
            window->form->WindowSizeChanged(width, height);
        }
        return 0;
    case WM_DPICHANGED: {
        // Both halves of wParam hold the new resolution; lParam the rectangle the system suggests, the old
        // one scaled by the ratio of resolutions, of which only the corner is taken: the form's size
        // follows its own rule.
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        takeResolution(window, HIWORD(wParam), suggested->left, suggested->top);
        return 0;
    }
    case WM_CLOSE:
        // The form decides: its OnClose runs, and closing the main form ends the message loop. The
        // window itself is destroyed with the form.
        window->form->CloseRequested();
        return 0;
    case WM_ERASEBKGND:
        if (window->background) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, window->background);
            return 1;
        }
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The forms' window class, registered on first use.
const char *formClass() {
    static const std::string name = win32::registeredClass("Form", [] {
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSEXA windowClass{};
        windowClass.style = CS_DBLCLKS;  // NOTE: no CS_OWNDC: GetDC hands out a common device context
        windowClass.lpfnWndProc = formWindowProc;
        // The program's icon from the executable's resources: the large one for Alt+Tab, the small one at
        // the size the caption and the taskbar use.
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(BOXVIEW_ICON));
        windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(BOXVIEW_ICON), IMAGE_ICON,
                                                            GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        return windowClass;
    }());
    return name.c_str();
}

}  // namespace

namespace backend {

FormWindow *CreateFormWindow(FormEvents *form, const FormWindowParams &params) {
    const char *windowClass = formClass();
    auto *window = new FormWindow;
    window->form = form;
    if (!isSystemColor(params.color)) {
        window->background = CreateSolidBrush(params.color);
        window->ownsBackground = true;
    } else if ((params.color & 0xFF) != COLOR_BTNFACE) {
        window->background = GetSysColorBrush(static_cast<int>(params.color & 0xFF));
    }

    window->clientSizeAt = params.clientSizeAt;

    // The definition gives the client size at the system's resolution; the window's size includes the
    // frame around it.
    const int systemPixelsPerInch = ScreenPixelsPerInch();
    const SIZE outer = outerSizeAround(params.clientWidth, params.clientHeight, systemPixelsPerInch);
    // The handle arrives with WM_NCCREATE, before CreateWindowExA returns it. Without a window the program
    // has nothing to draw in (and GetDC(NULL) would hand it the whole screen's).
    if (!CreateWindowExA(formExStyle, windowClass, params.caption, formStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
                         outer.cy, nullptr, nullptr, GetModuleHandleA(nullptr), window))
        win32::failWithLastError("cannot create the window \"%s\"", params.caption);
    // A window that opens on a monitor of another resolution than the system's gets no WM_DPICHANGED.
    const int pixelsPerInch = pixelsPerInchOf(window->handle);
    if (pixelsPerInch != systemPixelsPerInch) {
        RECT bounds{};
        GetWindowRect(window->handle, &bounds);
        takeResolution(window, pixelsPerInch, bounds.left, bounds.top);
    }
    return window;
}

void DestroyFormWindow(FormWindow *window) {
    if (window->handle) {
        SetWindowLongPtrA(window->handle, GWLP_USERDATA, 0);
        DestroyWindow(window->handle);
    }
    if (window->ownsBackground) DeleteObject(window->background);
    delete window;
}

HWND FormWindowHandle(const FormWindow *window) { return window->handle; }

// Shows the window the way the program was started: maximised, minimised or normal, as its starter asked.
void ShowFormWindow(FormWindow *window) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
    ShowWindow(window->handle, show);
    UpdateWindow(window->handle);
}

void OuterSize(const FormWindow *window, int &width, int &height) {
    RECT bounds{};
    GetWindowRect(window->handle, &bounds);
    width = bounds.right - bounds.left;
    height = bounds.bottom - bounds.top;
}

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ppi;
}

// A negative height asks for the character height, as the form's font does; tmHeight is ascent plus
// descent of the font the system then gives.
int TextHeightOf(const char *fontName, int pixelHeight) {
    if (!fontName || pixelHeight <= 0) return 0;
    HFONT font = CreateFontA(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, fontName);
    if (!font) return 0;
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    const BOOL measured = GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return measured ? metrics.tmHeight : 0;
}

}  // namespace backend
