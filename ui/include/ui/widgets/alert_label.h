#pragma once

#include <QLabel>

namespace tavimo {

// A label that speaks as an alert: a screen reader announces each new message it shows, as it
// does a refusal balloon's.
class AlertLabel : public QLabel {
  Q_OBJECT

 public:
  explicit AlertLabel(QWidget* parent = nullptr);

  // Shows `message` (nothing for an empty one); a message that differs from the one shown is
  // announced.
  void say(const QString& message);
};

}  // namespace tavimo
