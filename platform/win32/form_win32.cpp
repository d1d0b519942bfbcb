// A form's Win32 window: a sizeable overlapped window, created hidden, whose size changes and close
// requests go to its form. The window class has no private device context, and the system paints the
// background with the class brush; the program draws nothing outside its own frames.
#include "backend.h"
#include "resources_win32.h"
#include "win32.h"

namespace backend {

struct FormWindow {
    FormEvents *form = nullptr;
    HWND handle = nullptr;
    HBRUSH background = nullptr;  // for a colour other than the class's button face; null otherwise
    bool ownsBackground = false;  // a brush we created (system colour brushes belong to the system)
};

}  // namespace backend

namespace {

using backend::FormWindow;

constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD formExStyle = 0;

// Our colours carry a system colour index in the low byte when the top byte is 0xFF; others are RGB.
bool isSystemColor(TColor color) { return (color & 0xFF000000u) == 0xFF000000u; }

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

    // The definition gives the client size; the window's size includes the frame around it.
    RECT bounds{0, 0, params.clientWidth, params.clientHeight};
    AdjustWindowRectEx(&bounds, formStyle, FALSE, formExStyle);
    // The handle arrives with WM_NCCREATE, before CreateWindowExA returns it. Without a window the program
    // has nothing to draw in (and GetDC(NULL) would hand it the whole screen's).
    if (!CreateWindowExA(formExStyle, windowClass, params.caption, formStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr, nullptr,
                         GetModuleHandleA(nullptr), window))
        win32::failWithLastError("cannot create the window \"%s\"", params.caption);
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
