// The message loop and timers. Each timer owns a hidden message-only window and a system timer on it, so
// its ticks arrive as WM_TIMER on the GUI thread: the system generates them only when no other message
// is waiting and coalesces the ones the loop could not keep up with.
#include "backend.h"
#include "winapi.h"

namespace backend {

struct Timer {
    TTimer *owner = nullptr;
    HWND window = nullptr;
};

}  // namespace backend

namespace {

constexpr char timerClassName[] = "BoxviewTimer";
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

void registerTimerClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = timerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = timerClassName;
    registered = RegisterClassExA(&windowClass) != 0;
}

void dispatch(MSG &message) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

}  // namespace

namespace backend {

Timer *StartTimer(TTimer *owner, unsigned milliseconds) {
    registerTimerClass();
    auto *timer = new Timer;
    timer->owner = owner;
    timer->window = CreateWindowExA(0, timerClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(timer->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(timer));
    SetTimer(timer->window, timerId, milliseconds, nullptr);
    return timer;
}

void StopTimer(Timer *timer) {
    KillTimer(timer->window, timerId);
    SetWindowLongPtrA(timer->window, GWLP_USERDATA, 0);
    DestroyWindow(timer->window);
    delete timer;
}

void RunMessageLoop(const std::function<bool()> &done) {
    MSG message;
    while (!done()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;   // WM_QUIT, or no queue to read
        dispatch(message);
    }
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
