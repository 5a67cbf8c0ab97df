// Tens of thousands of random keys, pastes, clicks and tab switches sent to the real main
// window, with the window's promises checked after every one of them. A failure names the seed
// and the event; TAVIMO_MONKEY_SEED and TAVIMO_MONKEY_EVENTS replay it.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "arithmetic/installment.h"
#include "arithmetic/maturity.h"
#include "display/digit_pattern.h"
#include "window_fixture.h"

namespace tavimo {
namespace {

struct FieldInfo {
  const char* name;
  std::string_view pattern;
  int maxLength;
};

struct TabInfo {
  std::array<FieldInfo, 4> fields;
  const char* result;
  const char* execute;
  const char* clear;
  PlanKind kind;
};

constexpr std::array<TabInfo, 2> kTabs{{
    {{{{"txtMoney", "#,###,###,###", 7},
       {"txtYear", "#", 2},
       {"txtMonth", "##", 2},
       {"txtRate", "", 6}}},
     "siyourai_1",
     "Command1",
     "Command2",
     PlanKind::FixedInstallment},
    {{{{"txtMoney_g", "###,###,###,###,###", 10},
       {"txtYear_g", "##", 2},
       {"txtMonth_g", "##", 2},
       {"txtRate_g", "", 6}}},
     "genzai_1",
     "Command7",
     "Command8",
     PlanKind::Target},
}};

struct TabState {
  std::array<QString, 4> texts;
  QString result;
  bool operator==(const TabState&) const = default;
};

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : fallback;
}

class Monkey : public testing::MainWindowTest {
 protected:
  QLineEdit* field(const char* name) const {
    return window->findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  TabState state(int tab) const {
    TabState s;
    for (int i = 0; i < 4; ++i) s.texts[i] = field(kTabs[tab].fields[i].name)->text();
    s.result = window->findChild<QLabel*>(QString::fromLatin1(kTabs[tab].result))->text();
    return s;
  }
  void clickButton(int tab, const char* name) {
    window->tabControl()->setCurrentIndex(tab);
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }
  static void sendText(QWidget* to, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
  }

  // What Execute should show, or nothing when the plan is rejected.
  static std::optional<QString> expectedResult(const TabState& s, PlanKind kind) {
    const PlanInputs inputs{s.texts[0].toStdString(), s.texts[1].toStdString(),
                            s.texts[2].toStdString(), s.texts[3].toStdString()};
    const auto terms = checkPlanInputs(inputs, kind);
    if (!terms) return std::nullopt;
    const Money value = kind == PlanKind::FixedInstallment ? computeMaturityAmount(*terms)
                                                           : findRequiredInstallment(*terms);
    return QString::fromStdString(formatDigitPattern(value, "###,###,###,###,###"));
  }

  void checkFields(const std::string& where) const {
    for (const TabInfo& tab : kTabs) {
      for (const FieldInfo& info : tab.fields) {
        const std::string text = field(info.name)->text().toStdString();
        if (info.pattern.empty()) {
          for (char c : text) {
            ASSERT_TRUE((c >= '0' && c <= '9') || c == '.')
                << info.name << " holds '" << text << "' " << where;
          }
          ASSERT_LE(static_cast<int>(text.size()), info.maxLength) << info.name << " " << where;
        } else {
          ASSERT_EQ(formatDigitPattern(text, info.pattern), text) << info.name << " " << where;
          int digits = 0;
          for (char c : text) {
            ASSERT_TRUE((c >= '0' && c <= '9') || c == ',')
                << info.name << " '" << text << "' " << where;
            digits += c != ',';
          }
          ASSERT_LE(digits, info.maxLength) << info.name << " '" << text << "' " << where;
        }
      }
    }
  }
};

TEST_F(Monkey, NoSequenceOfEventsBreaksThePromises) {
  const std::uint64_t seed = fromEnvironment("TAVIMO_MONKEY_SEED", 20261212);
  const std::uint64_t events = fromEnvironment("TAVIMO_MONKEY_EVENTS", 20000);
  std::mt19937_64 random(seed);
  const auto pick = [&](int n) {
    return static_cast<int>(random() % static_cast<std::uint64_t>(n));
  };
  const QString characters =
      QString::fromUtf8("0123456789012345678901234567890123456789..--,, aZx+e１２０");

  for (std::uint64_t event = 0; event < events; ++event) {
    const std::string where =
        "at event " + std::to_string(event) + " of seed " + std::to_string(seed);
    const std::array<TabState, 2> before{state(0), state(1)};
    const int beepsBefore = beeper.count;
    QWidget* focused = QApplication::focusWidget();
    int touched = -1;                  // the tab whose texts the event may change; -1: none
    std::optional<TabState> expected;  // the touched tab's state afterwards, where it is known
    int expectedBeeps = beepsBefore;

    switch (pick(22)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        sendText(focused, QString(characters[pick(static_cast<int>(characters.size()))]));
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
        for (int i = pick(12); i > 0; --i)
          pasted += characters[pick(static_cast<int>(characters.size()))];
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(focused, QKeySequence::Paste);
        touched = tabOf(focused);
        break;
      }
      case 11:
        QTest::keyClick(focused, pick(2) ? Qt::Key_Tab : Qt::Key_Backtab);
        break;
      case 12:
        window->tabControl()->setCurrentIndex(pick(2));
        break;
      case 13: {
        const int tab = pick(2);
        window->tabControl()->setCurrentIndex(tab);
        QTest::mouseClick(field(kTabs[tab].fields[pick(4)].name), Qt::LeftButton);
        break;
      }
      case 14:
      case 15:
      case 16:
      case 17: {
        const int tab = pick(2);
        touched = tab;
        expected = before[tab];
        if (const auto result = expectedResult(before[tab], kTabs[tab].kind)) {
          expected->result = *result;
        } else {
          ++expectedBeeps;
        }
        clickButton(tab, kTabs[tab].execute);
        break;
      }
      case 18:
      case 19: {
        // A user retyping a whole plan, mostly within the limits, key by key.
        const int tab = pick(2);
        touched = tab;
        window->tabControl()->setCurrentIndex(tab);
        const std::uint64_t mostAmount = tab == 0 ? 110'000 : 25'000'000;
        const std::array<QString, 4> plan{
            QString::number(random() % (mostAmount + 1)), QString::number(pick(9)),
            QString::number(pick(91)),
            QString::number(pick(52)) +
                (pick(2) ? QStringLiteral(".") + QString::number(pick(1000)) : QString())};
        for (int i = 0; i < 4; ++i) {
          QLineEdit* edit = field(kTabs[tab].fields[i].name);
          QTest::mouseClick(edit, Qt::LeftButton);
          QTest::keyClick(edit, Qt::Key_Delete);
          const QString typed = pick(4) == 0 ? QString() : plan[i];
          for (QChar c : typed) sendText(edit, QString(c));
        }
        break;
      }
      default: {
        const int tab = pick(2);
        touched = tab;
        expected = TabState{};
        if (before[tab] == TabState{}) ++expectedBeeps;
        clickButton(tab, kTabs[tab].clear);
        break;
      }
    }

    ASSERT_NO_FATAL_FAILURE(checkFields(where));
    ASSERT_EQ(beeper.count, expectedBeeps) << where;
    for (int tab = 0; tab < 2; ++tab) {
      const TabState after = state(tab);
      if (tab != touched) {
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
