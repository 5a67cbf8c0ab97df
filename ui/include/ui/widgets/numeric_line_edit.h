#pragma once

#include <QLineEdit>

#include "display/numeric_field.h"

namespace tavimo {

// An entry field with the numeric-field behaviour. Typed keys pass the character filter and the
// typing limit. Pasted text (Ctrl+V, Shift+Insert, the context menu, the X11 middle click), a
// drop from elsewhere and an input method's commit are taken whole or not at all: when the field
// would not then hold a number it could hold by typing, it stays as it was and says `refused`,
// with the reason.
//
// The typing limit is kept here, not in QLineEdit::maxLength: Qt cuts every text it is given
// to maxLength, and the reformatted text may be longer than what was typed.
class NumericLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  NumericLineEdit(NumericFieldSpec spec, QWidget* parent = nullptr);

  // Pastes `text` over the selection, or at the caret.
  void pasteText(const QString& text);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  // A paste or drop was refused; the field is unchanged. `reason` says why and what the field
  // takes.
  void refused(const QString& reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  class Port final : public FieldPort {
   public:
    explicit Port(QLineEdit& edit) : edit_(edit) {}
    std::string text() const override;
    void setText(std::string_view text) override;
    void setCaretPosition(std::size_t position) override;

   private:
    QLineEdit& edit_;
  };

  void typeText(const QString& text);
  // Takes the paste of `text` over `length` characters from `start`; when refused, says so and
  // returns false.
  bool takePaste(int start, int length, const QString& pasted);

  Port port_;
  NumericField behaviour_;
};

}  // namespace tavimo
