// The application object: builds forms and runs the message loop until the main form closes.
#include "Forms.h"
#include "backend.h"

namespace {

// Masks floating-point exceptions before main() runs. It lives in this file because every program that
// uses the library links it (a start-up hook in a file of its own could be dropped by the linker).
struct FloatingPointStartUp {
    FloatingPointStartUp() { backend::SetUpFloatingPoint(); }
} floatingPointStartUp __attribute__((init_priority(101)));

}  // namespace

// Never destroyed: Run() destroys the forms while the window system is up. A form still alive at exit is
// left to the process's end rather than destroyed during static destruction, when the backends' own
// state may already be gone.
TApplication *Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    backend::RunMessageLoop([this] { return terminated_; });
    // The forms, their windows and timers go before main() returns, while the window system is still up.
    while (TForm *form = mainForm_) {
        mainForm_ = nullptr;
        delete form;
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    backend::WakeMessageLoop();
}

void TApplication::ProcessMessages() { backend::ProcessPending(); }
