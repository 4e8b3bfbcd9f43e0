#pragma once

// A child window (a control) shown as a widget: it paints the control's state as the model
// holds it and hands the mouse input it gets to the window system, which queues it for the
// control (or the window that has captured the mouse): presses and releases of the left, right
// and middle buttons, every move of the pointer over it, the wheel, and the pointer leaving it.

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
    void leaveEvent(QEvent* event) override;

private:
    // A point of the widget, on the window system's screen.
    POINT onScreen(QPointF inWidget) const;
    void paintButton(QPainter& painter);
    void paintStatic(QPainter& painter, const QRect& client);

    HWND control_;
    HBITMAP cachedBitmap_ = nullptr;
    QImage cachedImage_;
};

} // namespace view
