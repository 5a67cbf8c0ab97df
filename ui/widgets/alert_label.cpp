#include "ui/widgets/alert_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tavimo {
namespace {

QAccessibleInterface* alertAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("tavimo::AlertLabel") && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
  }
  return nullptr;
}

}  // namespace

AlertLabel::AlertLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(alertAccessible);
    return true;
  }();
  (void)installed;
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
}

void AlertLabel::say(const QString& message) {
  if (message == text()) return;
  setText(message);
  setAccessibleName(message);
  // A screen reader announces an alert as it shows; the label stays in place, so it says so
  // itself whenever a new message appears.
  if (!message.isEmpty() && QAccessible::isActive()) {
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }
}

}  // namespace tavimo
