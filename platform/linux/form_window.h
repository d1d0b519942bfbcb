// A form's window on a Linux window system, as the component library sees it. Each backend derives its
// own (form_x11.cpp, form_wayland.cpp) and keeps its native window and the handle record behind HWND.
#pragma once

#include "backend.h"
#include "handles.h"

namespace backend {

struct FormWindow {
    virtual ~FormWindow() = default;
    FormWindow(const FormWindow &) = delete;
    FormWindow &operator=(const FormWindow &) = delete;

    virtual HWND handle() = 0;
    virtual void show() = 0;
    // The client area plus the frame around it, in pixels.
    virtual void outerSize(int &width, int &height) const = 0;

protected:
    explicit FormWindow(TForm *form) : form_(form) {}

    // Tells the form its outer size now; it calls OnResize only when that is a change.
    void tellSize() const {
        int width = 0, height = 0;
        outerSize(width, height);
        form_->WindowSizeChanged(width, height);
    }
    void tellCloseRequested() const { form_->CloseRequested(); }

private:
    TForm *form_;
};

}  // namespace backend
