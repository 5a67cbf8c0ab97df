#include "ui/widgets/classic_widgets.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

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

FaceButton::FaceButton(const QString& text, const QColor& face, QWidget* parent)
    : QPushButton(text, parent), face_(face) {}

void FaceButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const bool sunken = isDown() || isChecked();
  const QBrush face(face_);
  qDrawWinButton(&painter, rect(), option.palette, sunken, &face);
  if (sunken) {
    option.rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

}  // namespace tavimo
