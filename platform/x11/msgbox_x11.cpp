// PROVISIONAL: to be replaced by the modal X11 dialog.
#include <cstdio>
#include "x11.h"
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) { std::fprintf(stderr, "%s: %s\n", caption, text); return IDOK; }
