#include "ui/widgets/numeric_line_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "ui/widgets/text.h"

namespace tavimo {

std::string NumericLineEdit::Port::text() const { return edit_.text().toStdString(); }

void NumericLineEdit::Port::setText(std::string_view text) {
  // QLineEdit emits no textChanged for an unchanged text, which ends the reformatting loop.
  edit_.setText(tavimo::text(text));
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

void NumericLineEdit::typeText(const QString& text) {
  if (isReadOnly()) return;
  const auto room = behaviour_.room(static_cast<std::size_t>(this->text().size()),
                                    static_cast<std::size_t>(selectedText().size()));
  const QString accepted =
      QString::fromStdString(behaviour_.filterInsertion(text.toStdString(), room));
  if (!accepted.isEmpty()) insert(accepted);
}

bool NumericLineEdit::takePaste(int start, int length, const QString& pasted) {
  const std::string current = text().toStdString();
  const std::string pastedText = pasted.toStdString();
  const auto accepted = behaviour_.paste(current, static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(length), pastedText);
  if (!accepted) {
    const auto refusal = behaviour_.pasteRefusal(current, static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(length), pastedText);
    emit refused(refusal ? tavimo::text(behaviour_.refusalMessage(*refusal)) : QString());
    return false;
  }
  setText(QString::fromStdString(accepted->text));
  // A field with a pattern has reformatted itself and put its caret at the end.
  if (!behaviour_.reformats()) setCursorPosition(static_cast<int>(accepted->caret));
  return true;
}

void NumericLineEdit::pasteText(const QString& text) {
  if (isReadOnly()) return;
  const bool selected = hasSelectedText();
  const int start = selected ? selectionStart() : cursorPosition();
  const int length = selected ? static_cast<int>(selectedText().size()) : 0;
  takePaste(start, length, text);
}

QVariant NumericLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Keeps the input method switched off here: Qt asks this, not the widget attribute.
  if (query == Qt::ImEnabled) return false;
  return QLineEdit::inputMethodQuery(query);
}

void NumericLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) behaviour_.keyDown(NumericField::Key::Delete);
  if (event->key() == Qt::Key_Backspace) behaviour_.keyDown(NumericField::Key::Backspace);

  if (event->matches(QKeySequence::Paste)) {
    pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    event->accept();
    return;
  }

  // A printable character passes the character filter and the typing limit; control characters
  // are the keys' business (copy, select all, undo), which leave the text clean.
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.front().isPrint()) {
    typeText(typed);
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
    if (!isReadOnly()) {
      // The X11 middle click pastes where it was clicked, not over the selection.
      takePaste(cursorPositionAt(event->position().toPoint()), 0,
                clipboard->text(QClipboard::Selection));
    }
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void NumericLineEdit::dropEvent(QDropEvent* event) {
  if (event->source() == this || !event->mimeData()->hasText()) {
    // Moving the field's own text about keeps its characters, which are clean already.
    QLineEdit::dropEvent(event);
    return;
  }
  if (isReadOnly()) {
    event->ignore();
    emit refused(QString());
    return;
  }
  if (!takePaste(cursorPositionAt(event->position().toPoint()), 0, event->mimeData()->text())) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void NumericLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Only a committed string could change the text; it is taken like pasted text.
  if (!event->commitString().isEmpty()) pasteText(event->commitString());
  event->accept();
}

}  // namespace tavimo
