#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace tavimo {

QString chooseUiFamily(const QStringList& installed, const QStringList& japanese) {
  const QString designed = QString::fromUtf16(kDesignedFamily);
  for (const QString& family :
       {designed, QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}) {
    if (installed.contains(family)) return family;
  }
  return japanese.isEmpty() ? designed : japanese.first();
}

const QString& uiFamily() {
  // The list of families is read from the database, which does no alias or fallback search;
  // QFontDatabase::hasFamily would run a fontconfig substitution for every name asked.
  static const QString family =
      chooseUiFamily(QFontDatabase::families(), QFontDatabase::families(QFontDatabase::Japanese));
  return family;
}

void installUiFont() {
  QFont font = QApplication::font();
  font.setFamilies({uiFamily()});
  QApplication::setFont(font);
}

QFont uiFont(double points) {
  QFont font(uiFamily());
  font.setPointSizeF(points);
  return font;
}

}  // namespace tavimo
