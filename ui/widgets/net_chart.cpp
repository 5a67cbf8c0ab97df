#include "ui/widgets/net_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "display/digit_pattern.h"
#include "display/planner_window_model.h"
#include "ui/widgets/chart_axis.h"
#include "ui/widgets/text.h"

namespace tavimo {
namespace {

constexpr std::int64_t kYen = Money::kScale;

// Six colours told apart also in grey and by most colour-blind readers.
const std::array<QColor, 6> kLineColours = {QColor(0, 114, 178),  QColor(213, 94, 0),
                                            QColor(0, 158, 115),  QColor(204, 121, 167),
                                            QColor(86, 180, 233), QColor(230, 159, 0)};

std::int64_t monthIndex(CalendarMonth month) {
  return std::int64_t{month.year()} * 12 + (month.month() - 1);
}

}  // namespace

NetChart::NetChart(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void NetChart::setPlans(comparison::SideBySide plans) {
  plans_ = std::move(plans);
  update();
}

QSize NetChart::minimumSizeHint() const { return {320, 200}; }
QSize NetChart::sizeHint() const { return {560, 300}; }

void NetChart::paintEvent(QPaintEvent*) {
  if (plans_.series.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(font());
  const int lineHeight = metrics.height();

  Money highest;
  for (const auto& series : plans_.series) {
    for (const auto& month : series) highest = std::max(highest, month.net);
  }
  const std::int64_t topYen = std::max<std::int64_t>(1, (highest.raw() + kYen - 1) / kYen);
  const std::int64_t step = axisStep(topYen, 5);
  const std::int64_t axisTop = (topYen + step - 1) / step * step;
  const auto yenText = [](std::int64_t yen) {
    const std::string shown = formatDigitPattern(moneyFromWholeNumber(yen), kAmountPattern);
    return (shown.empty() ? QStringLiteral("0") : text(shown)) + QStringLiteral("円");
  };
  const int labelWidth = metrics.horizontalAdvance(yenText(axisTop));
  const int legendRows = static_cast<int>(plans_.names.size() + 1) / 2;
  const QRect plot =
      rect().adjusted(labelWidth + 12, lineHeight * (legendRows + 1), -16, -lineHeight * 2 - 4);
  if (plot.width() < 10 || plot.height() < 10) return;

  const std::int64_t first = monthIndex(plans_.first);
  const std::int64_t months = std::max<std::int64_t>(1, monthIndex(plans_.last) - first);
  const auto xOf = [&](CalendarMonth month) {
    return plot.left() + static_cast<int>((monthIndex(month) - first) * plot.width() / months);
  };
  const auto yOf = [&](Money amount) {
    const std::int64_t raw = std::max<std::int64_t>(0, amount.raw());
    return plot.bottom() - static_cast<int>(raw * plot.height() / (axisTop * kYen));
  };

  const QColor grid = palette().color(QPalette::Mid);
  const QColor ink = palette().color(QPalette::Text);
  for (std::int64_t tick = 0; tick <= axisTop; tick += step) {
    const int y = yOf(moneyFromWholeNumber(tick));
    painter.setPen(grid);
    painter.drawLine(plot.left(), y, plot.right(), y);
    painter.setPen(ink);
    painter.drawText(QRect(0, y - lineHeight / 2, labelWidth + 6, lineHeight),
                     Qt::AlignRight | Qt::AlignVCenter, yenText(tick));
  }
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());

  // Calendar labels at the shortest step that keeps them apart: every month, quarter, half year,
  // year, or every two, four… years.
  const int labelRoom = metrics.horizontalAdvance(QStringLiteral("0000年00月")) + 8;
  std::int64_t labelStep = 1;
  for (const std::int64_t step : {1, 3, 6, 12, 24, 48, 96}) {
    labelStep = step;
    if (labelRoom * (months / step + 1) <= plot.width()) break;
  }
  for (std::int64_t at = 0; at <= months; at += labelStep) {
    const CalendarMonth month = plans_.first.plus(static_cast<std::int32_t>(at));
    const int x = xOf(month);
    painter.drawLine(x, plot.bottom(), x, plot.bottom() + 3);
    painter.drawText(QRect(x - labelRoom / 2, plot.bottom() + 4, labelRoom, lineHeight),
                     Qt::AlignHCenter, text(planner::calendarText(month)));
  }
  painter.drawText(QRect(plot.left(), plot.bottom() + 4 + lineHeight, plot.width(), lineHeight),
                   Qt::AlignHCenter, QStringLiteral("年月 (受取額 (税引後))"));

  for (std::size_t i = 0; i < plans_.series.size(); ++i) {
    const QColor colour = kLineColours[i % kLineColours.size()];
    QPainterPath path;
    const auto& series = plans_.series[i];
    for (std::size_t m = 0; m < series.size(); ++m) {
      const QPointF point(xOf(series[m].month), yOf(series[m].net));
      if (m == 0) {
        path.moveTo(point);
      } else {
        path.lineTo(point);
      }
    }
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // The legend, two names a row; names are drawn as plain text.
    const int column = static_cast<int>(i % 2);
    const int row = static_cast<int>(i / 2);
    const int x = plot.left() + column * plot.width() / 2;
    const int y = lineHeight / 4 + row * lineHeight;
    painter.fillRect(x, y + lineHeight / 2 - 2, lineHeight, 4, colour);
    painter.setPen(ink);
    const QString name = metrics.elidedText(text(plans_.names.at(i)), Qt::ElideRight,
                                            plot.width() / 2 - lineHeight - 12);
    painter.drawText(QRect(x + lineHeight + 4, y, plot.width() / 2 - lineHeight - 8, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
  }
}

}  // namespace tavimo
