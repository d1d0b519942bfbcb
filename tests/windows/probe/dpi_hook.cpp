// A message hook that dpi_probe sets in the window's thread: when the probe's message arrives there, it
// sends the window the WM_DPICHANGED the probe described, from the window's own thread and process, as
// the system sends it. (The message carries a pointer to the suggested rectangle, which the system does
// not carry over from another process; writing into the window's process from outside, which would do
// instead, is what crashes the program under qemu.)
#include "dpi_hook.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

LRESULT CALLBACK getMessageHook(int code, WPARAM removed, LPARAM lParam) {
    static const UINT probeMessage = RegisterWindowMessageA(dpiChangeMessage);
    auto *message = reinterpret_cast<MSG *>(lParam);
    if (code == HC_ACTION && removed == PM_REMOVE && message->message == probeMessage) {
        message->message = WM_NULL;  // the program's own window procedure has nothing to do with it
        HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, dpiChangeMapping);
        HANDLE done = OpenEventA(EVENT_MODIFY_STATE, FALSE, dpiChangeDone);
        const auto *change =
            mapping ? static_cast<const DpiChange *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(DpiChange)))
                    : nullptr;
        if (change) {
            RECT suggested = change->suggested;
            SendMessageA(message->hwnd, WM_DPICHANGED, MAKEWPARAM(change->pixelsPerInch, change->pixelsPerInch),
                         reinterpret_cast<LPARAM>(&suggested));
            UnmapViewOfFile(change);
        }
        if (mapping) CloseHandle(mapping);
        if (done) {
            SetEvent(done);
            CloseHandle(done);
        }
    }
    return CallNextHookEx(nullptr, code, removed, lParam);
}

}  // namespace

extern "C" __declspec(dllexport) HHOOK installDpiHook(DWORD thread) {
    return SetWindowsHookExA(WH_GETMESSAGE, getMessageHook, reinterpret_cast<HINSTANCE>(&__ImageBase), thread);
}
