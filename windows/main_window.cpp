/*
 * Builds the program's main window from static layout tables: a fixed-size window with one menu
 * action and a two-page tab control, each page holding nested coloured panels, captions, four
 * numeric fields, a result label and three buttons placed in twips. buildTab turns one TabLayout's
 * rows into widgets in table order and returns them by name. build() then picks the fields, result
 * label and buttons out of that map into tab_ and focusOrder_, and wires each page's buttons to
 * execute, clear and quit. execute checks a page's four texts and writes either the maturity
 * amount or the required installment into its result label, beeping on bad input.
 * focusNextPrevChild makes Tab walk the fields of both pages as one ring, switching pages on the
 * way.
 */
#include "windows/main_window.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "display/digit_pattern.h"
#include "tavimo/build_info.h"
#include "windows/fonts.h"
#include "windows/pictures.h"
#include "windows/twips.h"
#include "windows/widgets.h"

namespace tavimo {
namespace {

constexpr QRgb kGrey = qRgb(192, 192, 192);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kOlive = qRgb(128, 128, 0);
constexpr QRgb kSalmon = qRgb(255, 128, 128);
constexpr QRgb kLightBlue = qRgb(128, 128, 255);
constexpr QRgb kLightYellow = qRgb(255, 255, 192);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Point sizes passed to uiFont: captions and buttons use the smaller size, input fields and result
// labels the larger.
constexpr double kCaptionPoints = 12.0;
constexpr double kFieldPoints = 14.25;
// Every result, from either page, is formatted with this one pattern by formatDigitPattern.
constexpr std::string_view kResultPattern = "###,###,###,###,###";

// The top-left of this rectangle is the window's designed screen position given to placeOnScreen,
// and its size becomes the client widget's fixed size.
constexpr Twips kClientArea{3960, 3615, 7920, 4575};
constexpr Twips kTabControl{0, 0, 7920, 4590};
// Height of the tab strip, converted to pixels and handed to TabControl in build().
constexpr int kTabStripTwips = 295;

enum class Kind {
  ShadowLine,     // drawn over the tab strip, in the system's button-shadow colour
  HighlightLine,  // the same in the 3-D highlight colour
  FlatPanel,
  SunkenPanel,
  Caption,
  Field,
  Result,
  Button,
  Outline,
};

// Where a control sits in its parent. Controls placed directly in a tab's inner panel are
// measured in that panel's own units, which the tab converts to twips.
enum class Units { Twips, InnerPanel };

// One control in a tab's table. buildTab creates rows in order, so a row's parent must appear
// earlier in the same table.
struct Row {
  Kind kind;
  const char* name;
  const char* parent;  // nullptr: the tab page
  Twips place;
  Units units = Units::Twips;
  // 0 means no colour of its own; buttons keep the palette's button colour when it is 0. qRgb
  // always sets an opaque alpha, so even kBlack is 0xFF000000 and never equals 0.
  QRgb back = 0;
  QRgb fore = kBlack;
  const char* text = nullptr;  // a result label's: the caption beside it, for screen readers
  const char* toolTip = nullptr;
};

// Describes one tab page. fields, result, execute, clear and quit name rows of `rows`, and build()
// looks each up in buildTab's map with at(), so a name without a matching row throws.
struct TabLayout {
  const char* caption;
  PlanKind kind;
  // Scale factors handed to toPixels only for rows measured in Units::InnerPanel; other rows use
  // 1.0.
  double innerScaleX, innerScaleY;
  std::vector<Row> rows;
  std::array<const char*, 4> fields;  // amount, years, months, rate
  const char* result;
  const char* execute;
  const char* clear;
  const char* quit;
};

constexpr const char* kExecuteTip = "計算を実行します。";
constexpr const char* kClearTip = "データを全て消去します。";
constexpr const char* kQuitTip = "プログラムを終了します。";

// clang-format off
const TabLayout kFixedInstallmentTab{
    "定額式",
    PlanKind::FixedInstallment,
    0.989276111,
    1.0,
    {
        {Kind::ShadowLine, "Line1", nullptr, {0, 0, 11235, 15}},
        {Kind::HighlightLine, "Line2", nullptr, {0, 15, 11235, 15}},
        {Kind::SunkenPanel, "Picture11", nullptr, {120, 390, 7695, 4095}, Units::Twips, kNavy},
        {Kind::FlatPanel, "Picture4", "Picture11", {120, 120, 5535, 3795}, Units::Twips, kOlive},
        {Kind::FlatPanel, "Picture9", "Picture4", {120, 120, 5295, 615}, Units::InnerPanel, kSalmon},
        {Kind::Caption, "Label14", "Picture9", {360, 240, 735, 255}, Units::Twips, kSalmon, kBlack, "掛込額"},
        {Kind::Field, "txtMoney", "Picture9", {1560, 120, 2295, 345}},
        {Kind::Caption, "Label11", "Picture9", {3960, 240, 255, 255}, Units::Twips, kSalmon, kBlack, "円"},
        {Kind::Caption, "Label2", "Picture4", {480, 1200, 615, 255}, Units::InnerPanel, kOlive, kRed, "期間"},
        {Kind::SunkenPanel, "Picture2", "Picture4", {1680, 960, 3375, 1215}, Units::InnerPanel, kOlive},
        {Kind::Field, "txtYear", "Picture2", {360, 120, 2295, 345}},
        {Kind::Caption, "Label7(0)", "Picture2", {2760, 240, 375, 255}, Units::Twips, kOlive, kRed, "年"},
        {Kind::Field, "txtMonth", "Picture2", {360, 600, 2295, 345}},
        {Kind::Caption, "Label7(1)", "Picture2", {2760, 720, 375, 255}, Units::Twips, kOlive, kRed, "月"},
        {Kind::Caption, "Label3", "Picture4", {480, 2520, 735, 255}, Units::InnerPanel, kOlive, kRed, "年利率"},
        {Kind::Field, "txtRate", "Picture4", {1680, 2400, 2295, 345}, Units::InnerPanel},
        {Kind::Caption, "Label6", "Picture4", {4080, 2520, 255, 255}, Units::InnerPanel, kOlive, kRed, "％"},
        {Kind::FlatPanel, "Picture5", "Picture4", {120, 3000, 5295, 615}, Units::InnerPanel, kLightBlue},
        {Kind::Caption, "Label8", "Picture5", {360, 240, 735, 255}, Units::Twips, kLightBlue, kRed, "契約額"},
        {Kind::Result, "siyourai_1", "Picture5", {1560, 120, 2295, 345}, Units::Twips, kLightYellow, kBlack, "契約額", "満期I時に受取れる契約額を表示します。"},
        {Kind::Caption, "Label12", "Picture5", {3960, 240, 255, 255}, Units::Twips, kLightBlue, kRed, "円"},
        {Kind::Outline, "Shape1", "Picture11", {5880, 1920, 1515, 1980}, Units::Twips, 0, kRed},
        {Kind::Button, "Command3", "Picture11", {6120, 2160, 1095, 375}, Units::Twips, 0, kBlack, "終了", kQuitTip},
        {Kind::Button, "Command2", "Picture11", {6120, 2760, 1095, 375}, Units::Twips, 0, kBlack, "消去", kClearTip},
        {Kind::Button, "Command1", "Picture11", {6120, 3360, 1095, 375}, Units::Twips, kLightYellow, kBlack, "実行", kExecuteTip},
    },
    {"txtMoney", "txtYear", "txtMonth", "txtRate"},
    "siyourai_1",
    "Command1",
    "Command2",
    "Command3",
};

const TabLayout kTargetTab{
    "目標式",
    PlanKind::Target,
    0.956236362,
    1.00253153,
    {
        {Kind::ShadowLine, "Line3", nullptr, {0, 0, 11235, 15}},
        {Kind::HighlightLine, "Line4", nullptr, {0, 15, 11235, 15}},
        {Kind::SunkenPanel, "Picture1", nullptr, {120, 390, 7695, 4095}, Units::Twips, kNavy},
        {Kind::FlatPanel, "Picture3", "Picture1", {120, 120, 5535, 3795}, Units::Twips, kOlive, kBlack, nullptr, "契約額→掛込額を求めることが出来ます。"},
        {Kind::FlatPanel, "Picture10", "Picture3", {120, 120, 5295, 615}, Units::InnerPanel, kLightBlue},
        {Kind::Caption, "Label15", "Picture10", {360, 240, 975, 255}, Units::Twips, kLightBlue, kRed, "契約額"},
        {Kind::Field, "txtMoney_g", "Picture10", {1560, 120, 2295, 345}},
        {Kind::Caption, "Label13", "Picture10", {3960, 240, 375, 255}, Units::Twips, kLightBlue, kRed, "円"},
        {Kind::Caption, "Label42", "Picture3", {480, 1200, 495, 255}, Units::InnerPanel, kOlive, kRed, "期間"},
        {Kind::SunkenPanel, "Picture8", "Picture3", {1680, 960, 3375, 1215}, Units::InnerPanel, kOlive},
        {Kind::Field, "txtYear_g", "Picture8", {360, 120, 2295, 345}},
        {Kind::Caption, "Label38", "Picture8", {2760, 240, 375, 255}, Units::Twips, kOlive, kRed, "年"},
        {Kind::Field, "txtMonth_g", "Picture8", {360, 600, 2295, 345}},
        {Kind::Caption, "Label4", "Picture8", {2760, 720, 375, 255}, Units::Twips, kOlive, kRed, "月"},
        {Kind::Caption, "Label43", "Picture3", {480, 2520, 855, 255}, Units::InnerPanel, kOlive, kRed, "年利率"},
        {Kind::Field, "txtRate_g", "Picture3", {1680, 2400, 2295, 345}, Units::InnerPanel},
        {Kind::Caption, "Label39", "Picture3", {4080, 2520, 375, 255}, Units::InnerPanel, kOlive, kRed, "％"},
        {Kind::FlatPanel, "Picture7", "Picture3", {120, 3000, 5295, 615}, Units::InnerPanel, kSalmon},
        {Kind::Caption, "Label17", "Picture7", {360, 240, 735, 255}, Units::Twips, kSalmon, kBlack, "掛込額"},
        {Kind::Result, "genzai_1", "Picture7", {1560, 120, 2295, 345}, Units::Twips, kLightYellow, kBlack, "掛込額", "毎月の必要な掛込額を表示します。"},
        {Kind::Caption, "Label25", "Picture7", {3960, 240, 375, 255}, Units::Twips, kSalmon, kBlack, "円"},
        {Kind::Outline, "Shape2", "Picture1", {5880, 1920, 1515, 1980}, Units::Twips, 0, kRed},
        {Kind::Button, "Command9", "Picture1", {6120, 2160, 1095, 375}, Units::Twips, 0, kBlack, "終了", kQuitTip},
        {Kind::Button, "Command8", "Picture1", {6120, 2760, 1095, 375}, Units::Twips, 0, kBlack, "消去", kClearTip},
        {Kind::Button, "Command7", "Picture1", {6120, 3360, 1095, 375}, Units::Twips, kLightYellow, kBlack, "実行", kExecuteTip},
    },
    {"txtMoney_g", "txtYear_g", "txtMonth_g", "txtRate_g"},
    "genzai_1",
    "Command7",
    "Command8",
    "Command9",
};

// clang-format on

struct FieldRow {
  // Settings for one input field, looked up by the field row's name when buildTab creates a
  // NumericLineEdit; spec goes unchanged to the widget.
  const char* name;
  NumericFieldSpec spec;
  const char* toolTip;
  const char* accessibleName;  // the caption a screen reader announces
};

constexpr const char* kPeriodTip =
    "1年又は、12ヶ月以上、最長は、7年または、84ｹ月まで入力出来ます。";

// Keyed by the same names used in the tab tables; each Kind::Field row needs an entry here,
// because buildTab reads it with at(), which throws when the key is absent.
const std::map<std::string, FieldRow> kFields{
    {"txtMoney",
     {"txtMoney",
      {"#,###,###,###", false, 7},
      "毎月の掛込額、最高100,000円まで入力できます。",
      "掛込額"}},
    {"txtYear", {"txtYear", {"#", false, 2}, kPeriodTip, "期間 年"}},
    {"txtMonth", {"txtMonth", {"##", false, 2}, kPeriodTip, "期間 月"}},
    {"txtRate", {"txtRate", {"", true, 6}, "最高50％まで入力できます。。", "年利率 ％"}},
    {"txtMoney_g",
     {"txtMoney_g",
      {"###,###,###,###,###", false, 10},
      "最高23,275,000円まで入力できます。",
      "契約額"}},
    {"txtYear_g", {"txtYear_g", {"##", false, 2}, kPeriodTip, "期間 年"}},
    {"txtMonth_g", {"txtMonth_g", {"##", false, 2}, kPeriodTip, "期間 月"}},
    {"txtRate_g", {"txtRate_g", {"", true, 6}, "最高50％まで入力できます。", "年利率 ％"}},
};

// The tables hold their texts as UTF-8 byte strings, so every conversion to QString goes through
// here.
QString utf8(const char* text) { return QString::fromUtf8(text); }

// Builds one tab's controls on `page` (and its lines over the tab strip); returns them by name.
std::map<std::string, QWidget*> buildTab(const TabLayout& layout, int index, TabControl* tabs,
                                         QWidget* page) {
  // Filled as rows are built, so later rows can find their parents and build() can find the fields
  // and buttons.
  std::map<std::string, QWidget*> made;
  for (const Row& row : layout.rows) {
    // at() throws std::out_of_range when the parent has not been built yet, which is why each
    // table lists a parent before its children.
    QWidget* parent = row.parent ? made.at(row.parent) : page;
    QWidget* widget = nullptr;
    switch (row.kind) {
      // Both line kinds are parented to the tab control rather than to the page so they can be
      // drawn over the tab strip; addOverlay later ties their visibility to this tab.
      case Kind::ShadowLine:
        widget = new LineWidget(QPalette::Dark, tabs);
        break;
      case Kind::HighlightLine:
        widget = new LineWidget(QPalette::Light, tabs);
        break;
      case Kind::FlatPanel:
        widget = new Panel(QColor(row.back), Border::None, parent);
        break;
      case Kind::SunkenPanel:
        widget = new Panel(QColor(row.back), Border::Sunken, parent);
        break;
      case Kind::Caption: {
        auto* caption = new Caption(utf8(row.text), QColor(row.back), QColor(row.fore), parent);
        caption->setFont(uiFont(kCaptionPoints));
        widget = caption;
        break;
      }
      case Kind::Field: {
        // Looked up by the row's own name, so a field's tooltip and accessible name come from
        // kFields rather than from the row.
        const FieldRow& field = kFields.at(row.name);
        auto* edit = new NumericLineEdit(field.spec, parent);
        edit->setFont(uiFont(kFieldPoints));
        edit->setToolTip(utf8(field.toolTip));
        edit->setAccessibleName(utf8(field.accessibleName));
        widget = edit;
        break;
      }
      case Kind::Result: {
        // A screen reader reads the figure as the label's name and the caption beside it as
        // its description: a name set on a QLabel would hide the figure.
        auto* result = new Caption(QString(), QColor(row.back), QColor(row.fore), parent);
        result->setAccessibleDescription(utf8(row.text));
        result->setFont(uiFont(kFieldPoints));
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        result->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        result->setTextInteractionFlags(Qt::TextSelectableByMouse);
        widget = result;
        break;
      }
      case Kind::Button: {
        auto* button = new QPushButton(utf8(row.text), parent);
        button->setFont(uiFont(kCaptionPoints));
        // With no focus, clicking a button leaves the focus in the field being edited, and the Tab
        // ring never stops on a button.
        button->setFocusPolicy(Qt::NoFocus);
        // Only the execute buttons carry a colour; the others keep the style's button face.
        if (row.back != 0) {
          setColour(button, QPalette::Button, QColor(row.back));
        }
        widget = button;
        break;
      }
      case Kind::Outline:
        widget = new RectangleOutline(QColor(row.fore), parent);
        // Lowered below its siblings so the buttons created after it, inside its rectangle, are
        // painted on top of the outline.
        widget->lower();
        break;
    }
    widget->setObjectName(QString::fromUtf8(row.name));
    if (row.toolTip) widget->setToolTip(utf8(row.toolTip));
    // Inner-panel rows get the tab's scale factors; every other row is converted at 1.0. The
    // geometry is relative to the widget's parent, so nested rows are placed from their panel's
    // corner.
    const bool inner = row.units == Units::InnerPanel;
    widget->setGeometry(
        toPixels(row.place, inner ? layout.innerScaleX : 1.0, inner ? layout.innerScaleY : 1.0));
    // Registered only after setGeometry, so the overlay's place is already set when the tab
    // control takes it over.
    if (row.kind == Kind::ShadowLine || row.kind == Kind::HighlightLine) {
      tabs->addOverlay(index, widget);
    }
    // A repeated name would replace the earlier entry, so later lookups would find the last widget
    // built under that name.
    made[row.name] = widget;
  }
  return made;
}

}  // namespace

// Everything is built in the constructor, so the window is complete, focused and placed before it
// is first shown.
MainWindow::MainWindow(Beeper& beeper, UrlOpener openUrl, QWidget* parent)
    : QMainWindow(parent), beeper_(beeper), openUrl_(std::move(openUrl)) {
  build();
}

void MainWindow::build() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(build::kDisplayName));
  setWindowIcon(programIcon());
  // The flags list no maximize button, so the user has no maximize control to enlarge the
  // fixed-size window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setBackground(this, QColor(kGrey));

  QAction* info = menuBar()->addAction(utf8("バージョン情報"));
  info->setObjectName(QStringLiteral("Info"));
  connect(info, &QAction::triggered, this, &MainWindow::openAbout);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setBackground(client, QColor(kGrey));
  client->setFixedSize(toPixels(kClientArea).size());
  setCentralWidget(client);
  // Makes the main window's own layout hold the window at its size hint, so together with the
  // client's fixed size the window cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  tabs_ = new TabControl(twipsToPixels(kTabStripTwips), client);
  tabs_->setObjectName(QStringLiteral("SSTab1"));
  tabs_->setGeometry(toPixels(kTabControl));
  tabs_->tabBar()->setFont(uiFont(kCaptionPoints));

  // The order here fixes the page order, tab_ indices and the focus ring: page 0 is the
  // fixed-installment tab, page 1 the target tab.
  const std::array<const TabLayout*, 2> layouts{&kFixedInstallmentTab, &kTargetTab};
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const TabLayout& layout = *layouts[i];
    QWidget* page = tabs_->addTab(utf8(layout.caption));
    page->setObjectName(QStringLiteral("SSTab1_page%1").arg(i));
    const auto made = buildTab(layout, static_cast<int>(i), tabs_, page);
    // Casts are unchecked: the names in layout.fields must name Kind::Field rows, which are the
    // only rows built as NumericLineEdit.
    const auto field = [&](int n) {
      return static_cast<NumericLineEdit*>(made.at(layout.fields[n]));
    };
    auto* result = static_cast<QLabel*>(made.at(layout.result));
    // tab_[i] keeps the page's plan kind with its four fields and result label, which is all
    // execute and clear need.
    tab_[i] = Tab{layout.kind, field(0), field(1), field(2), field(3), result};
    // Page i's fields take ring slots 4i to 4i+3 in amount, years, months, rate order;
    // focusNextPrevChild relies on this to find a field's page as slot / 4.
    for (int n = 0; n < 4; ++n) focusOrder_[i * 4 + static_cast<std::size_t>(n)] = field(n);

    const Tab& tab = tab_[i];
    // The lambdas capture a reference into tab_, a member that lives as long as the window, and
    // `this` as context ends the connections when the window is destroyed.
    connect(static_cast<QPushButton*>(made.at(layout.execute)), &QPushButton::clicked, this,
            [this, &tab] { execute(tab); });
    connect(static_cast<QPushButton*>(made.at(layout.clear)), &QPushButton::clicked, this,
            [this, &tab] { clear(tab); });
    // Quit ends the application's event loop directly, without closing the window first.
    connect(static_cast<QPushButton*>(made.at(layout.quit)), &QPushButton::clicked, this,
            [] { QCoreApplication::quit(); });
  }

  for (std::size_t i = 0; i < focusOrder_.size(); ++i) {
    // The modulo links the last field back to the first, so Qt's own tab order also forms a closed
    // ring across both pages.
    setTabOrder(focusOrder_[i], focusOrder_[(i + 1) % focusOrder_.size()]);
  }
  // A tab brought to the front by its caption takes the focus into its first field.
  connect(tabs_, &TabControl::currentChanged, this, [this](int index) {
    QWidget* focused = focusWidget();
    // A focus already on a visible widget is left alone; only a missing focus, or one left on the
    // hidden page, is moved to the new page's amount field.
    if (!focused || !focused->isVisible()) tab_[static_cast<std::size_t>(index)].amount->setFocus();
  });
  tabs_->setCurrentIndex(0);
  // The first addTab already made page 0 current, so the setCurrentIndex(0) above may emit no
  // signal; the first field is focused explicitly for that reason.
  tab_[0].amount->setFocus();
  placeOnScreen(this, toPixels(kClientArea).topLeft());
}

