#include "ui/about/about_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "platform/beeper.h"
#include "platform/fonts.h"
#include "tavimo/build_info.h"
#include "ui/widgets/classic_widgets.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/twips.h"

namespace tavimo {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kLinkBlue(0, 0, 255);
const QColor kLinkRed(255, 0, 0);

constexpr Twips kClientArea{4875, 3765, 6015, 1800};

// The home-page link: red as soon as the pointer moves over it. It turns blue again only when
// the pointer next moves over the frame around it; there is no leave event and no timer, so
// leaving fast enough to skip the frame leaves it red.
class LinkLabel : public QLabel {
 public:
  LinkLabel(Beeper& beeper, UrlOpener openUrl, QWidget* parent)
      : QLabel(QString::fromUtf8(build::kHomePage), parent),
        beeper_(beeper),
        openUrl_(std::move(openUrl)) {
    setMouseTracking(true);
    setCursor(handCursor());
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    setColour(this, QPalette::WindowText, kLinkRed);
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
      return;
    }
    // With no browser to start, the one failure signal the program has.
    if (!openUrl_(QUrl(QString::fromUtf8(build::kHomePage)))) beeper_.beep();
  }

 private:
  Beeper& beeper_;
  UrlOpener openUrl_;
};

class LinkFrame : public QFrame {
 public:
  explicit LinkFrame(QWidget* parent) : QFrame(parent) { setMouseTracking(true); }
  void setLink(QLabel* link) { link_ = link; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    if (link_) setColour(link_, QPalette::WindowText, kLinkBlue);
    event->accept();
  }

 private:
  QLabel* link_ = nullptr;
};

QLabel* pictureLabel(const QImage& image, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(QPixmap::fromImage(image));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // shows the top-left part, unscaled
  return label;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  setColour(label, QPalette::WindowText, label->palette().color(QPalette::ButtonText));
  return label;
}

}  // namespace

AboutWindow::AboutWindow(Beeper& beeper, UrlOpener openUrl, QWidget* mainWindow)
    : QDialog(mainWindow) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QString::fromUtf8("バージョン情報"));
  // A dialog of the main window stays out of the taskbar; window modality blocks the main
  // window's mouse and keyboard input (its close box too) without greying its controls, and
  // lifts the block whichever way this window closes.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setWindowModality(Qt::WindowModal);
  // No icon in the title bar: a window inherits its parent's icon unless it has one of its own,
  // and a fully transparent one shows nothing.
  QPixmap noIcon(16, 16);
  noIcon.fill(Qt::transparent);
  setWindowIcon(QIcon(noIcon));
  setAttribute(Qt::WA_DeleteOnClose);
  setBackground(this, kWhite);
  const QRect client = toPixels(kClientArea);
  setFixedSize(client.size());

  auto* panel = new Panel(kWhite, Border::Sunken, this);
  panel_ = panel;
  panel->setObjectName(QStringLiteral("Picture1"));
  panel->setGeometry(toPixels({0, 0, 6015, 1815}));
  panel->setFocusPolicy(Qt::StrongFocus);

  const auto place = [](QWidget* widget, const char* name, Twips twips) {
    widget->setObjectName(QString::fromLatin1(name));
    placeInParent(widget, toPixels(twips));
  };
  place(pictureLabel(programIconImage(32), panel), "Picture3", {240, 120, 495, 495});
  place(pictureLabel(titlePictureImage(), panel), "Picture2", {1080, 200, 3255, 375});
  place(plainLabel(QStringLiteral("Ver ") + QString::fromUtf8(build::kVersion), panel), "Label3",
        {4560, 360, 735, 255});
  place(plainLabel(QString::fromUtf8(build::kCopyright), panel), "Label2", {1200, 720, 3855, 255});
  place(new LineWidget(QPalette::Dark, panel), "Line1", {120, 1080, 5760, 15});
  place(new LineWidget(QPalette::Light, panel), "Line2", {120, 1095, 5760, 15});

  auto* frame = new LinkFrame(panel);
  setBackground(frame, kWhite);
  frame->setFrameStyle(QFrame::NoFrame);
  place(frame, "Frame1", {840, 1200, 3615, 495});
  auto* link = new LinkLabel(beeper, std::move(openUrl), frame);
  QFont linkFont = uiFont(9.75);
  linkFont.setUnderline(true);
  link->setFont(linkFont);
  setBackground(link, kWhite);
  setColour(link, QPalette::WindowText, kLinkBlue);
  frame->setLink(link);
  place(link, "Label1", {480, 120, 2895, 255});

  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  place(ok, "Command1", {4680, 1280, 1095, 375});
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  setTabOrder(panel, ok);
  setTabOrder(ok, panel);

  placeOnScreen(this, this, client.topLeft());
}

void AboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  panel_->setFocus(Qt::OtherFocusReason);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  // There is no cancel button: Esc does nothing. Enter still presses OK.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tavimo
