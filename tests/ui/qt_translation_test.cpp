#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include <gtest/gtest.h>

namespace tavimo {
namespace {

using namespace Qt::StringLiterals;

// The texts of an entry field's context menu, as Qt words them.
QStringList contextMenuTexts() {
  QLineEdit edit;
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
  }
  return texts;
}

QStringList messages;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  messages << message;
}

TEST(QtTranslation, EntryFieldsContextMenuReadsInJapanese) {
  QTranslator* translator = installQtTranslation();
  ASSERT_NE(translator, nullptr) << "qtbase_ja.qm is not installed (qt6-translations-l10n)";
  const QStringList texts = contextMenuTexts();
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(texts, (QStringList{u"元に戻す(&U)"_s, u"やり直す(&R)"_s, u"切り取り(&T)"_s,
                                u"コピー(&C)"_s, u"貼り付け(&P)"_s, u"削除"_s, u"すべてを選択"_s}));
}

TEST(QtTranslation, MissingTranslationLeavesQtsEnglishWithoutAWord) {
  const QTemporaryDir empty;
  messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
  const QTranslator* translator = installQtTranslation(empty.path());
  qInstallMessageHandler(previous);
  EXPECT_EQ(translator, nullptr);
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
  EXPECT_TRUE(contextMenuTexts().contains(u"&Paste"_s));
}

}  // namespace
}  // namespace tavimo