void MainWindow::openAbout() {
  // Each call creates another about window; its parent is this window, so Qt deletes it with the
  // main window at the latest.
  auto* about = new AboutWindow(beeper_, openUrl_, this);
  about->show();
}

bool MainWindow::focusNextPrevChild(bool next) {
  // The Tab key walks the eight fields of both tabs in one ring, bringing each field's tab to
  // the front on the way.
  const auto at = std::find(focusOrder_.begin(), focusOrder_.end(), focusWidget());
  // Focus outside the eight fields falls back to Qt's normal handling.
  if (at == focusOrder_.end()) return QMainWindow::focusNextPrevChild(next);
  const auto count = static_cast<std::ptrdiff_t>(focusOrder_.size());
  // Adding count - 1 instead of subtracting 1 keeps the value non-negative before the modulo. With
  // eight slots, Shift+Tab from slot 0 gives (0 + 7) % 8 = 7, the target tab's rate; Tab from slot
  // 3 gives 4, the target tab's amount.
  const std::ptrdiff_t index = ((at - focusOrder_.begin()) + (next ? 1 : count - 1)) % count;
  // The page is switched before the focus is set, so the field being focused is already visible.
  tabs_->setCurrentIndex(static_cast<int>(index / 4));
  focusOrder_[static_cast<std::size_t>(index)]->setFocus(next ? Qt::TabFocusReason
                                                              : Qt::BacktabFocusReason);
  return true;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The fixed-installment tab's separator reaches across the client area whenever the window
  // is shown or restored.
  for (const char* name : {"Line1", "Line2"}) {
    // findChild searches recursively; the lines live under the tab control because addOverlay
    // reparented them there. Line3 and Line4 are not widened here.
    if (auto* line = tabs_->findChild<LineWidget*>(QString::fromUtf8(name))) {
      // Width runs from the line's left edge to the window's new width, so the line always reaches
      // the right-hand side.
      line->resize(event->size().width() - line->x(), line->height());
    }
  }
}

