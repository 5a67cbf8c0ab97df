#include "ui/widgets/refusal_balloon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

#include "display/phrase_lines.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/text.h"

namespace tavimo {
namespace {

constexpr int kTail = 8;     // the height of the pointer at the anchor
constexpr int kPadding = 8;  // around the text
constexpr int kRadius = 6;
constexpr int kMostTextWidth = 320;

// The balloon speaks as an alert: a screen reader announces an alert's text as soon as it shows.
QAccessibleInterface* balloonAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("tavimo::RefusalBalloon") && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
  }
  return nullptr;
}

}  // namespace

RefusalBalloon::RefusalBalloon(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  static const bool installed = [] {
    QAccessible::installFactory(balloonAccessible);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("refusalBalloon"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
}

RefusalBalloon::~RefusalBalloon() { qApp->removeEventFilter(this); }

void RefusalBalloon::showAt(QWidget* anchor, const QString& message) {
  hide();
  message_ = message;
  setAccessibleName(message);
  setFont(anchor->window()->font());

  // Lines break only between phrases; the balloon grows to its widest line, so a phrase wider
  // than the usual width still shows whole.
  const QFontMetrics metrics(font());
  lines_.clear();
  int widest = 0;
  for (const std::string& line :
       linesOfPhrases(message.toStdString(), kMostTextWidth, [&metrics](std::string_view piece) {
         return metrics.horizontalAdvance(tavimo::text(piece));
       })) {
    lines_.push_back(tavimo::text(line));
    widest = std::max(widest, metrics.horizontalAdvance(lines_.back()));
  }
  const QRect area = metrics.boundingRect(QRect(0, 0, widest + 1, 10000), Qt::AlignLeft,
                                          lines_.join(QLatin1Char('\n')));
  // A pixel to spare each way.
  const QSize size(area.width() + 2 * kPadding + 2, area.height() + 2 * kPadding + kTail + 2);
  resize(size);

  const QRect place(anchor->mapToGlobal(QPoint()), anchor->size());
  QPoint topLeft(place.left() + std::min(16, place.width() / 2) - kTail * 2, place.bottom() + 1);
  tailUp_ = true;
  if (const QScreen* screen = anchor->screen()) {
    const QRect available = screen->availableGeometry();
    if (topLeft.y() + size.height() > available.bottom()) {
      topLeft.setY(place.top() - size.height());
      tailUp_ = false;
    }
    topLeft.setX(keptWithin(topLeft, size, available).x());
  }
  tailX_ = std::clamp(place.left() + std::min(16, place.width() / 2) - topLeft.x(), kRadius + kTail,
                      size.width() - kRadius - kTail);
  move(topLeft);
  // The balloon's shape as the window's own, so nothing around it is painted: a translucent
  // window would need a compositing window manager, which not every desktop runs.
  setMask(QRegion(outline().toFillPolygon().toPolygon()));

  show();
  // Qt tells screen readers nothing when a tooltip window shows; the balloon is an alert, which
  // a screen reader announces as it appears, so it says so itself.
  if (QAccessible::isActive()) {
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }
  timer_.start(kShownMilliseconds);
  // Watch for the next key or click only once the event that led here has run its course: the
  // Enter key that ran Execute is still travelling up to the window.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) qApp->installEventFilter(this);
  });
}

bool RefusalBalloon::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::ApplicationDeactivate:
      hide();
      break;
    default:
      break;
  }
  return false;
}

void RefusalBalloon::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  timer_.stop();
  QWidget::hideEvent(event);
}

QPainterPath RefusalBalloon::outline() const {
  const QRect body = rect().adjusted(0, tailUp_ ? kTail : 0, -1, tailUp_ ? -1 : -kTail - 1);
  QPainterPath path;
  path.addRoundedRect(body, kRadius, kRadius);
  QPainterPath tail;
  const int edge = tailUp_ ? body.top() + 1 : body.bottom() - 1;
  const int tip = tailUp_ ? 0 : height() - 1;
  tail.moveTo(tailX_ - kTail, edge);
  tail.lineTo(tailX_, tip);
  tail.lineTo(tailX_ + kTail, edge);
  tail.closeSubpath();
  return path.united(tail);
}

void RefusalBalloon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette colours = QToolTip::palette();
  painter.fillRect(rect(), colours.color(QPalette::ToolTipBase));
  painter.setPen(QPen(colours.color(QPalette::ToolTipText), 1));
  painter.drawPath(outline());
  const QRect body = rect().adjusted(0, tailUp_ ? kTail : 0, 0, tailUp_ ? 0 : -kTail);
  painter.drawText(body.adjusted(kPadding, kPadding, -kPadding, -kPadding),
                   Qt::AlignLeft | Qt::AlignVCenter, lines_.join(QLatin1Char('\n')));
}

}  // namespace tavimo
