#pragma once

#include <QLibraryInfo>
#include <QString>

class QTranslator;

namespace tavimo {

// Loads Qt's own Japanese texts (the entry fields' context menu, among others) from
// `directory`, so that what Qt supplies reads in the windows' language, and returns the
// installed translator, which the application owns. Where the translation is not installed
// (Debian: qt6-translations-l10n) it returns nullptr and Qt's English texts stay, without a word
// on stderr. Call once after the application object exists, before any window is made.
QTranslator* installQtTranslation(
    const QString& directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace tavimo
