#include <QApplication>

#include "windows/beeper.h"
#include "windows/fonts.h"
#include "windows/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavimo"));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tavimo.Tavimo"));
  tavimo::installFontSubstitutes();

  tavimo::SystemBeeper beeper;
  tavimo::Form1 window(beeper);
  window.show();
  return QApplication::exec();
}
