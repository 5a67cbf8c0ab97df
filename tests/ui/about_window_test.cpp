#include "ui/about/about_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/table_name.h"
#include "tavimo/build_info.h"
#include "ui/widgets/pictures.h"
#include "window_fixture.h"

namespace tavimo {
namespace {

class AboutWindowBehaviour : public testing::MainWindowTest {
 protected:
  void TearDown() override {
    for (auto* about : window->findChildren<AboutWindow*>()) delete about;
  }

  AboutWindow* openAbout() {
    window->menuBar()->findChild<QAction*>(QStringLiteral("Info"))->trigger();
    auto abouts = window->findChildren<AboutWindow*>();
    EXPECT_EQ(abouts.size(), 1);
    if (abouts.size() != 1) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(abouts.front()));
    return abouts.front();
  }
  template <typename T = QWidget>
  static T* part(AboutWindow* about, const char* name) {
    T* found = about->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QColor linkColour(AboutWindow* about) {
    return part<QLabel>(about, "Label1")->palette().color(QPalette::WindowText);
  }
  static void moveOver(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  bool mainWindowBlocked() const { return QApplication::activeModalWidget() != nullptr; }
  static bool gone(QPointer<AboutWindow>& about) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return about.isNull();
  }
};

TEST_F(AboutWindowBehaviour, InfoOpensAnAlwaysOnTopWindowThatBlocksTheMainWindow) {
  AboutWindow* about = openAbout();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QString::fromUtf8("バージョン情報"));
  EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(about->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(about->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(about->size(), QSize(401, 120));
  EXPECT_EQ(about->minimumSize(), about->maximumSize());
  EXPECT_TRUE(mainWindowBlocked());
  EXPECT_TRUE(window->isEnabled()) << "blocked, not greyed";
  EXPECT_EQ(QApplication::focusWidget(), part(about, "Picture1"));
  EXPECT_TRUE(part<QPushButton>(about, "Command1")->isDefault());
}

struct PlaceRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const PlaceRow& row) { return os << row.name; }
  QRect rect;
};

class AboutPlacement : public AboutWindowBehaviour,
                       public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(AboutPlacement, MatchesTheTwipsTable) {
  AboutWindow* about = openAbout();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(part(about, GetParam().name.c_str())->geometry(), GetParam().rect);
}

INSTANTIATE_TEST_SUITE_P(Table, AboutPlacement,
                         ::testing::Values(PlaceRow{"Picture1", QRect(0, 0, 401, 121)},
                                           PlaceRow{"Picture3", QRect(18, 10, 33, 33)},
                                           PlaceRow{"Picture2", QRect(74, 15, 217, 25)},
                                           PlaceRow{"Label3", QRect(306, 26, 49, 17)},
                                           PlaceRow{"Label2", QRect(82, 50, 257, 17)},
                                           PlaceRow{"Line1", QRect(10, 74, 384, 1)},
                                           PlaceRow{"Line2", QRect(10, 75, 384, 1)},
                                           PlaceRow{"Frame1", QRect(58, 82, 241, 33)},
                                           PlaceRow{"Label1", QRect(32, 8, 193, 17)},
                                           PlaceRow{"Command1", QRect(314, 87, 73, 25)}),
                         testing::RowName());

struct CloseRow {
  std::string name;
  friend std::ostream& operator<<(std::ostream& os, const CloseRow& row) { return os << row.name; }
  std::function<void(AboutWindow*)> close;
};

class ClosingTheAboutWindow : public AboutWindowBehaviour,
                              public ::testing::WithParamInterface<CloseRow> {};

TEST_P(ClosingTheAboutWindow, GivesTheMainWindowBack) {
  QPointer<AboutWindow> about = openAbout();
  ASSERT_FALSE(about.isNull());
  GetParam().close(about);
  EXPECT_TRUE(gone(about));
  EXPECT_FALSE(mainWindowBlocked());
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, ClosingTheAboutWindow,
    ::testing::Values(CloseRow{"OkButton",
                               [](AboutWindow* about) {
                                 QTest::mouseClick(
                                     about->findChild<QPushButton*>(QStringLiteral("Command1")),
                                     Qt::LeftButton);
                               }},
                      CloseRow{"EnterOnThePanel",
                               [](AboutWindow* about) {
                                 QTest::keyClick(
                                     about->findChild<QWidget*>(QStringLiteral("Picture1")),
                                     Qt::Key_Return);
                               }},
                      CloseRow{"CloseBox", [](AboutWindow* about) { about->close(); }}),
    testing::RowName());

TEST_F(AboutWindowBehaviour, EscDoesNothing) {
  QPointer<AboutWindow> about = openAbout();
  ASSERT_FALSE(about.isNull());
  QTest::keyClick(part(about, "Picture1"), Qt::Key_Escape);
  EXPECT_FALSE(gone(about));
  EXPECT_TRUE(about->isVisible());
}

TEST_F(AboutWindowBehaviour, LinkTurnsRedOverItselfAndBlueOnlyOverTheFrame) {
  AboutWindow* about = openAbout();
  ASSERT_NE(about, nullptr);
  const QColor blue(0, 0, 255), red(255, 0, 0);
  EXPECT_EQ(linkColour(about), blue);
  moveOver(part(about, "Label1"), QPoint(5, 5));
  EXPECT_EQ(linkColour(about), red);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(part(about, "Label1"), &leave);
  moveOver(part(about, "Picture1"), QPoint(350, 110));
  EXPECT_EQ(linkColour(about), red) << "leaving past the frame keeps it red";
  moveOver(part(about, "Frame1"), QPoint(2, 2));
  EXPECT_EQ(linkColour(about), blue);
  EXPECT_TRUE(part<QLabel>(about, "Label1")->font().underline());
  EXPECT_EQ(part<QLabel>(about, "Label1")->cursor().hotSpot(), QPoint(13, 9));
}

TEST_F(AboutWindowBehaviour, EachOpeningIsAFreshWindowWithABlueLink) {
  QPointer<AboutWindow> first = openAbout();
  ASSERT_FALSE(first.isNull());
  moveOver(part(first, "Label1"), QPoint(5, 5));
  first->close();
  ASSERT_TRUE(gone(first));
  AboutWindow* second = openAbout();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(linkColour(second), QColor(0, 0, 255));
}

TEST_F(AboutWindowBehaviour, LinkOpensTheHomePageOrBeepsWithoutABrowser) {
  AboutWindow* about = openAbout();
  ASSERT_NE(about, nullptr);
  QTest::mouseClick(part(about, "Label1"), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QString::fromUtf8(build::kHomePage)));
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
  EXPECT_EQ(beeper.count, 0);

