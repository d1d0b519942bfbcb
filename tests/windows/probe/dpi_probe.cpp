// What the Windows tests of the resolution rule ask the system, from a program of their own:
//   dpi_probe text-height NAME PIXELS   the text height (ascent plus descent) and face name of the font the
//                                       system gives for NAME at a character height of PIXELS
//   dpi_probe window TITLE              the top-level window TITLE's rectangle on the screen and its client
//                                       size: "LEFT TOP RIGHT BOTTOM WIDTHxHEIGHT"
//   dpi_probe dpi-changed TITLE DPI LEFT TOP RIGHT BOTTOM
//                                       tells the window that its resolution is now DPI, with this
//                                       suggested rectangle (WM_DPICHANGED), as the system does when the
//                                       window moves to another monitor, through dpi_hook.dll
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dpi_hook.h"

namespace {

int textHeight(const char *name, int pixels) {
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    MultiByteToWideChar(CP_ACP, 0, name, -1, font.lfFaceName, LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&font);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!handle || !dc) {
        std::fprintf(stderr, "dpi_probe: no font \"%s\" at %d px\n", name, pixels);
        return 1;
    }
    SelectObject(dc, handle);
    TEXTMETRICW metrics{};
    wchar_t face[LF_FACESIZE] = L"?";
    GetTextFaceW(dc, LF_FACESIZE, face);
    if (!GetTextMetricsW(dc, &metrics)) {
        std::fprintf(stderr, "dpi_probe: no metrics for \"%s\" at %d px\n", name, pixels);
        return 1;
    }
    std::printf("%ld %ls\n", metrics.tmHeight, face);
    return 0;
}

HWND windowTitled(const char *title) {
    HWND window = FindWindowA(nullptr, title);
    if (!window) std::fprintf(stderr, "dpi_probe: no window \"%s\"\n", title);
    return window;
}

int printWindow(const char *title) {
    HWND window = windowTitled(title);
    if (!window) return 1;
    RECT bounds{}, client{};
    GetWindowRect(window, &bounds);
    GetClientRect(window, &client);
    std::printf("%ld %ld %ld %ld %ldx%ld\n", bounds.left, bounds.top, bounds.right, bounds.bottom, client.right,
                client.bottom);
    return 0;
}

// The hook (dpi_hook.dll, beside this program) sends the message in the window's thread; this waits
// until it has.
int sendDpiChanged(const char *title, int dpi, const RECT &suggested) {
    HWND window = windowTitled(title);
    if (!window) return 1;
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char *name = path + length;
    while (name > path && name[-1] != '\\' && name[-1] != '/') --name;
    std::snprintf(name, static_cast<size_t>(path + MAX_PATH - name), "dpi_hook.dll");
    HMODULE hook = LoadLibraryA(path);
    const auto install =
        hook ? reinterpret_cast<InstallDpiHook>(reinterpret_cast<void (*)()>(GetProcAddress(hook, "installDpiHook")))
             : nullptr;
    if (!install) {
        std::fprintf(stderr, "dpi_probe: cannot load %s (error %lu)\n", path, GetLastError());
        return 1;
    }
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DpiChange), dpiChangeMapping);
    auto *change =
        mapping ? static_cast<DpiChange *>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DpiChange))) : nullptr;
    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, dpiChangeDone);
    if (!change || !done) {
        std::fprintf(stderr, "dpi_probe: no shared memory or event (error %lu)\n", GetLastError());
        return 1;
    }
    *change = {static_cast<UINT>(dpi), suggested};
    HHOOK installed = install(GetWindowThreadProcessId(window, nullptr));
    if (!installed || !PostMessageA(window, RegisterWindowMessageA(dpiChangeMessage), 0, 0)) {
        std::fprintf(stderr, "dpi_probe: cannot hook the window's thread (error %lu)\n", GetLastError());
        return 1;
    }
    const DWORD waited = WaitForSingleObject(done, 120000);
    UnhookWindowsHookEx(installed);
    if (waited != WAIT_OBJECT_0) {
        std::fprintf(stderr, "dpi_probe: the window's thread did not send WM_DPICHANGED within 120 s\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const auto is = [&](const char *command, int arguments) {
        return argc == arguments + 2 && !std::strcmp(argv[1], command);
    };
    if (is("text-height", 2)) return textHeight(argv[2], std::atoi(argv[3]));
    if (is("window", 1)) return printWindow(argv[2]);
    if (is("dpi-changed", 6)) {
        const RECT suggested{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
        return sendDpiChanged(argv[2], std::atoi(argv[3]), suggested);
    }
    std::fprintf(stderr,
                 "usage: dpi_probe text-height NAME PIXELS | window TITLE |"
                 " dpi-changed TITLE DPI LEFT TOP RIGHT BOTTOM\n");
    return 2;
}
