#include "ui/widgets/pictures.h"

#include <QBitmap>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <array>

#include "tavimo/build_info.h"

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
    const int height = (column + 1) * size / kColumns;
    painter.fillRect(left, size - height, right - left, height, red);
  }
  return image;
}

QIcon programIcon() {
  QIcon icon;
  for (int size : kWindowIconSizes) {
    icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
  }
  return icon;
}

QImage titlePictureImage() {
  const QSize size(218, 30);
  const QString name = QString::fromUtf8(build::kDisplayName);
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(22);
  font.setBold(true);
  font.setItalic(true);
  const QPoint baseline(6, 22);
  constexpr int kShadowOffset = 3;

  // The shadow is the name's shape, moved and blurred with a 3 × 3 box twice.
  QImage shape(size, QImage::Format_Alpha8);
  shape.fill(0);
  {
    QPainter painter(&shape);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(baseline + QPoint(kShadowOffset, kShadowOffset), name);
  }
  for (int pass = 0; pass < 2; ++pass) {
    QImage blurred(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        int sum = 0;
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int sx = x + dx;
            const int sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= size.width() || sy >= size.height()) continue;
            sum += shape.constScanLine(sy)[sx];
            ++count;
          }
        }
        blurred.scanLine(y)[x] = static_cast<uchar>(sum / count);
      }
    }
    shape = blurred;
  }

  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(254, 254, 254));
  QPainter painter(&image);
  QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
  shadow.fill(QColor(128, 128, 128));
  {
    QPainter mask(&shadow);
    mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    mask.drawImage(0, 0, shape);
  }
  painter.drawImage(0, 0, shadow);
  painter.setFont(font);
  painter.setPen(QColor(255, 0, 0));
  painter.drawText(baseline, name);
  return image;
}

namespace {

// '#' black, '-' white, ' ' transparent. The fingertip's outline is at column 13, row 9.
constexpr std::array<const char*, 32> kHand = {
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "            ###                 ",
    "           #---#                ", "           #---#                ",
    "           #---#                ", "           #---#                ",
    "           #---###              ", "           #---#--##            ",
    "           #---#--#-##          ", "           #---#--#-#-#         ",
    "        ## #---#--#-#--#        ", "       #--##--------#--#        ",
    "       #---#-----------#        ", "        #--------------#        ",
    "         #-------------#        ", "         #-------------#        ",
    "          #-----------#         ", "          #-----------#         ",
    "           #---------#          ", "           ###########          ",
    "           ###########          ", "           ###########          ",
    "                                ", "                                ",
};

}  // namespace

QImage handCursorImage() {
  QImage image(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const char c = kHand[static_cast<std::size_t>(y)][x];
      image.setPixel(x, y,
                     c == '#'   ? qRgba(0, 0, 0, 255)
                     : c == '-' ? qRgba(255, 255, 255, 255)
                                : qRgba(0, 0, 0, 0));
    }
  }
  return image;
}

QCursor handCursor() {
  // A QBitmap's set pixels are black (color1); the mask says where the pointer is opaque.
  QImage black(32, 32, QImage::Format_Mono);
  QImage opaque(32, 32, QImage::Format_Mono);
  for (QImage* bits : {&black, &opaque}) {
    bits->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // color0, color1
    bits->fill(0);
  }
  const QImage hand = handCursorImage();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = hand.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      opaque.setPixel(x, y, 1);
      if (qRed(pixel) == 0) black.setPixel(x, y, 1);
    }
  }
  return QCursor(QBitmap::fromImage(black), QBitmap::fromImage(opaque), 13, 9);
}

}  // namespace tavimo
