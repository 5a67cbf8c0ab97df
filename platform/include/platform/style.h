#pragma once

#include <QProxyStyle>

namespace tavimo {

// The widget style Qt would choose, except that the overflow arrows of menu bars and tool bars
// are read when first drawn rather than when the bar is made. Qt's own icons are PNG files, and
// the first picture read by file name makes Qt load every image plugin (GIF, ICO, JPEG, SVG) to
// ask whether it knows the format; the main window's menu bar never overflows.
//
// It also highlights the menu bar's item the keyboard is on (after Alt or F10), which Qt's own
// style draws plain until a menu opens; the calculator's menu items open windows, not menus.
class DeferredIconStyle final : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tavimo
