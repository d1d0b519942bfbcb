// The message loop and timers. Each timer owns a hidden message-only window and a system timer on it, so
// its ticks arrive as WM_TIMER on the GUI thread: the system generates them only when no other message
// is waiting and coalesces the ones the loop could not keep up with.
#include "backend.h"
#include "win32.h"

namespace backend {

struct Timer {
    TimerEvents *owner = nullptr;
    HWND window = nullptr;
};

}  // namespace backend

namespace {

constexpr UINT_PTR timerId = 1;

LRESULT CALLBACK timerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == timerId) {
        // The handler may stop or destroy this timer; nothing here touches it afterwards.
        if (auto *timer = reinterpret_cast<backend::Timer *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            timer->owner->Tick();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The timers' window class, registered on first use.
const char *timerClass() {
    static const std::string name = win32::registeredClass("Timer", [] {
        WNDCLASSEXA windowClass{};
        windowClass.lpfnWndProc = timerWindowProc;
        return windowClass;
    }());
    return name.c_str();
}

void dispatch(MSG &message) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

}  // namespace

namespace backend {

Timer *StartTimer(TimerEvents *owner, unsigned milliseconds) {
    const char *windowClass = timerClass();
    auto *timer = new Timer;
    timer->owner = owner;
    timer->window =
        CreateWindowExA(0, windowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!timer->window) win32::failWithLastError("cannot create the window of a %u ms timer", milliseconds);
    SetWindowLongPtrA(timer->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(timer));
    // A program whose timer cannot run would show a window that never changes.
    if (!SetTimer(timer->window, timerId, milliseconds, nullptr))
        win32::failWithLastError("cannot start a %u ms timer", milliseconds);
    return timer;
}

void StopTimer(Timer *timer) {
    KillTimer(timer->window, timerId);
    SetWindowLongPtrA(timer->window, GWLP_USERDATA, 0);
    DestroyWindow(timer->window);
    delete timer;
}

// The program never posts WM_QUIT itself (Terminate wakes the loop with WM_NULL): one that arrives was
// posted by someone else, and ends the loop with the exit code it carries, as it ends any Win32 program's.
bool RunMessageLoop(const std::function<bool()> &done, int &exitCode) {
    MSG message;
    while (!done()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) {
            platform::reportError("Win32", "cannot read the message queue (error %lu)", GetLastError());
            exitCode = 1;
            return false;
        }
        if (got == 0) {
            exitCode = static_cast<int>(message.wParam);
            return false;
        }
        dispatch(message);
    }
    return true;
}

void ProcessPending() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave the quit request for the loop that owns it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

// A message for the thread itself, so that a GetMessage waiting in the loop returns and sees the flag.
void WakeMessageLoop() { PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0); }

}  // namespace backend
