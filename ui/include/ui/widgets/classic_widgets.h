#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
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

// A push button whose face is one solid colour, with a raised 3-D edge, where the style would
// paint its own gradient over any button colour.
class FaceButton : public QPushButton {
 public:
  FaceButton(const QString& text, const QColor& face, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor face_;
};

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// Sets the Window colour and has the widget fill its background with it.
void setBackground(QWidget* widget, const QColor& colour);

}  // namespace tavimo
