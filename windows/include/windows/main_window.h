#pragma once

#include <QLabel>
#include <QMainWindow>
#include <array>

#include "arithmetic/plan.h"
#include "windows/beeper.h"
#include "windows/about_window.h"
#include "windows/numeric_line_edit.h"
#include "windows/tab_control.h"

namespace tavimo {

// The main window: two tabs, one per calculation, each with four entry fields, a result label
// and Execute, Clear and Quit buttons; a menu bar with the about window's item.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(Beeper& beeper, UrlOpener openUrl = desktopUrlOpener(), QWidget* parent = nullptr);

  TabControl* tabControl() const { return tabs_; }

 protected:
  bool focusNextPrevChild(bool next) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Tab {
    PlanKind kind;
    NumericLineEdit* amount;
    NumericLineEdit* years;
    NumericLineEdit* months;
    NumericLineEdit* rate;
    QLabel* result;
  };

  void build();
  void execute(const Tab& tab);
  void clear(const Tab& tab);
  void openAbout();

  Beeper& beeper_;
  UrlOpener openUrl_;
  TabControl* tabs_ = nullptr;
  std::array<Tab, 2> tab_{};
  std::array<NumericLineEdit*, 8> focusOrder_{};
};

}  // namespace tavimo
