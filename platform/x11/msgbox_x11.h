// The X11 window system's message box window, for its table (window_system_x11.cpp).
#pragma once

#include <memory>

#include "message_box.h"

namespace x11 {

std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model);

}  // namespace x11
