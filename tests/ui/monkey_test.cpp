// Tens of thousands of random keys, pastes, clicks and tab switches sent to the real main
// window, with the window's promises checked after every one of them. A failure names the seed
// and the event; TAVIMO_MONKEY_SEED and TAVIMO_MONKEY_EVENTS replay it.
//
// The fields and the Execute rule come from the calculator's model, whose figures the unit tests
// pin with worked values; what this test checks is the window around them: that every event
// reaches the right field and tab, that refusals change nothing, and that the strip, the pages
// and the focus always agree.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <array>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "display/calculator_window_model.h"
#include "window_fixture.h"

namespace tavimo {
namespace {

namespace model = calculator;

struct TabState {
  std::array<QString, 4> texts;
  QString result;
  bool operator==(const TabState&) const = default;
};

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : fallback;
}

QString nameOf(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// What typing can leave in a field: nothing, or for a field with a pattern digits without a
// leading zero, grouped by threes when the pattern has a comma, and short enough that the last
// digit could still be typed; for a rate field digits and points within the typing limit.
bool couldBeTyped(const std::string& text, const model::FieldDefinition& field) {
  const NumericFieldSpec& spec = field.behaviour;
  if (text.empty()) return true;
  if (spec.pattern.empty()) {
    for (char c : text) {
      if (!((c >= '0' && c <= '9') || c == '.')) return false;
    }
    return text.size() <= spec.maxLength;
  }
  const bool grouped = spec.pattern.find(',') != std::string_view::npos;
  if (text.front() < '1' || text.front() > '9') return false;
  std::size_t digits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool commaHere = grouped && (text.size() - i) % 4 == 0;
    if (commaHere ? text[i] != ',' : (text[i] < '0' || text[i] > '9')) return false;
    digits += text[i] != ',';
  }
  const std::size_t fewer = digits - 1;
  const std::size_t shownBeforeLast = fewer + (grouped && fewer > 0 ? (fewer - 1) / 3 : 0);
  return shownBeforeLast + 1 <= spec.maxLength;
}

class Monkey : public testing::MainWindowTest {
 protected:
  QLineEdit* field(std::size_t index) const {
    return window->findChild<QLineEdit*>(nameOf(model::kFields[index].objectName));
  }
  QLabel* result(std::size_t tab) const {
    return window->findChild<QLabel*>(nameOf(model::kTabDefinitions[tab].resultName));
  }
  QPushButton* button(std::size_t tab, const char* fixedName, const char* targetName) const {
    return window->findChild<QPushButton*>(QString::fromLatin1(tab == 0 ? fixedName : targetName));
  }
  TabState state(std::size_t tab) const {
    TabState s;
    for (std::size_t i = 0; i < 4; ++i) s.texts[i] = field(tab * 4 + i)->text();
    s.result = result(tab)->text();
    return s;
  }
  void clickCaption(int tab) {
    QTabBar* bar = window->tabControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  }
  void clickButton(std::size_t tab, QPushButton* target) {
    clickCaption(static_cast<int>(tab));
    QTest::mouseClick(target, Qt::LeftButton);
  }
  static void sendText(QWidget* to, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
  }

  void checkFields(const std::string& where) const {
    for (std::size_t i = 0; i < model::kFields.size(); ++i) {
      const std::string text = field(i)->text().toStdString();
      ASSERT_TRUE(couldBeTyped(text, model::kFields[i]))
          << model::kFields[i].objectName << " holds '" << text << "' " << where;
    }
  }

