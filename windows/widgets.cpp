/*
 * Small widget helpers for the main window: palette setters, placement of a window on the primary
 * screen, plain and sunken panels, captions, one-pixel lines, rectangle outlines and a push button
 * painted with a classic bevel in its own face colour. The constructors set their colours through
 * the same palette helpers, and the line and outline widgets let mouse events pass through to what
 * lies under them.
 */
#include "windows/widgets.h"

#include <qdrawutil.h>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace tavimo {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& colour) {
  setColour(widget, QPalette::Window, colour);
  // Without auto-fill a child widget does not paint its Window colour, so the colour would not
  // show.
  widget->setAutoFillBackground(true);
}

void placeInParent(QWidget* child, const QRect& place) {
  const QWidget* parent = child->parentWidget();
  // Uses the parent's contents rectangle so a place is measured inside any frame the parent draws.
  const QPoint origin = parent ? parent->contentsRect().topLeft() : QPoint();
  child->setGeometry(place.translated(origin));
}

void placeOnScreen(QWidget* window, const QWidget* area, QPoint designed) {
  // The size is settled first: a window placed before it knows its size would be pushed to the
  // screen's edge as if it were larger or smaller than it is.
  window->ensurePolished();
  if (QLayout* layout = window->layout()) layout->activate();
  const QSize size = window->size().expandedTo(window->minimumSize());
  // The designed point is where `area` should appear, so the window's top-left is moved back by
  // area's offset inside the window.
  const QPoint offset = area == window ? QPoint() : area->mapTo(window, QPoint());
  QPoint topLeft = designed - offset;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    topLeft.setX(std::clamp(topLeft.x(), available.left(),
                            std::max(available.left(), available.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(),
                            std::max(available.top(), available.bottom() + 1 - size.height())));
  }
  window->setGeometry(QRect(topLeft, size));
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
  // Paints only the top pixel row, in the palette colour of the given role, however tall the
  // widget is.
  painter.fillRect(0, 0, width(), 1, palette().color(role_));
}

RectangleOutline::RectangleOutline(const QColor& colour, QWidget* parent)
    : QWidget(parent), colour_(colour) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RectangleOutline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(colour_);
  // Shrinking by one keeps the pen's right and bottom edges inside the widget, where they would
  // otherwise be clipped.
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
  // Draws the bevel with the button's own face brush, sunken while pressed or checked.
  qDrawWinButton(&painter, rect(), option.palette, sunken, &face);
  if (sunken) {
    // Shifts the label by the style's press offset so the text moves with the sunken bevel.
    option.rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

}  // namespace tavimo
