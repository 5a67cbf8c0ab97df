#include "platform/printing.h"

#include <QCoreApplication>
#include <QLibrary>
#include <memory>

#include "platform/print_module.h"

namespace tavimo {

DocumentPrinter printModule(const QString& modulePath) {
  auto library = std::make_shared<QLibrary>(modulePath);
  return [library](QTextDocument& document, QWidget* parent) {
    const auto print =
        reinterpret_cast<PrintDocumentFunction>(library->resolve(kPrintDocumentSymbol));
    if (!print) return PrintOutcome::Unavailable;
    return print(&document, parent);
  };
}

QString installedPrintModule() {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
         QString::fromUtf8(TAVIMO_PRINT_MODULE_FROM_EXECUTABLE);
}

}  // namespace tavimo
