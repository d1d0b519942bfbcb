// What the Windows tests of the resolution rule ask the system, from a program of their own:
//   dpi_probe text-height NAME PIXELS   the text height (ascent plus descent) and face name of the font the
//                                       system gives for NAME at a character height of PIXELS
//   dpi_probe window TITLE              the top-level window TITLE's rectangle on the screen and its client
//                                       size: "LEFT TOP RIGHT BOTTOM WIDTHxHEIGHT"
//   dpi_probe dpi-changed TITLE DPI LEFT TOP RIGHT BOTTOM
//                                       asks the window the size it wants at DPI (WM_GETDPISCALEDSIZE) and
//                                       prints it as "WIDTHxHEIGHT", then tells it that its resolution is
//                                       now DPI with this suggested rectangle (WM_DPICHANGED), as the system
//                                       does when the window moves to another monitor
// The messages carry pointers, which the system does not carry over to another process for these: the
// structures are written into the window's process and read back from there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int sendDpiChanged(const char *title, int dpi, const RECT &suggested) {
    HWND window = windowTitled(title);
    if (!window) return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    void *remote = process ? VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    if (!remote) {
        std::fprintf(stderr, "dpi_probe: no memory in the window's process (error %lu)\n", GetLastError());
        return 1;
    }
    SIZE size{suggested.right - suggested.left, suggested.bottom - suggested.top};
    DWORD_PTR answer = 0;
    if (!WriteProcessMemory(process, remote, &size, sizeof size, nullptr) ||
        !SendMessageTimeoutA(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 30000,
                             &answer) ||
        !ReadProcessMemory(process, remote, &size, sizeof size, nullptr)) {
        std::fprintf(stderr, "dpi_probe: WM_GETDPISCALEDSIZE failed (error %lu)\n", GetLastError());
        return 1;
    }
    if (answer)
        std::printf("%ldx%ld\n", size.cx, size.cy);
    else
        std::printf("no size\n");
    if (!WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) ||
        !SendMessageTimeoutA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                             30000, &answer)) {
        std::fprintf(stderr, "dpi_probe: WM_DPICHANGED failed (error %lu)\n", GetLastError());
        return 1;
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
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
