#pragma once

#include <QDialog>

#include "platform/url_opener.h"

namespace tavimo {

class Beeper;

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
