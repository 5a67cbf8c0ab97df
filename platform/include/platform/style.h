#pragma once

#include <QProxyStyle>

namespace tavimo {

// The widget style Qt would choose, except that the overflow arrows of menu bars and tool bars
// are read when first drawn rather than when the bar is made. Qt's own icons are PNG files, and
// the first picture read by file name makes Qt load every image plugin (GIF, ICO, JPEG, SVG) to
// ask whether it knows the format; the main window's menu bar never overflows.
class DeferredIconStyle final : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tavimo