  // The strip and the pages agree, only the current page shows, and the focus is in one of its
  // fields.
  void checkTabsAndFocus(const std::string& where) const {
    TabControl* tabs = window->tabControl();
    const int current = tabs->currentIndex();
    ASSERT_EQ(tabs->tabBar()->currentIndex(), current) << where;
    for (int tab = 0; tab < 2; ++tab) {
      ASSERT_EQ(tabs->page(tab)->isVisible(), tab == current) << "page " << tab << " " << where;
    }
    QWidget* focused = window->focusWidget();
    ASSERT_NE(focused, nullptr) << where;
    ASSERT_TRUE(focused->isVisible()) << focused->objectName().toStdString() << " " << where;
    ASSERT_TRUE(tabs->page(current)->isAncestorOf(focused))
        << focused->objectName().toStdString() << " " << where;
    ASSERT_EQ(QApplication::focusWidget(), focused) << where;
  }
};

TEST_F(Monkey, NoSequenceOfEventsBreaksThePromises) {
  const std::uint64_t seed = fromEnvironment("TAVIMO_MONKEY_SEED", 20261212);
  const std::uint64_t events = fromEnvironment("TAVIMO_MONKEY_EVENTS", 20000);
  std::mt19937_64 random(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const QString characters =
      QString::fromUtf8("0123456789012345678901234567890123456789..--,, aZx+e１２０．，¥￥円");

  for (std::uint64_t event = 0; event < events; ++event) {
    const std::string where =
        "at event " + std::to_string(event) + " of seed " + std::to_string(seed);
    const std::array<TabState, 2> before{state(0), state(1)};
    const int beepsBefore = beeper.count;
    QWidget* focused = QApplication::focusWidget();
    int touched = -1;                  // the tab whose texts the event may change; -1: none
    std::optional<TabState> expected;  // the touched tab's state afterwards, where it is known
    std::optional<int> expectedBeeps = beepsBefore;  // none: a paste, which may be refused

    switch (pick(24)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        sendText(focused, QString(characters[static_cast<qsizetype>(pick(characters.size()))]));
        touched = tabOf(focused);
        break;
      case 7:
        sendText(focused, QString(QChar(static_cast<char16_t>(pick(32)))));  // a control character
        touched = tabOf(focused);
        break;
      case 8:
        QTest::keyClick(focused, pick(2) ? Qt::Key_Delete : Qt::Key_Backspace);
        touched = tabOf(focused);
        break;
      case 9: {
        const std::array<Qt::Key, 4> moves{Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        QTest::keyClick(focused, moves[pick(4)], pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
        touched = tabOf(focused);
        break;
      }
      case 10: {
        QString pasted;
        for (std::size_t i = pick(12); i > 0; --i) {
          pasted += characters[static_cast<qsizetype>(pick(characters.size()))];
        }
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(focused, QKeySequence::Paste);
        touched = tabOf(focused);
        expectedBeeps.reset();
        break;
      }
      case 11:
        QTest::keyClick(focused, pick(2) ? Qt::Key_Tab : Qt::Key_Backtab);
        break;
      case 12:
        clickCaption(static_cast<int>(pick(2)));
        break;
      case 13:
        window->tabControl()->setCurrentIndex(static_cast<int>(pick(2)));
        break;
      case 14: {
        const std::size_t tab = pick(2);
        clickCaption(static_cast<int>(tab));
        QTest::mouseClick(field(tab * 4 + pick(4)), Qt::LeftButton);
        break;
      }
      case 15:
      case 16:
      case 17:
      case 18: {
        const std::size_t tab = pick(2);
        touched = static_cast<int>(tab);
        expected = before[tab];
        const model::TabDefinition& definition = model::kTabDefinitions[tab];
        const PlanInputs inputs{
            before[tab].texts[0].toStdString(), before[tab].texts[1].toStdString(),
            before[tab].texts[2].toStdString(), before[tab].texts[3].toStdString()};
        if (const auto shown = model::execute(definition.kind, inputs)) {
          expected->result = QString::fromStdString(shown.shown);
        } else {
          ++*expectedBeeps;
        }
        if (pick(2)) {
          clickButton(tab, button(tab, "Command1", "Command7"));
        } else {
          // Enter in any field of the tab runs its Execute.
          clickCaption(static_cast<int>(tab));
          QTest::keyClick(field(tab * 4 + pick(4)), pick(2) ? Qt::Key_Return : Qt::Key_Enter);
        }
        break;
      }
      case 19:
      case 20: {
        // A user retyping a whole plan, mostly within the limits, key by key.
        const std::size_t tab = pick(2);
        touched = static_cast<int>(tab);
        clickCaption(static_cast<int>(tab));
        const std::uint64_t mostAmount = tab == 0 ? 110'000 : 25'000'000;
        const std::array<QString, 4> plan{
            QString::number(random() % (mostAmount + 1)), QString::number(pick(9)),
            QString::number(pick(91)),
            QString::number(pick(52)) +
                (pick(2) ? QStringLiteral(".") + QString::number(pick(1000)) : QString())};
        for (std::size_t i = 0; i < 4; ++i) {
          QLineEdit* edit = field(tab * 4 + i);
          QTest::mouseClick(edit, Qt::LeftButton);
          QTest::keyClick(edit, Qt::Key_Delete);
          const QString typed = pick(4) == 0 ? QString() : plan[i];
          for (QChar c : typed) sendText(edit, QString(c));
        }
        break;
      }
      default: {
        const std::size_t tab = pick(2);
        touched = static_cast<int>(tab);
        expected = TabState{};
        const PlanInputs inputs{
            before[tab].texts[0].toStdString(), before[tab].texts[1].toStdString(),
            before[tab].texts[2].toStdString(), before[tab].texts[3].toStdString()};
        if (model::clearBeeps(inputs, before[tab].result.toStdString())) ++*expectedBeeps;
        clickButton(tab, button(tab, "Command2", "Command8"));
        break;
      }
    }

    ASSERT_NO_FATAL_FAILURE(checkFields(where));
    ASSERT_NO_FATAL_FAILURE(checkTabsAndFocus(where));
    if (expectedBeeps) {
      ASSERT_EQ(beeper.count, *expectedBeeps) << where;
    } else {
      ASSERT_LE(beeper.count - beepsBefore, 1) << where;
    }
    const bool refused = !expectedBeeps && beeper.count != beepsBefore;
    for (int tab = 0; tab < 2; ++tab) {
      const TabState after = state(static_cast<std::size_t>(tab));
      if (tab != touched || refused) {
        ASSERT_TRUE(after == before[tab]) << "tab " << tab << " changed " << where;
      } else if (expected) {
        ASSERT_TRUE(after == *expected)
            << "tab " << tab << " shows '" << after.result.toStdString() << "' " << where;
      } else {
        ASSERT_EQ(after.result, before[tab].result) << "a result changed without Execute " << where;
      }
    }
  }
}

}  // namespace
}  // namespace tavimo
