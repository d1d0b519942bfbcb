// A small component library: the application object, forms built from a declarative definition, and
// timers. One interface for every system; platform/win32 implements the backend (backend.h) behind it on
// Windows, and platform/winapi elsewhere, over the window system of the process (platform/x11 or
// platform/wayland, chosen at start on Linux; platform/web in the browser).
//
// Lifecycle of a form, as the program relies on it:
//   Application->CreateForm(Form1) constructs the form, reads its definition (the window is created hidden
//   with the definition's client size, title and colour; each timer starts as soon as its OnTimer is set),
//   then runs OnCreate. The first form created becomes the main form once OnCreate has returned.
//   OnResize fires only after OnCreate, and only when the outer size really changed.
//   Close() runs OnClose; closing the main form terminates the application.
//   A window another client destroys closes its form for good: OnClose runs once (it cannot keep a window
//   that is gone), and the application terminates, whether or not the form is its main form yet.
#pragma once

#include <functional>
#include <vector>

#include "window_types.h"

class TObject {
public:
    virtual ~TObject() = default;
};

// Owns the components created with it as owner and destroys them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent *Owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *Owner() const { return owner_; }

private:
    TComponent *owner_;
    std::vector<TComponent *> owned_;
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;

struct TFontStyles {};

struct TFontDefinition {
    TFontCharset Charset;
    TColor Color;
    int Height;  // negative: character height in pixels at PixelsPerInch
    const char *Name;
    TFontStyles Style;
};

namespace backend {
struct Timer;
struct FormWindow;
}  // namespace backend

class TTimer : public TComponent, public backend::TimerEvents {
public:
    explicit TTimer(TComponent *Owner);
    ~TTimer() override;

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void SetOnTimer(TNotifyEvent handler);

    // Called by the backend's message loop for each (coalesced) tick.
    void Tick() override;

private:
    void Update();

    unsigned interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
    backend::Timer *running_ = nullptr;
};

template <class Form>
struct TTimerDefinition {
    TTimer *Form::*Field;
    unsigned Interval;
    void (Form::*OnTimer)(TObject *Sender);
};

// What a form definition holds. Handlers are member pointers of the form's own class, so a handler that
// does not exist fails the build.
template <class Form>
struct TFormDefinition {
    int Left, Top;
    const char *Caption;
    int ClientHeight, ClientWidth;
    TColor Color;
    TFontDefinition Font;
    bool OldCreateOrder;
    void (Form::*OnClose)(TObject *Sender, TCloseAction &Action);
    void (Form::*OnCreate)(TObject *Sender);
    void (Form::*OnResize)(TObject *Sender);
    int PixelsPerInch, TextHeight;
    std::vector<TTimerDefinition<Form>> Timers;
};

class TForm : public TComponent, public backend::FormEvents {
public:
    explicit TForm(TComponent *Owner);
    ~TForm() override;

    HWND Handle() const;
    int Width() const { return width_; }  // outer size: frame and title bar included
    int Height() const { return height_; }
    void Close();
    void Show();

    TNotifyEvent OnCreate, OnResize;
    TCloseEvent OnClose;

    // Called by the backend.
    void WindowSizeChanged(int width, int height) override;  // the outer size is now this, perhaps as it was
    void CloseRequested() override;                          // the user asked the window to close
    void WindowDestroyed() override;                         // another client destroyed the window: it is gone for good

protected:
    template <class Form>
    void ReadDefinition(const TFormDefinition<Form> &definition);

private:
    friend class TApplication;
    struct WindowParams {
        const char *Caption;
        int ClientWidth, ClientHeight;
        TColor Color;
        int PixelsPerInch, TextHeight;
        const char *FontName;
        int FontHeight;
    };
    void CreateWindowFrom(const WindowParams &params);
    static void ClientSizeAt(const WindowParams &params, int screenPpi, int &width, int &height);
    void DoCreate();

    // Set by the application that creates the form (CreateForm), which decides what the form's closing
    // means to it; the form itself knows nothing of the application. Called when a close went through,
    // and when the window was destroyed (windowGone).
    std::function<void(bool windowGone)> closedHook_;
    backend::FormWindow *window_ = nullptr;
    bool created_ = false;                // OnCreate has run: resizes reach OnResize from now on
    bool windowGone_ = false;             // its window was destroyed by someone else: closed for good
    int width_ = 0, height_ = 0;          // the outer size the backend last told
    int lastWidth_ = 0, lastHeight_ = 0;  // the outer size OnResize last saw (OnCreate's at first)
};

template <class Form>
void TForm::ReadDefinition(const TFormDefinition<Form> &d) {
    Form *self = static_cast<Form *>(this);
    CreateWindowFrom(
        {d.Caption, d.ClientWidth, d.ClientHeight, d.Color, d.PixelsPerInch, d.TextHeight, d.Font.Name, d.Font.Height});
    if (d.OnClose) OnClose = [self, h = d.OnClose](TObject *s, TCloseAction &a) { (self->*h)(s, a); };
    if (d.OnCreate) OnCreate = [self, h = d.OnCreate](TObject *s) { (self->*h)(s); };
    if (d.OnResize) OnResize = [self, h = d.OnResize](TObject *s) { (self->*h)(s); };
    for (const auto &t : d.Timers) {
        TTimer *timer = new TTimer(this);
        self->*t.Field = timer;
        timer->SetInterval(t.Interval);
        if (t.OnTimer) timer->SetOnTimer([self, h = t.OnTimer](TObject *s) { (self->*h)(s); });
    }
}

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Builds a form of class Form from Form::Definition and stores it in Reference before OnCreate runs.
    template <class Form>
    void CreateForm(Form *&Reference);
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    TForm *MainForm() const { return mainForm_; }
    // Handles every message and tick that is due, then returns.
    void ProcessMessages();

private:
    TForm *mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication *Application;

template <class Form>
void TApplication::CreateForm(Form *&Reference) {
    Form *form = new Form(this);
    Reference = form;
    // Closing the main form ends the application; so does losing any form's window, even during OnCreate.
    form->closedHook_ = [this, form](bool windowGone) {
        if (windowGone || mainForm_ == form) Terminate();
    };
    form->ReadDefinition(Form::Definition);
    form->DoCreate();
    if (!mainForm_) mainForm_ = form;
}
