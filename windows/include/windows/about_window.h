#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

#include "windows/beeper.h"

namespace tavimo {

// Opens an address in the user's web browser; false when no browser could be started.
using UrlOpener = std::function<bool(const QUrl&)>;
// QDesktopServices::openUrl: hands the address to the desktop, never to a command line.
UrlOpener desktopUrlOpener();

// The about window: the program's emblem, title picture, version and rights line, and a link
// to the home page. Always on top; while it is open the main window takes no input. Each
// opening makes a new window, which deletes itself when it closes.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  AboutWindow(Beeper& beeper, UrlOpener openUrl, QWidget* mainWindow);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* panel_ = nullptr;  // holds the focus when the window opens
};

}  // namespace tavimo
