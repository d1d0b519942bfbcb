// The system-independent half of the component library.
#include "Forms.h"

#include <algorithm>

#include "backend.h"

TComponent::TComponent(TComponent *Owner) : owner_(Owner) {
    if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    // Destroy owned components newest first; each unlinks itself from this owner.
    while (!owned_.empty()) delete owned_.back();
    if (owner_) {
        auto &siblings = owner_->owned_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

// --- TTimer ---

TTimer::TTimer(TComponent *Owner) : TComponent(Owner) {}

TTimer::~TTimer() {
    if (running_) backend::StopTimer(running_);
}

void TTimer::SetInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    Update();
}

// A timer runs while it is enabled, has a non-zero interval and has a handler; any change restarts it.
void TTimer::Update() {
    if (running_) {
        backend::StopTimer(running_);
        running_ = nullptr;
    }
    if (enabled_ && interval_ > 0 && onTimer_) running_ = backend::StartTimer(this, interval_);
}

void TTimer::Tick() {
    if (onTimer_) onTimer_(this);
}

// --- TForm ---

TForm::TForm(TComponent *Owner) : TComponent(Owner) {}

TForm::~TForm() {
    // The window goes first; the owned timers follow in TComponent's destructor. No tick comes in between:
    // ticks come only from the message loop.
    if (window_) backend::DestroyFormWindow(window_);
}

HWND TForm::Handle() const { return window_ ? backend::FormWindowHandle(window_) : HWND{}; }

int TForm::Width() const {
    int w = 0, h = 0;
    if (window_) backend::OuterSize(window_, w, h);
    return w;
}

int TForm::Height() const {
    int w = 0, h = 0;
    if (window_) backend::OuterSize(window_, w, h);
    return h;
}

// The definition's sizes are in its own resolution's pixels: at another screen resolution the font
// scales with the resolution and the client area with the font's text height. Both round half up, as the
// system's MulDiv does for positive numbers: at 144 dpi the text height 13 becomes 19.5, so 20, and the
// client area 426 x 293 becomes 655 x 451.
void TForm::CreateWindowFrom(const WindowParams &p) {
    int clientWidth = p.ClientWidth, clientHeight = p.ClientHeight;
    const int screenPpi = backend::ScreenPixelsPerInch();
    if (screenPpi != p.PixelsPerInch && p.PixelsPerInch > 0 && p.TextHeight > 0) {
        const int textHeight = (p.TextHeight * screenPpi + p.PixelsPerInch / 2) / p.PixelsPerInch;
        clientWidth = (clientWidth * textHeight + p.TextHeight / 2) / p.TextHeight;
        clientHeight = (clientHeight * textHeight + p.TextHeight / 2) / p.TextHeight;
    }
    window_ = backend::CreateFormWindow(this, {p.Caption, clientWidth, clientHeight, p.Color});
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
    created_ = true;
    backend::OuterSize(window_, lastWidth_, lastHeight_);
}

void TForm::Show() { backend::ShowFormWindow(window_); }

void TForm::WindowSizeChanged() {
    if (!created_) return;
    int w = 0, h = 0;
    backend::OuterSize(window_, w, h);
    if (w == lastWidth_ && h == lastHeight_) return;
    lastWidth_ = w;
    lastHeight_ = h;
    if (OnResize) OnResize(this);
}

void TForm::CloseRequested() { Close(); }

// OnClose may keep the form open (caNone); otherwise closing the main form ends the application. Any other
// action leaves the form as it is: hiding or freeing a form on close is not implemented, as the program has
// only its main form.
void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this) Application->Terminate();
}
