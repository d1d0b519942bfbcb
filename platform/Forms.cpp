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

namespace {

// The system's MulDiv: the product over the divisor, rounded half away from zero.
int mulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// A resolution beyond what any screen has (a stray "Xft.dpi: 100000", say) would make a window of tens of
// thousands of pixels: such a setting counts as absent. Windows itself scales from 100% to 500%.
constexpr int lowestPixelsPerInch = 48, highestPixelsPerInch = 480;

}  // namespace

// The definition's sizes are in its own resolution's pixels. At another screen resolution the font scales
// with the resolution and the client area with the text height of the font the system then gives, both the
// way MulDiv rounds: "Tahoma" at 144 dpi is 17 pixels high, its text 21 (DejaVu Sans on Debian, and Tahoma
// itself), so 426 x 293 becomes 688 x 473.
void TForm::CreateWindowFrom(const WindowParams &p) {
    int clientWidth = p.ClientWidth, clientHeight = p.ClientHeight;
    int screenPpi = backend::ScreenPixelsPerInch();
    if (screenPpi < lowestPixelsPerInch || screenPpi > highestPixelsPerInch) screenPpi = p.PixelsPerInch;
    if (screenPpi != p.PixelsPerInch && p.PixelsPerInch > 0 && p.TextHeight > 0 && p.FontName) {
        const int fontHeight = mulDiv(p.FontHeight, screenPpi, p.PixelsPerInch);
        const int textHeight = backend::TextHeightOf(p.FontName, fontHeight < 0 ? -fontHeight : fontHeight);
        if (textHeight > 0) {
            clientWidth = mulDiv(clientWidth, textHeight, p.TextHeight);
            clientHeight = mulDiv(clientHeight, textHeight, p.TextHeight);
        }
    }
    window_ = backend::CreateFormWindow(this, {p.Caption, clientWidth, clientHeight, p.Color});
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

// OnClose may keep the form open (caNone); otherwise closing the main form ends the application. Any other
// action leaves the form as it is: hiding or freeing a form on close is not implemented, as the program has
// only its main form.
void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this) Application->Terminate();
}
