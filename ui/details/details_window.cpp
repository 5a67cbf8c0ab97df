#include "ui/details/details_window.h"

#include <QAbstractTableModel>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cerrno>
#include <map>

#include "display/save_failure.h"
#include "ui/widgets/accrual_chart.h"
#include "ui/widgets/text.h"

namespace tavimo {
namespace {

constexpr int kSortRole = Qt::UserRole;

// The scrolled area shows the window's own background, as the window did before it scrolled.
void setBackground(QWidget* viewport) {
  viewport->setBackgroundRole(QPalette::Window);
  viewport->setAutoFillBackground(false);
}

}  // namespace

// The schedule as a table: a row a month, the exact figures shown with group commas and sorted
// by their exact values.
class ScheduleModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(std::vector<details::ScheduleRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const details::ScheduleRow& row(int index) const {
    return rows_.at(static_cast<std::size_t>(index));
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(details::kColumnCaptions.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const details::ScheduleRow& month = row(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(month.shown[column]);
      case kSortRole:
        return QVariant::fromValue<qint64>(month.sortKey[column]);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      return text(details::kColumnCaptions[static_cast<std::size_t>(section)]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  std::vector<details::ScheduleRow> rows_;
};

DetailsWindow::Services DetailsWindow::desktopServices(DocumentPrinter print) {
  Services services;
  services.print = std::move(print);
  services.chooseSaveFile = [](QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("CSVで保存"), suggested,
                                        QStringLiteral("CSV (*.csv)"));
  };
  services.reportError = [](QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QStringLiteral("明細"), message);
  };
  return services;
}

DetailsWindow::DetailsWindow(Services services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), services_(std::move(services)) {
  setObjectName(QStringLiteral("Details"));
  setWindowTitle(QStringLiteral("明細"));

  heading_ = new QLabel(this);
  heading_->setObjectName(QStringLiteral("heading"));
  QFont headingFont = heading_->font();
  headingFont.setBold(true);
  heading_->setFont(headingFont);

  inputsNote_ = new QLabel(this);
  inputsNote_->setObjectName(QStringLiteral("inputsNote"));
  inputsNote_->setWordWrap(true);
  inputsNote_->hide();

  afterTax_ = new QCheckBox(text(details::kAfterTaxChoice), this);
  afterTax_->setObjectName(QStringLiteral("afterTax"));
  connect(afterTax_, &QCheckBox::toggled, this, &DetailsWindow::refresh);

  auto* figures = new QGroupBox(QStringLiteral("内訳"), this);
  figureGrid_ = new QGridLayout(figures);
  figureGrid_->setColumnStretch(2, 1);

  chart_ = new AccrualChart(this);
  chart_->setObjectName(QStringLiteral("chart"));
  chart_->setAccessibleName(QStringLiteral("払込累計と利息累計のグラフ"));

  model_ = new ScheduleModel(this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(kSortRole);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("schedule"));
  table_->setAccessibleName(QStringLiteral("月別の明細"));
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(0, Qt::AscendingOrder);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A month is a row: the keys select whole rows, and Tab leaves the table for the buttons.
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setTabKeyNavigation(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The table's own Copy key would copy one cell as shown; the selection goes as a spreadsheet
  // takes it instead.
  table_->installEventFilter(this);

  // The table with the rule its columns' decimals follow just under it.
  auto* schedule = new QWidget(this);
  auto* scheduleLayout = new QVBoxLayout(schedule);
  scheduleLayout->setContentsMargins(0, 0, 0, 0);
  scheduleLayout->addWidget(table_, 1);
  auto* decimalsNote = new QLabel(text(details::kDecimalsNote), schedule);
  decimalsNote->setObjectName(QStringLiteral("decimalsNote"));
  decimalsNote->setWordWrap(true);
  scheduleLayout->addWidget(decimalsNote);

  auto* views = views_ = new QTabWidget(this);
  views->addTab(chart_, QStringLiteral("グラフ"));
  views->addTab(schedule, QStringLiteral("月別の明細"));

  copy_ = new QPushButton(QStringLiteral("コピー(&C)"), this);
  copy_->setObjectName(QStringLiteral("copy"));
  copy_->setToolTip(QStringLiteral("選んだ行を、表計算に貼り付けられる形でコピーします。"));
  save_ = new QPushButton(QStringLiteral("CSVで保存(&S)…"), this);
  save_->setObjectName(QStringLiteral("save"));
  print_ = new QPushButton(QStringLiteral("印刷(&P)…"), this);
  print_->setObjectName(QStringLiteral("print"));
  auto* close = close_ = new QPushButton(QStringLiteral("閉じる(&X)"), this);
  close->setObjectName(QStringLiteral("close"));
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  connect(copy_, &QPushButton::clicked, this, &DetailsWindow::copySelection);
  connect(save_, &QPushButton::clicked, this, &DetailsWindow::saveAs);
  connect(print_, &QPushButton::clicked, this, &DetailsWindow::print);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { copy_->setEnabled(table_->selectionModel()->hasSelection()); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_);
  buttons->addWidget(save_);
  buttons->addWidget(print_);
  buttons->addStretch();
  buttons->addWidget(close);

  // Everything but the buttons scrolls when the screen is too small for it, so the buttons stay
  // in reach on any screen.
  auto* contents = new QWidget;
  auto* upper = new QVBoxLayout(contents);
  upper->setContentsMargins(0, 0, 0, 0);
  upper->addWidget(heading_);
  upper->addWidget(inputsNote_);
  upper->addWidget(afterTax_);
  upper->addWidget(figures);
  upper->addWidget(views, 1);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("contents"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(contents);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setBackground(scroll_->viewport());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addLayout(buttons);

  showResult(std::nullopt);
}

DetailsWindow::~DetailsWindow() = default;

void DetailsWindow::showResult(const std::optional<details::ShownResult>& result,
                               const std::optional<PlanInputs>& current) {
  result_ = result;
  current_ = current;
  refresh();
}

QSize DetailsWindow::sizeWithin(const QSize& available) const {
  // The scrolled part asks for its whole size; the window itself needs only the buttons and a
  // little of it.
  const QWidget* contents = scroll_->widget();
  const QSize wanted = sizeHint() - scroll_->sizeHint() + contents->sizeHint();
  return wanted.expandedTo(minimumSizeHint()).boundedTo(available);
}

void DetailsWindow::refresh() {
  view_ = details::detailsOf(result_, afterTax_->isChecked());
  afterTax_->setVisible(view_.offersAfterTax);
  heading_->setText(text(view_.heading));
  const std::string note =
      result_ && current_ ? details::inputsNoteOf(*result_, *current_) : std::string();
  inputsNote_->setText(text(note));
  inputsNote_->setVisible(!note.empty());

  for (QLabel* label : figureLabels_) delete label;
  figureLabels_.clear();
  for (std::size_t i = 0; i < view_.figures.size(); ++i) {
    auto* caption = new QLabel(text(view_.figures[i].caption));
    auto* value = new QLabel(text(view_.figures[i].value));
    value->setObjectName(QStringLiteral("figure%1").arg(i));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A screen reader reads the figure with its caption.
    value->setAccessibleDescription(caption->text());
    caption->setBuddy(value);
    figureGrid_->addWidget(caption, static_cast<int>(i), 0);
    figureGrid_->addWidget(value, static_cast<int>(i), 1);
    figureLabels_.push_back(caption);
    figureLabels_.push_back(value);
  }

  std::vector<AccrualChart::Month> months;
  months.reserve(view_.schedule.size());
  for (const AccrualRow& row : view_.schedule) months.push_back({row.paidIn, row.interest});
  chart_->setMonths(std::move(months));
  model_->setRows(view_.rows);
  // The sizes the window asks for follow the figures at once, not only when the layout next
  // runs, so a window opened for a result is sized for it.
  figureGrid_->activate();
  scroll_->widget()->layout()->activate();
  layout()->activate();
  copy_->setEnabled(false);
  save_->setEnabled(view_.hasResult);
  print_->setEnabled(view_.hasResult);
}

QString DetailsWindow::selectedCells() const {
  // Rows in the order the table shows them, cells left to right.
  std::map<int, std::map<std::size_t, std::string>> selected;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
    const QModelIndex source = sorted_->mapToSource(index);
    const auto column = static_cast<std::size_t>(source.column());
    selected[index.row()][column] = model_->row(source.row()).plain[column];
  }
  std::vector<std::vector<std::pair<std::size_t, std::string>>> cells;
  for (auto& [row, columns] : selected) cells.emplace_back(columns.begin(), columns.end());
  return QString::fromStdString(details::copiedCells(cells));
}

bool DetailsWindow::focusNextPrevChild(bool next) {
  const std::array<QWidget*, 7> ring = {afterTax_, views_->tabBar(), table_, copy_,
                                        save_,     print_,           close_};
  const auto reachable = [](QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
  };
  const auto at = std::find(ring.begin(), ring.end(), focusWidget());
  if (at == ring.end()) return QWidget::focusNextPrevChild(next);
  const auto count = static_cast<std::ptrdiff_t>(ring.size());
  std::ptrdiff_t index = at - ring.begin();
  for (std::ptrdiff_t step = 1; step < count; ++step) {
    index = (index + (next ? 1 : count - 1)) % count;
    QWidget* widget = ring[static_cast<std::size_t>(index)];
    if (reachable(widget)) {
      widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      scroll_->ensureWidgetVisible(widget);
      return true;
    }
  }
  return true;
}

bool DetailsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    if (event->type() == QEvent::KeyPress) copySelection();
    event->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DetailsWindow::copySelection() {
  const QString cells = selectedCells();
  if (!cells.isEmpty()) QGuiApplication::clipboard()->setText(cells);
}

bool DetailsWindow::saveSchedule(const QString& path, QString* error) const {
  // QSaveFile writes beside the target and renames only once everything is written, so a file
  // that cannot be written leaves nothing half-written behind.
  QSaveFile file(path);
  const std::string csv = details::csvOf(view_.schedule);
  // The cause is the system's error number as the step that failed left it; Qt's own error
  // codes only say which step it was.
  errno = 0;
  bool saved = file.open(QIODevice::WriteOnly);
  int cause = errno;
  if (saved) {
    errno = 0;
    // Flushed before the commit: Qt 6.4's commit does not notice a write that fails while the
    // buffer is flushed on closing (a full disk, a file size limit) and keeps the cut-short file.
    saved = file.write(csv.data(), static_cast<qint64>(csv.size())) ==
                static_cast<qint64>(csv.size()) &&
            file.flush() && file.commit();
    cause = errno;
  }
  if (!saved && error) {
    *error = text(saveFailureMessage(QDir::toNativeSeparators(path).toStdString(), cause,
                                     file.errorString().toStdString()));
  }
  return saved;
}

void DetailsWindow::saveAs() {
  if (!view_.hasResult) return;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString suggested =
      QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("明細.csv"));
  const QString path = services_.chooseSaveFile(this, suggested);
  if (path.isEmpty()) return;
  QString error;
  if (!saveSchedule(path, &error)) services_.reportError(this, error);
}

void DetailsWindow::fillDocument(QTextDocument& document) const {
  document.setMetaInformation(QTextDocument::DocumentTitle, heading_->text());
  QString html =
      QStringLiteral("<h2>%1</h2><table cellpadding='2'>").arg(heading_->text().toHtmlEscaped());
  for (const details::Figure& figure : view_.figures) {
    html += QStringLiteral("<tr><td>%1</td><td align='right'>%2</td></tr>")
                .arg(QString::fromStdString(figure.caption).toHtmlEscaped(),
                     QString::fromStdString(figure.value).toHtmlEscaped());
  }
  html += QStringLiteral("</table><p><img src='tavimo:chart' width='600' height='300'></p>");
  html += QStringLiteral("<p>%1</p>").arg(text(details::kDecimalsNote).toHtmlEscaped());
  document.setHtml(html);

  // The schedule is built as a table rather than HTML: its header row repeats at the top of
  // every page, which HTML cannot ask for.
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  QTextTableFormat format;
  format.setHeaderRowCount(1);
  format.setBorder(1);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setCellSpacing(0);
  format.setCellPadding(3);
  QTextTable* table = cursor.insertTable(static_cast<int>(view_.rows.size()) + 1,
                                         static_cast<int>(details::kColumnCaptions.size()), format);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  // A cell's lines never part: a row that does not fit moves whole to the next page.
  right.setNonBreakableLines(true);
  QTextBlockFormat centred = right;
  centred.setAlignment(Qt::AlignHCenter);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (std::size_t column = 0; column < details::kColumnCaptions.size(); ++column) {
    QTextCursor cell = table->cellAt(0, static_cast<int>(column)).firstCursorPosition();
    cell.setBlockFormat(centred);
    cell.insertText(text(details::kColumnCaptions[column]), bold);
  }
  for (std::size_t row = 0; row < view_.rows.size(); ++row) {
    for (std::size_t column = 0; column < details::kColumnCaptions.size(); ++column) {
      QTextCursor cell =
          table->cellAt(static_cast<int>(row) + 1, static_cast<int>(column)).firstCursorPosition();
      cell.setBlockFormat(right);
      cell.insertText(text(view_.rows[row].shown[column]));
    }
  }
  // After the text: setting it clears the document's resources.
  document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tavimo:chart")),
                       chart_->render(QSize(600, 300), 2.0));
}

void DetailsWindow::print() {
  if (!view_.hasResult) return;
  QTextDocument document;
  fillDocument(document);
  switch (services_.print(document, this)) {
    case PrintOutcome::Printed:
    case PrintOutcome::Cancelled:
      break;
    case PrintOutcome::Failed:
      services_.reportError(this, QStringLiteral("印刷できませんでした。"));
      break;
    case PrintOutcome::Unavailable:
      services_.reportError(this, QStringLiteral("印刷の機能を読み込めませんでした。"));
      break;
  }
}

}  // namespace tavimo
