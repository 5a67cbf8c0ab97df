#include "ui/details/details_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLibrary>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "platform/print_module.h"
#include "window_fixture.h"

namespace tavimo {
namespace {

class Details : public testing::MainWindowTest {
 protected:
  QAction* menuItem() const {
    return window->menuBar()->findChild<QAction*>(QStringLiteral("Details"));
  }
  DetailsWindow* open() {
    EXPECT_TRUE(menuItem()->isEnabled());
    menuItem()->trigger();
    DetailsWindow* details = window->detailsWindow();
    EXPECT_NE(details, nullptr);
    if (details) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(details));
    }
    return details;
  }
  // The figure shown beside `caption`.
  static QLabel* figureLabel(DetailsWindow* details, const char* caption) {
    for (QLabel* label : details->findChildren<QLabel*>()) {
      if (label->text() == QString::fromUtf8(caption) && label->buddy()) {
        return qobject_cast<QLabel*>(label->buddy());
      }
    }
    return nullptr;
  }
  static QString figure(DetailsWindow* details, const char* caption) {
    QLabel* label = figureLabel(details, caption);
    return label ? label->text() : QStringLiteral("(no figure %1)").arg(QString::fromUtf8(caption));
  }
  // 30,000 a month for five years at 2.5 %: 1,914,375.
  void executeFiveYearPlan() {
    typePlan({"txtMoney", "txtYear", "txtMonth", "txtRate"}, {"30000", "5", "", "2.5"});
    click("Command1");
    ASSERT_EQ(text("siyourai_1"), QStringLiteral("1,914,375"));
  }
  void executeTarget() {
    typePlan({"txtMoney_g", "txtYear_g", "txtMonth_g", "txtRate_g"}, {"1000000", "1", "", "1"});
    click("Command7");
    ASSERT_EQ(text("genzai_1"), QStringLiteral("82,885"));
  }
  static QTableView* table(DetailsWindow* details) {
    return details->findChild<QTableView*>(QStringLiteral("schedule"));
  }
};

TEST_F(Details, TheMenuItemWaitsForTheCurrentTabsResult) {
  ASSERT_NE(menuItem(), nullptr);
  EXPECT_EQ(menuItem()->text(), QString::fromUtf8("明細"));
  EXPECT_FALSE(menuItem()->isEnabled());
  executeFiveYearPlan();
  EXPECT_TRUE(menuItem()->isEnabled());
  window->tabControl()->setCurrentIndex(1);
  EXPECT_FALSE(menuItem()->isEnabled()) << "the target tab has no result yet";
  window->tabControl()->setCurrentIndex(0);
  EXPECT_TRUE(menuItem()->isEnabled());
  click("Command2");
  EXPECT_FALSE(menuItem()->isEnabled()) << "cleared";
}

TEST_F(Details, FiguresMatchTheMainWindowAndAddUp) {
  executeFiveYearPlan();
  DetailsWindow* details = open();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(figure(details, "満期受取額 (税引前)"), text("siyourai_1") + QString::fromUtf8("円"));
  EXPECT_EQ(figure(details, "払込総額"), QString::fromUtf8("1,800,000円"));
  EXPECT_EQ(figure(details, "利息 (税引前)"), QString::fromUtf8("114,375円"));
  EXPECT_EQ(figure(details, "受取額 (税引後)"), QString::fromUtf8("1,891,141円"));
  QLabel* maturity = figureLabel(details, "満期受取額 (税引前)");
  ASSERT_NE(maturity, nullptr);
  EXPECT_EQ(maturity->accessibleDescription(), QString::fromUtf8("満期受取額 (税引前)"))
      << "a screen reader reads the figure with its caption";
  EXPECT_EQ(table(details)->model()->rowCount(), 60);
  EXPECT_FALSE(details->isModal());
  EXPECT_FALSE(details->findChild<QCheckBox*>(QStringLiteral("afterTax"))->isVisible());
}

TEST_F(Details, FollowsTheLatestResultAndStaysOneWindow) {
  executeFiveYearPlan();
  DetailsWindow* details = open();
  ASSERT_NE(details, nullptr);
  typePlan({"txtMoney", "txtYear", "txtMonth", "txtRate"}, {"10000", "", "12", "1"});
  click("Command1");
  EXPECT_EQ(figure(details, "満期受取額 (税引前)"), QString::fromUtf8("120,650円"));
  EXPECT_EQ(table(details)->model()->rowCount(), 12);

  click("Command1");  // the same plan once more; still one window
  menuItem()->trigger();
  EXPECT_EQ(window->findChildren<DetailsWindow*>().size(), 1);

  // A refused Execute changes nothing, here either.
  field("txtMonth")->clear();
  click("Command1");
  EXPECT_EQ(figure(details, "満期受取額 (税引前)"), QString::fromUtf8("120,650円"));

  QPointer<DetailsWindow> watched = details;
  window.reset();
  EXPECT_TRUE(watched.isNull()) << "closes with the main window";
}

