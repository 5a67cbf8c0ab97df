#include "windows/numeric_line_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace tavimo {

std::string NumericLineEdit::Port::text() const { return edit_.text().toStdString(); }

void NumericLineEdit::Port::setText(std::string_view text) {
  // QLineEdit emits no textChanged for an unchanged text, which ends the reformatting loop.
  edit_.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void NumericLineEdit::Port::setCaretPosition(std::size_t position) {
  edit_.setCursorPosition(static_cast<int>(position));
}

NumericLineEdit::NumericLineEdit(NumericFieldSpec spec, QWidget* parent)
    : QLineEdit(parent), port_(*this), behaviour_(port_, spec) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  connect(this, &QLineEdit::textChanged, this, [this] { behaviour_.textChanged(); });
}

int NumericLineEdit::room() const {
  return static_cast<int>(behaviour_.room(static_cast<std::size_t>(text().size()),
                                          static_cast<std::size_t>(selectedText().size())));
}

QString NumericLineEdit::filtered(const QString& text, int room) const {
  return QString::fromStdString(
      behaviour_.filterInsertion(text.toStdString(), static_cast<std::size_t>(room)));
}

void NumericLineEdit::pasteText(const QString& text) {
  if (isReadOnly()) return;
  const QString accepted = filtered(text, room());
  if (!accepted.isEmpty()) insert(accepted);
}

QVariant NumericLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Keeps the input method switched off here: Qt asks this, not the widget attribute.
  if (query == Qt::ImEnabled) return false;
  return QLineEdit::inputMethodQuery(query);
}

void NumericLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) behaviour_.keyDown(NumericField::kDeleteKey);
  if (event->key() == Qt::Key_Backspace) behaviour_.keyDown(NumericField::kBackspaceKey);

  if (event->matches(QKeySequence::Paste)) {
    pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    event->accept();
    return;
  }

  // A printable character passes the same filter and typing limit as pasted text; control
  // characters are the keys' business (copy, select all, undo), which leave the text clean.
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.front().isPrint()) {
    pasteText(typed);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumericLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // The standard menu names its items only by their (translated) texts, shortcut after a tab.
    if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this,
              [this] { pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void NumericLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
    pasteText(clipboard->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void NumericLineEdit::dropEvent(QDropEvent* event) {
  if (event->source() == this || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  // A drop inserts at the drop point and leaves any selection standing.
  const auto dropRoom = behaviour_.room(static_cast<std::size_t>(text().size()), 0);
  QMimeData clean;
  clean.setText(filtered(event->mimeData()->text(), static_cast<int>(dropRoom)));
  QDropEvent cleaned(event->position(), event->possibleActions(), &clean, event->buttons(),
                     event->modifiers(), event->type());
  QLineEdit::dropEvent(&cleaned);
  event->setDropAction(cleaned.dropAction());
  event->setAccepted(cleaned.isAccepted());
}

void NumericLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Only a committed string could change the text; it is treated like pasted text.
  if (!event->commitString().isEmpty()) pasteText(event->commitString());
  event->accept();
}

}  // namespace tavimo
