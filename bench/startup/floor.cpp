// The floor that Tavimo's start-up is measured against: the least a Qt Widgets window showing
// the same Japanese texts must do. The same captions, tab captions, buttons and menu item in the
// same face and sizes, asked for by the name of the face installed here; a tab widget, four line
// edits and a result label on each tab; a menu bar. Nothing else: no icon, no colours, no
// translation, no sound.
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

QFont face(double points) {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPointSizeF(points);
  return font;
}

QWidget* page(const char* amount, const char* result) {
  auto* widget = new QWidget;
  auto* grid = new QGridLayout(widget);
  const auto caption = [&](const char* text, int row, int column) {
    auto* label = new QLabel(utf8(text));
    grid->addWidget(label, row, column);
  };
  const auto field = [&](int row) {
    auto* edit = new QLineEdit;
    edit->setFont(face(14.25));
    grid->addWidget(edit, row, 1);
  };
  caption(amount, 0, 0);
  field(0);
  caption("円", 0, 2);
  caption("期間", 1, 0);
  field(1);
  caption("年", 1, 2);
  field(2);
  caption("月", 2, 2);
  caption("年利率", 3, 0);
  field(3);
  caption("％", 3, 2);
  caption(result, 4, 0);
  auto* shown = new QLabel;
  shown->setFont(face(14.25));
  grid->addWidget(shown, 4, 1);
  caption("円", 4, 2);
  int row = 1;
  for (const char* text : {"終了", "消去", "実行"}) {
    grid->addWidget(new QPushButton(utf8(text)), row++, 3);
  }
  return widget;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setFont(face(12));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tavimo floor"));
  window.menuBar()->addAction(utf8("バージョン情報"));
  auto* tabs = new QTabWidget;
  tabs->addTab(page("掛込額", "契約額"), utf8("定額式"));
  tabs->addTab(page("契約額", "掛込額"), utf8("目標式"));
  window.setCentralWidget(tabs);
  window.show();
  return QApplication::exec();
}
