#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>
#include <functional>

#include "platform/print_outcome.h"

namespace tavimo {

// Prints a document through the system's print dialog (where printing to a PDF file works
// without a printer).
using DocumentPrinter = std::function<PrintOutcome(QTextDocument& document, QWidget* parent)>;

// The printer of the print module at `modulePath`, loaded at the first print: Qt's print support
// costs every start of the program time and memory, and most runs never print.
DocumentPrinter printModule(const QString& modulePath);

// Where the program finds its print module, beside its executable as built and as installed.
QString installedPrintModule();

}  // namespace tavimo
