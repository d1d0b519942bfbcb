// A program on the page's component library that opens the modal message box while a 10 ms timer runs,
// as the main window does when it finds no pixel format. The page reads the ticks counted so far
// (boxviewTicks) while the box is open, and what MessageBoxA returned (boxviewBoxResult) once it is closed.
#include <emscripten/emscripten.h>

#include "Forms.h"
#include "winapi.h"

// clang-format off
EM_JS(void, boxview_page_count_tick, (int ticks), {
    window.boxviewTicks = ticks;
});

EM_JS(void, boxview_page_box_returned, (int result), {
    window.boxviewBoxResult = result;
});
// clang-format on

int main() {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject *) { boxview_page_count_tick(++ticks); });
    boxview_page_box_returned(MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK));
    return 0;
}
