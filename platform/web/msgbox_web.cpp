// MessageBoxA in the page: a modal <dialog> (platform/web/shell.html) with the caption, the text and OK.
// The browser's own dialog handles the keys and the mouse: Return and space press the focused OK, Escape
// cancels, a click presses OK; any of them closes it, and the page tells the box's loop.
#include <emscripten/emscripten.h>

#include "message_box.h"
#include "text.h"
#include "web.h"

// clang-format off
EM_JS(void, boxview_page_open_message_box, (const char *caption, const char *text), {
    const box = document.getElementById('message-box');
    box.querySelector('.caption').textContent = UTF8ToString(caption);
    box.querySelector('.text').textContent = UTF8ToString(text);
    box.addEventListener('close', () => Module.boxviewQueue(2), {once: true});
    box.showModal();
    box.querySelector('button').focus();
});

EM_JS(void, boxview_page_close_message_box, (), {
    const box = document.getElementById('message-box');
    if (box.open) box.close();
});
// clang-format on

namespace web {
namespace {

msgbox::Model *openModel = nullptr;

class DialogBox final : public msgbox::BoxWindow {
public:
    explicit DialogBox(msgbox::Model &model) {
        openModel = &model;
        boxview_page_open_message_box(text::utf8FromLatin1(model.caption().c_str()).c_str(),
                                      text::utf8FromLatin1(model.text().c_str()).c_str());
    }
    ~DialogBox() override {
        openModel = nullptr;
        boxview_page_close_message_box();
    }
};

}  // namespace

std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model) {
    listenToPage();
    return std::make_unique<DialogBox>(model);
}

// The dialog's closing is the box's dismissal, whichever way the user closed it.
void messageBoxClosed() {
    if (openModel) openModel->closeRequested();
}

}  // namespace web
