#pragma once

#include <QString>
#include <ostream>

// GoogleTest prints a QString in failures as its text, not as a list of 2-byte objects.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
