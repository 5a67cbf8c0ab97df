#pragma once

#include <QTabBar>
#include <QWidget>
#include <functional>
#include <vector>

namespace tavimo {

// A tab control whose pages cover the whole control, tab strip included, so that positions on a
// page count from the control's top-left corner. The strip is drawn over the pages; tabs share
// its width equally.
//
// Every switch, whether asked for by the strip (a click, the wheel), by setCurrentIndex or by
// bringToFront, runs the same steps in the same order, so the strip and the pages always agree
// and the focus never stays in a page that is hidden.
class TabControl : public QWidget {
  Q_OBJECT

 public:
  // Which widget of page `index` takes the focus when that page comes to the front; nullptr
  // leaves the focus where it is.
  using FocusChooser = std::function<QWidget*(int index)>;

  TabControl(int stripHeight, QWidget* parent);

  // A new page; its widgets are shown only while its tab is current.
  QWidget* addTab(const QString& caption);
  // A widget of page `index` that is drawn over the tab strip (a child of the control itself).
  void addOverlay(int index, QWidget* widget);
  void setFocusChooser(FocusChooser chooser) { chooseFocus_ = std::move(chooser); }

  int currentIndex() const;
  void setCurrentIndex(int index);
  // Brings page `index` to the front with `focus` (a widget on it) focused.
  void bringToFront(int index, QWidget* focus, Qt::FocusReason reason);
  // True while a switch is under way; Qt may ask the window to move the focus meanwhile.
  bool switching() const { return switching_; }

  QTabBar* tabBar() const { return bar_; }
  QWidget* page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }

 signals:
  void currentChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setPageVisible(std::size_t index, bool visible);

  QTabBar* bar_;
  std::vector<QWidget*> pages_;
  std::vector<std::vector<QWidget*>> overlays_;
  FocusChooser chooseFocus_;
  int shown_ = -1;
  bool switching_ = false;
};

}  // namespace tavimo
