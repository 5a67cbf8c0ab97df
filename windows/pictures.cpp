/*
 * Draws the program icon from code: a navy square with red bars rising left to right in equal
 * columns, built at several sizes and gathered into one QIcon.
 */
#include "windows/pictures.h"

#include <QColor>
#include <QPainter>

namespace tavimo {

QImage programIconImage(int size) {
  constexpr int kColumns = 8;  // eight bars make seven steps
  const QColor navy(0, 0, 150);
  const QColor red(255, 0, 0);
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(navy);
  QPainter painter(&image);
  for (int column = 0; column < kColumns; ++column) {
    const int left = column * size / kColumns;
    const int right = (column + 1) * size / kColumns;
    // Each bar is as tall as its right edge is far from the left. At size 32: columns are 4 pixels
    // wide, bar 0 is 4 high and bar 7 fills all 32.
    const int height = (column + 1) * size / kColumns;
    painter.fillRect(left, size - height, right - left, height, red);
  }
  return image;
}

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
  }
  return icon;
}

}  // namespace tavimo
