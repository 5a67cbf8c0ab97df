#include "ui/comparison/comparison_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/net_chart.h"
#include "ui/widgets/schedule_table.h"
#include "ui/widgets/text.h"

namespace tavimo {
namespace {

// What the planner holds to show a saved plan: its maturity found from its own inputs.
planner::PlannerInputs plannerInputsOf(const saved::SavedPlan& plan) {
  const SavingsPlanInputs texts = saved::inputsOf(plan);
  planner::PlannerInputs inputs;
  inputs.text(planner::FieldRole::Monthly) = texts.monthlyText;
  inputs.text(planner::FieldRole::Bonus) = texts.bonusText;
  inputs.bonusMonths = texts.bonusMonths;
  inputs.text(planner::FieldRole::StartYear) = texts.startYearText;
  inputs.text(planner::FieldRole::StartMonth) = texts.startMonthText;
  inputs.text(planner::FieldRole::Years) = texts.yearsText;
  inputs.text(planner::FieldRole::Months) = texts.monthsText;
  inputs.text(planner::FieldRole::Rate) = texts.rateText;
  inputs.goal = planner::Goal::Maturity;
  return inputs;
}

}  // namespace

ComparisonWindow::ComparisonWindow(Services services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), services_(std::move(services)) {
  setObjectName(QStringLiteral("Comparison"));
  setWindowTitle(text(comparison::kWindowTitle));

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setWordWrap(true);
  notice_->setTextFormat(Qt::PlainText);
  notice_->hide();

  table_ = new ScheduleTable(this);
  table_->setObjectName(QStringLiteral("plans"));
  table_->setAccessibleName(QStringLiteral("保存したプラン"));
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);

  sideNote_ = new QLabel(this);
  sideNote_->setObjectName(QStringLiteral("sideNote"));
  sideNote_->setWordWrap(true);
  side_ = new QTableWidget(this);
  side_->setObjectName(QStringLiteral("sideBySide"));
  side_->setAccessibleName(QStringLiteral("並べて比較"));
  side_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  side_->setTabKeyNavigation(false);
  side_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  chart_ = new NetChart(this);
  chart_->setObjectName(QStringLiteral("netChart"));
  chart_->setAccessibleName(QStringLiteral("受取額 (税引後) の月ごとの推移"));

  auto* lower = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addWidget(sideNote_);
  auto* sideAndChart = new QHBoxLayout;
  sideAndChart->addWidget(side_, 1);
  sideAndChart->addWidget(chart_, 1);
  lowerLayout->addLayout(sideAndChart, 1);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(table_);
  splitter->addWidget(lower);
  splitter->setChildrenCollapsible(false);

  rename_ = new QPushButton(QStringLiteral("名前の変更(&R)…"), this);
  rename_->setObjectName(QStringLiteral("rename"));
  remove_ = new QPushButton(QStringLiteral("削除(&D)"), this);
  remove_->setObjectName(QStringLiteral("remove"));
  undo_ = new QPushButton(QStringLiteral("元に戻す(&U)"), this);
  undo_->setObjectName(QStringLiteral("undo"));
  undo_->setToolTip(QStringLiteral("最後に削除したプランを元に戻します。"));
  open_ = new QPushButton(QStringLiteral("積立プランで開く(&O)"), this);
  open_->setObjectName(QStringLiteral("open"));
  save_ = new QPushButton(QStringLiteral("CSVで保存(&S)…"), this);
  save_->setObjectName(QStringLiteral("save"));
  close_ = new QPushButton(QStringLiteral("閉じる(&X)"), this);
  close_->setObjectName(QStringLiteral("close"));
  connect(rename_, &QPushButton::clicked, this, &ComparisonWindow::rename);
  connect(remove_, &QPushButton::clicked, this, &ComparisonWindow::remove);
  connect(undo_, &QPushButton::clicked, this, &ComparisonWindow::undo);
  connect(open_, &QPushButton::clicked, this, &ComparisonWindow::openChosen);
  connect(save_, &QPushButton::clicked, this, &ComparisonWindow::saveAs);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(new QShortcut(QKeySequence::Delete, table_, nullptr, nullptr, Qt::WidgetShortcut),
          &QShortcut::activated, this, &ComparisonWindow::remove);
  connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
          &ComparisonWindow::undo);
  connect(new QShortcut(QKeySequence(Qt::Key_F2), table_, nullptr, nullptr, Qt::WidgetShortcut),
          &QShortcut::activated, this, &ComparisonWindow::rename);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ComparisonWindow::showSideBySide);
  connect(table_, &QAbstractItemView::activated, this, &ComparisonWindow::openChosen);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {rename_, remove_, undo_, open_, save_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice_);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  // The keyboard starts on the list.
  table_->setFocus();

  // The file is read now, the first time the list is wanted; what reading found that the user
  // should know is said once. The list is filled once, after reading: a list of a thousand plans
  // costs milliseconds to fill.
  services_.store.load();
  connect(&services_.store, &storage::SavedPlansStore::plansChanged, this,
          &ComparisonWindow::refresh);
  if (const std::optional<storage::LoadReport> report = services_.store.takeLoadReport()) {
    if (!report->message.isEmpty()) services_.exports.reportError(this, report->message);
  }
  refresh();
}

ComparisonWindow::~ComparisonWindow() = default;

QSize ComparisonWindow::sizeWithin(const QSize& available) const {
  return sizeHint().expandedTo(QSize(960, 640)).boundedTo(available);
}

std::vector<std::string> ComparisonWindow::selectedIds() const {
  std::vector<std::string> ids;
  for (const std::size_t row : table_->selectedRows()) {
    if (row < list_.size()) ids.push_back(list_[row].id);
  }
  return ids;
}

