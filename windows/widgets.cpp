#include "windows/widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace tavimo {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& colour) {
  setColour(widget, QPalette::Window, colour);
  widget->setAutoFillBackground(true);
}

void placeOnScreen(QWidget* window, QPoint designed) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    const QSize size = window->sizeHint().expandedTo(window->size());
    designed.setX(std::clamp(designed.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - size.width())));
    designed.setY(std::clamp(designed.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - size.height())));
  }
  window->move(designed);
}

Panel::Panel(const QColor& background, Border border, QWidget* parent) : QFrame(parent) {
  setBackground(this, background);
  if (border == Border::Sunken) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
}

Caption::Caption(const QString& text, const QColor& background, const QColor& foreground,
                 QWidget* parent)
    : QLabel(text, parent) {
  setBackground(this, background);
  setColour(this, QPalette::WindowText, foreground);
  setWordWrap(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

LineWidget::LineWidget(QPalette::ColorRole role, QWidget* parent) : QWidget(parent), role_(role) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(0, 0, width(), 1, palette().color(role_));
}

RectangleOutline::RectangleOutline(const QColor& colour, QWidget* parent)
    : QWidget(parent), colour_(colour) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RectangleOutline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(colour_);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tavimo
