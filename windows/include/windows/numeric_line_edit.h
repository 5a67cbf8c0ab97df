#pragma once

#include <QLineEdit>

#include "display/numeric_field.h"

namespace tavimo {

// An entry field with the numeric-field behaviour. Every way text can arrive (typing, Ctrl+V,
// Shift+Insert, the context menu, the X11 middle click, drag and drop, an input method) passes
// the same character filter and the same typing limit, so the field only ever holds what
// typing could have put there.
//
// The typing limit is kept here, not in QLineEdit::maxLength: Qt cuts every text it is given
// to maxLength, and the reformatted text may be longer than what was typed ('1234567' pasted
// into a field for seven characters reads '1,234,567').
class NumericLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  NumericLineEdit(NumericFieldSpec spec, QWidget* parent = nullptr);

  int typingLimit() const { return static_cast<int>(behaviour_.spec().maxLength); }
  // Inserts at the caret what of `text` the character filter and the typing limit let through,
  // as typing it would.
  void pasteText(const QString& text);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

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

  int room() const;
  QString filtered(const QString& text, int room) const;

  Port port_;
  NumericField behaviour_;
};

}  // namespace tavimo
