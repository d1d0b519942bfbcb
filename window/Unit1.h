// The main window: a form that shows one lit box, redrawn by a 10 ms timer.
#pragma once

#include "Forms.h"
#include "winapi.h"

class TForm1 : public TForm {
public:  // components and handlers, bound by name in the form definition
    TTimer *Timer1 = nullptr;
    void FormCreate(TObject *Sender);
    void FormResize(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void Timer1Timer(TObject *Sender);

private:
    HGLRC RC = nullptr;  // the rendering context; zero while none exists
    HDC DC = nullptr;    // the client area's device context; zero while not held

    void SetupRenderState(TObject *Sender);

public:
    explicit TForm1(TComponent *Owner) : TForm(Owner) {}
    static const TFormDefinition<TForm1> Definition;

    void DrawScene();
    void DrawBox(float xExtent, float yExtent, float zExtent);
};

extern TForm1 *Form1;

// Gives the device context the program's pixel format; false once a failure has been reported.
bool SetupPixelFormat(HDC DC);