void ComparisonWindow::refresh() {
  const std::vector<std::string> chosen = selectedIds();
  list_ = comparison::listOf(services_.store.plans());
  std::vector<TableRow> rows;
  rows.reserve(list_.size());
  for (const comparison::ListedPlan& listed : list_) rows.push_back(listed.row);
  table_->setTable(comparison::kColumnCaptions, std::move(rows));
  // The same plans stay chosen, wherever they moved.
  std::vector<std::size_t> rowsChosen;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), list_[i].id) != chosen.end()) {
      rowsChosen.push_back(i);
    }
  }
  table_->selectRows(rowsChosen);
  const bool readOnly = services_.store.readOnly();
  notice_->setVisible(readOnly);
  notice_->setText(
      readOnly
          ? QStringLiteral("保存したプランのファイル (%1) を変更できないため、一覧は読むだけです。")
                .arg(QDir::toNativeSeparators(services_.store.path()))
          : QString());
  save_->setEnabled(!list_.empty());
  undo_->setEnabled(!removed_.empty() && !readOnly);
  showSideBySide();
}

void ComparisonWindow::showSideBySide() {
  const std::vector<std::string> ids = selectedIds();
  const bool readOnly = services_.store.readOnly();
  rename_->setEnabled(ids.size() == 1 && !readOnly);
  remove_->setEnabled(!ids.empty() && !readOnly);
  open_->setEnabled(ids.size() == 1);

  comparison::SideBySide side;
  if (ids.size() >= comparison::kFewestSideBySide && ids.size() <= comparison::kMostSideBySide) {
    side = comparison::sideBySideOf(services_.store.plans(), ids);
    sideNote_->setText(QStringLiteral("選んだ%1件のプランを並べています。").arg(ids.size()));
  } else if (ids.size() > comparison::kMostSideBySide) {
    sideNote_->setText(
        QStringLiteral("並べて比較できるのは%1件までです。").arg(comparison::kMostSideBySide));
  } else {
    sideNote_->setText(
        QStringLiteral("一覧から2件から%1件のプランを選ぶと、ここに並べて比較します。")
            .arg(comparison::kMostSideBySide));
  }
  side_->clear();
  side_->setColumnCount(static_cast<int>(side.names.size()));
  side_->setRowCount(side.names.empty() ? 0 : static_cast<int>(side.rows.size()));
  for (std::size_t column = 0; column < side.names.size(); ++column) {
    // Names are plain text everywhere: an item's text is never read as markup.
    side_->setHorizontalHeaderItem(static_cast<int>(column),
                                   new QTableWidgetItem(text(side.names[column])));
  }
  for (std::size_t row = 0; !side.names.empty() && row < side.rows.size(); ++row) {
    side_->setVerticalHeaderItem(static_cast<int>(row),
                                 new QTableWidgetItem(text(side.rows[row].caption)));
    for (std::size_t column = 0; column < side.rows[row].values.size(); ++column) {
      auto* item = new QTableWidgetItem(text(side.rows[row].values[column]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      side_->setItem(static_cast<int>(row), static_cast<int>(column), item);
    }
  }
  chart_->setPlans(std::move(side));
}

void ComparisonWindow::rename() {
  const std::vector<std::string> ids = selectedIds();
  if (ids.size() != 1) return;
  const auto& plans = services_.store.plans();
  const auto found = std::find_if(plans.begin(), plans.end(),
                                  [&](const saved::SavedPlan& plan) { return plan.id == ids[0]; });
  if (found == plans.end()) return;
  const std::optional<QString> name =
      services_.askName(this, QStringLiteral("名前の変更"), text(found->name));
  if (!name) return;
  const storage::ChangeOutcome outcome =
      services_.store.apply(saved::RenamePlan{ids[0], name->toStdString()});
  if (!outcome) services_.exports.reportError(this, outcome.message);
}

void ComparisonWindow::remove() {
  const std::vector<std::string> ids = selectedIds();
  for (const std::string& id : ids) {
    const auto& plans = services_.store.plans();
    const auto found = std::find_if(plans.begin(), plans.end(),
                                    [&](const saved::SavedPlan& plan) { return plan.id == id; });
    if (found == plans.end()) continue;
    const std::pair<saved::SavedPlan, std::size_t> kept{
        *found, static_cast<std::size_t>(found - plans.begin())};
    const storage::ChangeOutcome outcome = services_.store.apply(saved::RemovePlan{id});
    if (!outcome) {
      services_.exports.reportError(this, outcome.message);
      break;
    }
    removed_.push_back(kept);
  }
  refresh();
}

void ComparisonWindow::undo() {
  if (removed_.empty()) return;
  const auto [plan, position] = removed_.back();
  const storage::ChangeOutcome outcome = services_.store.apply(saved::RestorePlan{plan, position});
  if (!outcome) {
    services_.exports.reportError(this, outcome.message);
    return;
  }
  removed_.pop_back();
  refresh();
}

void ComparisonWindow::openChosen() {
  const std::vector<std::string> ids = selectedIds();
  if (ids.size() != 1) return;
  for (const saved::SavedPlan& plan : services_.store.plans()) {
    if (plan.id == ids[0]) services_.openInPlanner(plannerInputsOf(plan));
  }
}

void ComparisonWindow::saveAs() {
  if (list_.empty()) return;
  DetailsWindow::saveCsv(services_.exports, this,
                         text(comparison::kWindowTitle) + QStringLiteral(".csv"),
                         comparison::csvOf(list_));
}

}  // namespace tavimo
