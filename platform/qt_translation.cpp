#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace tavimo {

QTranslator* installQtTranslation(const QString& directory) {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), directory) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return nullptr;
  }
  return translator.release();
}

}  // namespace tavimo
