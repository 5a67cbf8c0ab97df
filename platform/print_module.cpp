// The print module: everything that needs Qt's print support, loaded only when the user prints.
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "platform/print_module.h"

extern "C" Q_DECL_EXPORT tavimo::PrintOutcome tavimoPrintDocument(QTextDocument* document,
                                                                  QWidget* parent) {
  static_assert(std::is_same_v<decltype(&tavimoPrintDocument), tavimo::PrintDocumentFunction>);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(document->metaInformation(QTextDocument::DocumentTitle));
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return tavimo::PrintOutcome::Cancelled;
  document->print(&printer);
  return printer.printerState() == QPrinter::Error ? tavimo::PrintOutcome::Failed
                                                   : tavimo::PrintOutcome::Printed;
}
