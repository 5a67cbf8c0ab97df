/*
 * A hand-built tab widget: an equal-width tab bar across the top, one full-size page per tab, and
 * per-tab overlay widgets that must float above the bar. addTab and addOverlay restack the
 * children and call showCurrent, which shows only the current tab's page and overlays; the bar's
 * currentChanged drives showCurrent and is re-emitted.
 */
#include "windows/tab_control.h"

#include <QResizeEvent>

namespace tavimo {
namespace {

class EqualTabBar : public QTabBar {
 public:
  EqualTabBar(int height, QWidget* parent) : QTabBar(parent), height_(height) {}

 protected:
  QSize tabSizeHint(int) const override {
    // Splits the bar evenly: 400 pixels with two tabs gives 200 each; with no tabs the full width
    // avoids dividing by zero.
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
  // Width is usually still zero here; resizeEvent stretches the bar once the control gets its real
  // size.
  bar_->setGeometry(0, 0, width(), stripHeight);
  connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
    showCurrent();
    emit currentChanged(index);
  });
}

QWidget* TabControl::addTab(const QString& caption) {
  auto* page = new QWidget(this);
  page->setGeometry(rect());
  pages_.push_back(page);
  overlays_.emplace_back();
  bar_->addTab(caption);
  // Keeps the stacking order page, then bar, then overlays, even after a new page is created on
  // top.
  bar_->raise();
  for (const auto& overlays : overlays_) {
    for (QWidget* overlay : overlays) overlay->raise();
  }
  showCurrent();
  return page;
}

void TabControl::addOverlay(int index, QWidget* widget) {
  widget->setParent(this);
  widget->raise();
  overlays_.at(static_cast<std::size_t>(index)).push_back(widget);
  showCurrent();
}

int TabControl::currentIndex() const { return bar_->currentIndex(); }

void TabControl::setCurrentIndex(int index) { bar_->setCurrentIndex(index); }

void TabControl::resizeEvent(QResizeEvent* event) {
  for (QWidget* page : pages_) page->setGeometry(rect());
  bar_->setGeometry(0, 0, event->size().width(), bar_->height());
}

void TabControl::showCurrent() {
  // With no tabs currentIndex is -1, which as size_t matches no page, so everything is hidden.
  const auto current = static_cast<std::size_t>(bar_->currentIndex());
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setVisible(i == current);
    for (QWidget* overlay : overlays_[i]) overlay->setVisible(i == current);
  }
}

}  // namespace tavimo
