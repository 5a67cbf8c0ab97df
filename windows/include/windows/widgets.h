#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace tavimo {

enum class Border { None, Sunken };

// A coloured panel, flat or with the two-pixel sunken 3-D border.
class Panel : public QFrame {
 public:
  Panel(const QColor& background, Border border, QWidget* parent);
};

// A caption or result label: opaque, single line, in its own colours.
class Caption : public QLabel {
 public:
  Caption(const QString& text, const QColor& background, const QColor& foreground, QWidget* parent);
};

// A one-pixel horizontal line in a system colour (the etched separator's two halves).
class LineWidget : public QWidget {
 public:
  LineWidget(QPalette::ColorRole role, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPalette::ColorRole role_;
};

// A rectangle outline that lets the mouse through to what lies beneath.
class RectangleOutline : public QWidget {
 public:
  RectangleOutline(const QColor& colour, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// Sets the Window colour and has the widget fill its background with it.
void setBackground(QWidget* widget, const QColor& colour);

// Moves a top-level window to its designed spot, or as near as the primary screen allows with
// the whole window in view.
void placeOnScreen(QWidget* window, QPoint designed);

}  // namespace tavimo