void MainWindow::execute(const Tab& tab) {
  const PlanInputs inputs{tab.amount->text().toStdString(), tab.years->text().toStdString(),
                          tab.months->text().toStdString(), tab.rate->text().toStdString()};
  // A false result means at least one text was rejected; the result label then keeps whatever it
  // showed before.
  const PlanCheckResult terms = checkPlanInputs(inputs, tab.kind);
  if (!terms) {
    beeper_.beep();
    return;
  }
  // The page's plan kind picks the computation: the fixed-installment page yields the amount at
  // maturity, the target page the installment needed to reach the entered amount.
  const Money result = tab.kind == PlanKind::FixedInstallment ? computeMaturityAmount(*terms)
                                                              : findRequiredInstallment(*terms);
  tab.result->setText(QString::fromStdString(formatDigitPattern(result, kResultPattern)));
}

void MainWindow::clear(const Tab& tab) {
  // The result label counts as well, so a page with only a result still showing is not treated as
  // empty.
  const bool empty = tab.amount->text().isEmpty() && tab.years->text().isEmpty() &&
                     tab.months->text().isEmpty() && tab.rate->text().isEmpty() &&
                     tab.result->text().isEmpty();
  // The beep only signals that nothing was left to clear; the clearing below runs in every case.
  if (empty) beeper_.beep();
  tab.amount->clear();
  tab.years->clear();
  tab.months->clear();
  tab.rate->clear();
  tab.result->clear();
}

}  // namespace tavimo
