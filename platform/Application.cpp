// The application object: builds forms and runs the message loop until the main form closes.
#include "Forms.h"
#include "backend.h"
#include "report.h"

namespace {

// Masks floating-point exceptions before main() runs. It lives in this file because every program that
// uses the library links it (a start-up hook in a file of its own could be dropped by the linker).
struct FloatingPointStartUp {
    FloatingPointStartUp() { backend::SetUpFloatingPoint(); }
} floatingPointStartUp __attribute__((init_priority(101)));

}  // namespace

// Never destroyed: Run() destroys the main form while the window system is up. A form still alive at exit is
// left to the process's end rather than destroyed during static destruction, when the backends' own
// state may already be gone.
TApplication *Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    int exitCode = 0;
    if (!backend::RunMessageLoop([this] { return terminated_; }, exitCode) && mainForm_) {
        // The system ended the loop: the main form closes all the same (its OnClose runs, whatever it
        // answers), as on every other way out.
        mainForm_->Close();
        terminated_ = true;
    }
    // The main form, its window and timers go before main() returns, while the window system is still up.
    TForm *form = mainForm_;
    mainForm_ = nullptr;
    delete form;
    if (exitCode != 0) platform::endProgram(exitCode);
}

void TApplication::Terminate() {
    terminated_ = true;
    backend::WakeMessageLoop();
}

void TApplication::ProcessMessages() { backend::ProcessPending(); }
