// The form's window in the page: the document's title is the caption, the canvas at the page's top left is
// the client area, and there is no frame, so the outer size is the client size. The rest of the page shows
// the form's colour (clBtnFace, set by the page's style sheet).
//
// Resolution: 96 dots per inch times devicePixelRatio. The client size follows the desktop's rule, the
// form's own (clientSizeAt), with the font measured as the page draws it (fonts_web.cpp). The canvas's
// backing store has that size in device pixels, so the picture is sharp; its CSS size is the device size
// over the ratio. A change of ratio (zoom, another screen) resizes the canvas by the same rule.
#include <emscripten/emscripten.h>

#include <cmath>
#include <functional>

#include "text.h"
#include "web.h"

// clang-format off
EM_JS(double, boxview_page_pixel_ratio, (), {
    return devicePixelRatio || 1;
});

EM_JS(void, boxview_page_set_title, (const char *title), {
    document.title = UTF8ToString(title);
});

EM_JS(void, boxview_page_size_canvas, (int width, int height, double ratio), {
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
});

EM_JS(void, boxview_page_show_canvas, (), {
    document.getElementById('canvas').hidden = false;
});
// clang-format on

namespace web {
namespace {

struct CanvasRecord : HWND__ {};

class FormWindow final : public backend::FormWindow {
public:
    FormWindow(backend::FormEvents *form, const backend::FormWindowParams &params);
    ~FormWindow() override;

    void show() override { boxview_page_show_canvas(); }
    void outerSize(int &width, int &height) const override {
        width = width_;
        height = height_;
    }

    void resolutionChanged() {
        fitToResolution();
        sizeMayHaveChanged();
    }
    void pageHidden() { tellCloseRequested(); }

private:
    void fitToResolution();

    CanvasRecord record_;
    std::function<void(int, int &, int &)> clientSizeAt_;
    int width_ = 0, height_ = 0;
};

FormWindow *formWindow = nullptr;  // the page has one form

FormWindow::FormWindow(backend::FormEvents *form, const backend::FormWindowParams &params)
    : backend::FormWindow(form), clientSizeAt_(params.clientSizeAt) {
    setHandle(&record_);
    boxview_page_set_title(text::utf8FromLatin1(params.caption).c_str());
    fitToResolution();
    sizeKnownToTheForm();
    formWindow = this;
    listenToPage();
}

FormWindow::~FormWindow() { formWindow = nullptr; }

void FormWindow::fitToResolution() {
    const double ratio = boxview_page_pixel_ratio();
    clientSizeAt_(static_cast<int>(std::lround(96 * ratio)), width_, height_);
    boxview_page_size_canvas(width_, height_, ratio);
}

}  // namespace

// The page counts in CSS pixels, 96 to the inch: the component library lays the form out at 96 dots per
// inch and the window scales itself to the device's pixels, now and whenever the ratio changes.
int screenPixelsPerInch() { return 96; }

backend::FormWindow *createFormWindow(backend::FormEvents *form, const backend::FormWindowParams &params) {
    return new FormWindow(form, params);
}

void resolutionChanged() {
    if (formWindow) formWindow->resolutionChanged();
}

void pageHidden() {
    if (formWindow) formWindow->pageHidden();
}

}  // namespace web
