// The system-independent half of the component library.
#include "Forms.h"

#include <algorithm>

#include "backend.h"
#include "client_size.h"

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

// The definition's sizes are in its own resolution's pixels; the screen's resolution may call for others
// (client_size.h).
void TForm::ClientSizeAt(const WindowParams &p, int screenPpi, int &clientWidth, int &clientHeight) {
    const backend::ClientSize size =
        backend::ClientSizeAt({p.ClientWidth, p.ClientHeight, p.PixelsPerInch, p.FontName, p.FontHeight}, screenPpi);
    clientWidth = size.width;
    clientHeight = size.height;
}

void TForm::CreateWindowFrom(const WindowParams &p) {
    int clientWidth = 0, clientHeight = 0;
    ClientSizeAt(p, backend::ScreenPixelsPerInch(), clientWidth, clientHeight);
    const auto clientSizeAt = [p](int ppi, int &width, int &height) { ClientSizeAt(p, ppi, width, height); };
    window_ = backend::CreateFormWindow(this, {p.Caption, clientWidth, clientHeight, p.Color, clientSizeAt});
    backend::OuterSize(window_, width_, height_);
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
    created_ = true;
    lastWidth_ = width_;
    lastHeight_ = height_;
}

void TForm::Show() { backend::ShowFormWindow(window_); }

void TForm::WindowSizeChanged(int width, int height) {
    width_ = width;
    height_ = height;
    if (!created_ || (width == lastWidth_ && height == lastHeight_)) return;
    lastWidth_ = width;
    lastHeight_ = height;
    if (OnResize) OnResize(this);
}

void TForm::CloseRequested() { Close(); }

// A form without its window cannot go on: its close runs once, whatever OnClose answers, and the
// application that created it hears of it (and ends, even while the form is still in OnCreate).
void TForm::WindowDestroyed() {
    if (windowGone_) return;
    windowGone_ = true;
    TCloseAction action = caFree;
    if (OnClose) OnClose(this, action);
    if (closedHook_) closedHook_(true);
}

// OnClose may keep the form open (caNone); otherwise the application hears of the close (closing its main
// form ends it). Any other action leaves the form as it is: hiding or freeing a form on close is not
// implemented, as the program has only its main form. A form whose window is gone has closed already.
void TForm::Close() {
    if (windowGone_) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (closedHook_) closedHook_(false);
}
