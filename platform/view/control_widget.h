#pragma once

// A child window (a control) shown as a widget: it paints the control's state as the model
// holds it and posts the mouse input it gets to the control, as client-area messages or, on
// its scroll bar, as non-client ones.

#include "platform/windows/user_types.h"

#include <QImage>
#include <QWidget>

namespace view {

class ControlWidget : public QWidget {
public:
    ControlWidget(HWND control, QWidget* parent);

    HWND control() const { return control_; }
    // Takes the control's place and shape from the model.
    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A press goes where the model's hit test puts it: the client area or the scroll bar.
    void postPress(UINT clientMessage, QMouseEvent* event);
    void postMouse(UINT message, WPARAM keys, QMouseEvent* event);
    void paintButton(QPainter& painter);
    void paintStatic(QPainter& painter, const QRect& client);

    HWND control_;
    HBITMAP cachedBitmap_ = nullptr;
    QImage cachedImage_;
};

} // namespace view
