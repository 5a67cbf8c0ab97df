#include "windows/fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace tavimo {

void installFontSubstitutes() {
  const QString family = QString::fromUtf16(kUiFamily);
  if (!QFontDatabase::hasFamily(family)) {
    QFont::insertSubstitutions(
        family, QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                            QStringLiteral("Noto Sans CJK JP")});
  }
}

QFont uiFont(double points) {
  QFont font(QString::fromUtf16(kUiFamily));
  font.setPointSizeF(points);
  return font;
}

}  // namespace tavimo
