// The print module: everything that needs Qt's print support, loaded only when the user prints.
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "windows/print_module.h"

// C linkage leaves the symbol name unmangled, so the separately loaded module can be found by this
// exact name.
extern "C" Q_DECL_EXPORT tavimo::PrintModuleResult tavimoPrintDocument(QTextDocument* document,
                                                                       QWidget* parent) {
  // Fails the build if this function's signature drifts from the PrintDocumentFunction pointer
  // type callers use.
  static_assert(std::is_same_v<decltype(&tavimoPrintDocument), tavimo::PrintDocumentFunction>);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(document->metaInformation(QTextDocument::DocumentTitle));
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return tavimo::PrintModuleResult::Cancelled;
  document->print(&printer);
  // Only a printer left in the Error state after printing counts as a failure.
  return printer.printerState() == QPrinter::Error ? tavimo::PrintModuleResult::Failed
                                                   : tavimo::PrintModuleResult::Printed;
}