TEST_F(Details, TheTargetTabOffersTheInstallmentThatReachesItAfterTax) {
  executeTarget();
  DetailsWindow* details = open();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(figure(details, "毎月の掛込額"), QString::fromUtf8("82,885円"));
  EXPECT_EQ(figure(details, "目標超過額"), QString::fromUtf8("8円"))
      << "1,000,008 shown, 1,000,000 wanted";
  auto* afterTax = details->findChild<QCheckBox*>(QStringLiteral("afterTax"));
  ASSERT_TRUE(afterTax->isVisible());
  afterTax->setChecked(true);
  EXPECT_EQ(figure(details, "毎月の掛込額"), QString::fromUtf8("82,976円"));
  EXPECT_EQ(figure(details, "受取額 (税引後)"), QString::fromUtf8("1,000,011円"));
  EXPECT_EQ(text("genzai_1"), QStringLiteral("82,885")) << "the main window's figure stays";
}

TEST_F(Details, CopyPutsTheSelectedMonthsOnTheClipboardForASpreadsheet) {
  executeFiveYearPlan();
  DetailsWindow* details = open();
  ASSERT_NE(details, nullptr);
  QTableView* view = table(details);
  view->selectionModel()->select(
      QItemSelection(view->model()->index(0, 0), view->model()->index(1, 3)),
      QItemSelectionModel::Select);
  QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("copy")), Qt::LeftButton);
  // Month 1: 30,000 paid, 30,000 × 1 × 2.5 %/12 = 62.5 of interest; month 2: 60,000 paid and
  // 30,000 × 3 × 2.5 %/12 = 187.5.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("1\t30000\t62.5\t30062.5\n2\t60000\t187.5\t60187.5\n"));

  view->sortByColumn(0, Qt::DescendingOrder);
  view->clearSelection();
  view->selectionModel()->select(view->model()->index(0, 3), QItemSelectionModel::Select);
  details->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(details));
  view->setFocus();
  QTest::keySequence(view, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1914375\n"))
      << "sorted by month, latest first: the last month is the plan";
}

TEST_F(Details, SaveWritesTheWholeScheduleAsCsvOrNothing) {
  executeFiveYearPlan();
  DetailsWindow* details = open();
  ASSERT_NE(details, nullptr);
  QTemporaryDir folder;
  saveTo = folder.filePath(QStringLiteral("plan.csv"));
  QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
  QFile saved(saveTo);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = saved.readAll().split('\n');
  ASSERT_EQ(lines.size(), 62) << "a header, 60 months and the end of the last line";
  EXPECT_EQ(lines[0], QString::fromUtf8("月,払込累計,利息累計,合計\r").toUtf8());
  EXPECT_EQ(lines[60], QByteArrayLiteral("60,1800000,114375,1914375\r"));
  EXPECT_TRUE(errors.empty());

  // A folder that is not there: a clear message, and no file, whole or partial.
  saveTo = folder.filePath(QStringLiteral("missing/plan.csv"));
  QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("missing"))) << errors[0].toStdString();
  EXPECT_TRUE(errors[0].contains(QString::fromUtf8("保存できませんでした")));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("plan.csv")});
}

TEST_F(Details, PrintSendsTheFiguresAndTheScheduleToThePrinter) {
  executeFiveYearPlan();
  DetailsWindow* details = open();
  ASSERT_NE(details, nullptr);
  auto* print = details->findChild<QPushButton*>(QStringLiteral("print"));
  QTest::mouseClick(print, Qt::LeftButton);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0].contains(QString::fromUtf8("1,891,141円")));
  EXPECT_TRUE(printed[0].contains(QStringLiteral("1,914,375"))) << "the last month's total";
  EXPECT_TRUE(errors.empty());

  printOutcome = PrintOutcome::Failed;
  QTest::mouseClick(print, Qt::LeftButton);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], QString::fromUtf8("印刷できませんでした。"));
}

TEST(PrintModule, IsBuiltWithItsEntryPointAndMissingOneIsReported) {
  QLibrary module(QStringLiteral(TAVIMO_TEST_PRINT_MODULE));
  EXPECT_NE(module.resolve(kPrintDocumentSymbol), nullptr) << module.errorString().toStdString();
  QTextDocument document;
  EXPECT_EQ(printModule(QStringLiteral("/nonexistent/libtavimo_print.so"))(document, nullptr),
            PrintOutcome::Unavailable);
}

}  // namespace
}  // namespace tavimo
