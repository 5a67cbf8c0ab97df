#pragma once

#include <QApplication>
#include <QTest>
#include <QUrl>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "windows/counting_beeper.h"
#include "windows/main_window.h"

namespace tavimo::testing {

// The main window, shown, with a beeper that counts and a browser that records what it opens.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(beeper, [this](const QUrl& url) {
      opened.push_back(url);
      return browserStarts;
    });
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename T = QWidget>
  T* child(const char* name) const {
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // 0 for the fixed-installment tab, 1 for the target tab.
  int tabOf(const QWidget* widget) const {
    const QWidget* targetPage = window->findChild<QWidget*>(QStringLiteral("SSTab1_page1"));
    return widget && targetPage->isAncestorOf(widget) ? 1 : 0;
  }
  void showTabOf(const char* name) { window->tabControl()->setCurrentIndex(tabOf(child(name))); }

  CountingBeeper beeper;
  std::vector<QUrl> opened;
  bool browserStarts = true;
  std::unique_ptr<MainWindow> window;
};

}  // namespace tavimo::testing
