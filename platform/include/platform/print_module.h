#pragma once

// What the print module exports, and the program calls once it has loaded it.
#include "platform/print_outcome.h"

class QTextDocument;
class QWidget;

namespace tavimo {

using PrintDocumentFunction = PrintOutcome (*)(QTextDocument* document, QWidget* parent);
inline constexpr char kPrintDocumentSymbol[] = "tavimoPrintDocument";

}  // namespace tavimo
