#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tavimo {

// The family the windows are designed in.
inline constexpr char16_t kDesignedFamily[] = u"ＭＳ Ｐゴシック";

// The family to draw in, from the families installed and those of them that cover Japanese:
// the designed one where installed, else IPAPGothic (a proportional gothic of the same design
// intent), else IPAGothic, else the first Japanese face listed. With none of them, the designed
// name, and Qt's own fallback.
QString chooseUiFamily(const QStringList& installed, const QStringList& japanese);

// The family every text of the windows is drawn in, chosen once from the installed fonts.
// Naming it directly spares the font database a substitution search on every setFont.
const QString& uiFamily();

// Makes the family the application font's, at the system's size, so every text of the windows,
// the menu bar and the texts Qt supplies itself (context menus, tooltips) included, is drawn from
// the captions' font file and no second Japanese face is loaded. Call once after the application
// object exists and before any window is made.
void installUiFont();

// The family at `points`.
QFont uiFont(double points);

}  // namespace tavimo