  browserStarts = false;
  QTest::mouseClick(part(about, "Label1"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(beeper.count, 1);
  EXPECT_TRUE(about->isVisible());
}

std::set<QRgb> coloursOf(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  return colours;
}

TEST(Pictures, IconIsATwoColourStaircaseOfSevenSteps) {
  const QRgb navy = qRgb(0, 0, 150), red = qRgb(255, 0, 0);
  for (int size : {32, 64, 256}) {
    const QImage icon = programIconImage(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(coloursOf(icon), (std::set<QRgb>{navy, red})) << size << ": drawn crisp";
    const int step = size / 8;
    for (int column = 0; column < 8; ++column) {
      const int x = column * step + step / 2;
      const int top = size - (column + 1) * step;  // first red row of this bar
      EXPECT_EQ(icon.pixel(x, top), red) << size << " column " << column;
      if (top > 0) {
        EXPECT_EQ(icon.pixel(x, top - 1), navy) << size << " column " << column;
      }
    }
  }
}

TEST(Pictures, TitleIsRedOnNearWhiteWithAShadowDownRight) {
  const QImage title = titlePictureImage();
  ASSERT_EQ(title.size(), QSize(218, 30));
  const QRgb background = qRgb(254, 254, 254);
  EXPECT_EQ(title.pixel(0, 0), background);
  EXPECT_EQ(title.pixel(217, 29), background);
  int red = 0, shadowBelowRed = 0;
  for (int y = 0; y + 3 < title.height(); ++y) {
    for (int x = 0; x + 3 < title.width(); ++x) {
      if (title.pixel(x, y) != qRgb(255, 0, 0)) continue;
      ++red;
      const QColor below = title.pixel(x + 3, y + 3);
      if (below.red() == below.green() && below.green() == below.blue() && below.red() < 250) {
        ++shadowBelowRed;
      }
    }
  }
  EXPECT_GT(red, 100) << "the name in red";
  EXPECT_GT(shadowBelowRed, 10) << "a grey shadow down and to the right";
  const QColor softest = title.pixel(140, 26);  // no letters reach here
  EXPECT_EQ(softest.rgb(), background);
}

TEST(Pictures, HandPointerIsAMonochromeHandWithItsFingertipAtTheHotSpot) {
  const QImage hand = handCursorImage();
  ASSERT_EQ(hand.size(), QSize(32, 32));
  EXPECT_EQ(coloursOf(hand),
            (std::set<QRgb>{qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255)}));
  EXPECT_EQ(hand.pixel(13, 9), qRgba(0, 0, 0, 255)) << "the fingertip's outline";
  EXPECT_EQ(hand.pixel(13, 8), qRgba(0, 0, 0, 0)) << "nothing above the fingertip";
  EXPECT_EQ(hand.pixel(13, 12), qRgba(255, 255, 255, 255)) << "a white finger";
  EXPECT_EQ(hand.pixel(16, 28), qRgba(0, 0, 0, 255)) << "a black cuff";
  const QCursor cursor = handCursor();
  EXPECT_EQ(cursor.hotSpot(), QPoint(13, 9));
  EXPECT_EQ(cursor.bitmap().size(), QSize(32, 32));
  EXPECT_EQ(cursor.mask().toImage().pixelIndex(13, 9), 1);
  EXPECT_EQ(cursor.mask().toImage().pixelIndex(0, 0), 0);
}

}  // namespace
}  // namespace tavimo
