// Posts WM_QUIT to the thread of the top-level window with the given title, as another program may:
//   post_quit TITLE EXIT_CODE
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: post_quit TITLE EXIT_CODE\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "post_quit: no window \"%s\"\n", argv[1]);
        return 1;
    }
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (!PostThreadMessageA(thread, WM_QUIT, std::strtoul(argv[2], nullptr, 10), 0)) {
        std::fprintf(stderr, "post_quit: PostThreadMessage failed (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
