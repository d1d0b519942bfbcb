// The form definition of the main window.
#include "Unit1.h"

// One property a line, named as the form designer names them.
// clang-format off
const TFormDefinition<TForm1> TForm1::Definition = {
    /* Left, Top */ 0, 0,
    /* Caption */ "Form1",
    /* ClientHeight, ClientWidth */ 293, 426,
    /* Color */ clBtnFace,
    /* Font */ {DEFAULT_CHARSET, clWindowText, -11, "Tahoma", {}},
    /* OldCreateOrder */ false,
    /* OnClose */ &TForm1::FormClose,
    /* OnCreate */ &TForm1::FormCreate,
    /* OnResize */ &TForm1::FormResize,
    /* PixelsPerInch, TextHeight */ 96, 13,
    /* Timer1 */ {{&TForm1::Timer1, 10, &TForm1::Timer1Timer}},
};
// clang-format on
