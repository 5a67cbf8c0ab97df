#pragma once

#include <QTabBar>
#include <QWidget>
#include <vector>

namespace tavimo {

// A tab control whose pages cover the whole control, tab strip included, so that positions on a
// page count from the control's top-left corner. The strip is drawn over the pages; tabs share
// its width equally.
class TabControl : public QWidget {
  Q_OBJECT

 public:
  TabControl(int stripHeight, QWidget* parent);

  // A new page; its widgets are shown only while its tab is current.
  QWidget* addTab(const QString& caption);
  // A widget of page `index` that is drawn over the tab strip (a child of the control itself).
  void addOverlay(int index, QWidget* widget);

  int currentIndex() const;
  void setCurrentIndex(int index);
  QTabBar* tabBar() const { return bar_; }

 signals:
  void currentChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showCurrent();

  QTabBar* bar_;
  std::vector<QWidget*> pages_;
  std::vector<std::vector<QWidget*>> overlays_;
};

}  // namespace tavimo
