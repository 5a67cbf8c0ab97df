#include "ui/widgets/tab_control.h"

#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace tavimo {
namespace {

class EqualTabBar : public QTabBar {
 public:
  EqualTabBar(int height, QWidget* parent) : QTabBar(parent), height_(height) {}

 protected:
  QSize tabSizeHint(int) const override {
    return QSize(count() > 0 ? width() / count() : width(), height_);
  }
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

 private:
  int height_;
};

}  // namespace

TabControl::TabControl(int stripHeight, QWidget* parent)
    : QWidget(parent), bar_(new EqualTabBar(stripHeight, this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(false);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setGeometry(0, 0, width(), stripHeight);
  connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
    if (switching_ || index < 0) return;
    QWidget* focus = chooseFocus_ ? chooseFocus_(index) : nullptr;
    bringToFront(index, focus, Qt::TabFocusReason);
  });
  // A click on the current tab's caption changes no index, but still leaves the focus in it.
  connect(bar_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (switching_ || index < 0 || index != shown_) return;
    if (QWidget* focus = chooseFocus_ ? chooseFocus_(index) : nullptr) {
      focus->setFocus(Qt::TabFocusReason);
    }
  });
}

QWidget* TabControl::addTab(const QString& caption) {
  auto* page = new QWidget(this);
  page->setGeometry(rect());
  pages_.push_back(page);
  overlays_.emplace_back();
  {
    // The first tab added becomes current; the pages are shown by bringToFront, not here.
    const QSignalBlocker quiet(bar_);
    bar_->addTab(caption);
  }
  bar_->raise();
  for (const auto& overlays : overlays_) {
    for (QWidget* overlay : overlays) overlay->raise();
  }
  setPageVisible(pages_.size() - 1, static_cast<int>(pages_.size() - 1) == shown_);
  return page;
}

void TabControl::addOverlay(int index, QWidget* widget) {
  widget->setParent(this);
  widget->raise();
  overlays_.at(static_cast<std::size_t>(index)).push_back(widget);
  widget->setVisible(index == shown_);
}

int TabControl::currentIndex() const { return bar_->currentIndex(); }

void TabControl::setCurrentIndex(int index) {
  bringToFront(index, chooseFocus_ ? chooseFocus_(index) : nullptr, Qt::OtherFocusReason);
}

void TabControl::bringToFront(int index, QWidget* focus, Qt::FocusReason reason) {
  if (switching_) return;
  const QScopedValueRollback busy(switching_, true);
  const auto current = static_cast<std::size_t>(index);
  // Show the new page and move the focus into it before the old page is hidden: hiding the page
  // that holds the focus makes Qt look for another widget to focus, behind the switch's back.
  setPageVisible(current, true);
  if (focus) focus->setFocus(reason);
  {
    const QSignalBlocker quiet(bar_);
    bar_->setCurrentIndex(index);
  }
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (i != current) setPageVisible(i, false);
  }
  const bool changed = shown_ != index;
  shown_ = index;
  if (changed) emit currentChanged(index);
}

void TabControl::setPageVisible(std::size_t index, bool visible) {
  pages_[index]->setVisible(visible);
  for (QWidget* overlay : overlays_[index]) overlay->setVisible(visible);
}

void TabControl::resizeEvent(QResizeEvent* event) {
  for (QWidget* page : pages_) page->setGeometry(rect());
  bar_->setGeometry(0, 0, event->size().width(), bar_->height());
}

}  // namespace tavimo
