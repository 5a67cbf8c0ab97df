#pragma once

// What the print module exports, and the program calls once it has loaded it.
class QTextDocument;
class QWidget;

namespace tavimo {

enum class PrintModuleResult : int { Printed = 1, Cancelled = 0, Failed = -1 };

using PrintDocumentFunction = PrintModuleResult (*)(QTextDocument* document, QWidget* parent);
inline constexpr char kPrintDocumentSymbol[] = "tavimoPrintDocument";

}  // namespace tavimo
