#pragma once

#include <QWidget>

#include "display/comparison_window_model.h"

namespace tavimo {

// Plans' amounts received after tax, month by month, as a line a plan on one calendar axis, so
// that plans starting in different months line up; a legend of the plans' names.
class NetChart : public QWidget {
  Q_OBJECT

 public:
  explicit NetChart(QWidget* parent = nullptr);

  void setPlans(comparison::SideBySide plans);
  // The plans it draws.
  const comparison::SideBySide& plans() const { return plans_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  comparison::SideBySide plans_;
};

}  // namespace tavimo
