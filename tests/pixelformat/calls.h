// What the program asked of the system: the linker routes the Win32-style calls (and TForm1::DrawScene)
// through calls.cpp, which records each call and passes it on, unchanged, to the real function.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "x11.h"

struct CallLog {
    struct Message {
        HWND owner;
        std::string text, caption;
        UINT type;
        int result;
        int ticksWhileOpen;  // DrawScene calls made from the box's loop
    };

    std::vector<HDC> gotDCs;                         // GetDC results
    std::vector<std::pair<HWND, HDC>> releasedDCs;   // ReleaseDC arguments
    std::vector<int> chosenFormats;                  // ChoosePixelFormat results
    std::vector<std::pair<int, BOOL>> setFormats;    // SetPixelFormat format and result
    std::vector<HGLRC> createdContexts;              // wglCreateContext results
    std::vector<std::pair<HDC, HGLRC>> madeCurrent;  // wglMakeCurrent arguments
    std::vector<HGLRC> deletedContexts;              // wglDeleteContext arguments
    std::vector<std::string> order;                  // names of the calls above and MessageBoxA, in turn
    int swaps = 0;
    int drawScenes = 0;
    std::vector<Message> messages;

    // Runs right after GetDC, before the caller sees the device context.
    std::function<void(HWND)> afterGetDC;
    // Runs as each of the calls above, MessageBoxA, SwapBuffers and DrawScene begins, with its name.
    std::function<void(const std::string &)> beforeCall;
    // Runs on each DrawScene call made while a message box is open, with the count so far in this box.
    std::function<void(int)> onTickInMessageBox;
};

extern CallLog calls;
