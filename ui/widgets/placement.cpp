#include "ui/widgets/placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace tavimo {

QPoint keptWithin(QPoint topLeft, QSize size, const QRect& available) {
  return {std::clamp(topLeft.x(), available.left(),
                     std::max(available.left(), available.right() + 1 - size.width())),
          std::clamp(topLeft.y(), available.top(),
                     std::max(available.top(), available.bottom() + 1 - size.height()))};
}

QPoint besideWindow(const QRect& beside, QSize size, const QRect& available, int gap) {
  const std::array<QPoint, 4> wanted = {
      QPoint(beside.right() + 1 + gap, beside.top()),
      QPoint(beside.left() - gap - size.width(), beside.top()),
      QPoint(beside.left(), beside.bottom() + 1 + gap),
      QPoint(beside.left(), beside.top() - gap - size.height()),
  };
  QPoint best;
  qint64 leastHidden = -1;
  for (const QPoint& place : wanted) {
    const QPoint kept = keptWithin(place, size, available);
    const QRect hidden = QRect(kept, size).intersected(beside);
    const qint64 area = hidden.isEmpty() ? 0 : qint64(hidden.width()) * hidden.height();
    if (leastHidden < 0 || area < leastHidden) {
      leastHidden = area;
      best = kept;
    }
  }
  return best;
}

void placeInParent(QWidget* child, const QRect& place) {
  const QWidget* parent = child->parentWidget();
  const QPoint origin = parent ? parent->contentsRect().topLeft() : QPoint();
  child->setGeometry(place.translated(origin));
}

void placeOnScreen(QWidget* window, const QWidget* area, QPoint designed) {
  // The size is settled first: a window placed before it knows its size would be pushed to the
  // screen's edge as if it were larger or smaller than it is.
  window->ensurePolished();
  if (QLayout* layout = window->layout()) layout->activate();
  const QSize size = window->size().expandedTo(window->minimumSize());
  const QPoint offset = area == window ? QPoint() : area->mapTo(window, QPoint());
  QPoint topLeft = designed - offset;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    topLeft = keptWithin(topLeft, size, screen->availableGeometry());
  }
  window->setGeometry(QRect(topLeft, size));
}

}  // namespace tavimo
