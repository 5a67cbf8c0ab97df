#pragma once

#include <QPainterPath>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tavimo {

// A short message in a balloon pointing at the control that broke a rule. It takes no focus and
// changes nothing; it goes away at the next key or click anywhere in the program, or after a few
// seconds. A screen reader announces it as an alert when it appears.
class RefusalBalloon : public QWidget {
  Q_OBJECT

 public:
  explicit RefusalBalloon(QWidget* owner);
  ~RefusalBalloon() override;

  void showAt(QWidget* anchor, const QString& message);
  QString message() const { return message_; }
  // The message as the balloon lays it out, a line each, broken only between phrases.
  QStringList lines() const { return lines_; }

  static constexpr int kShownMilliseconds = 6000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPainterPath outline() const;

  QString message_;
  QStringList lines_;
  QTimer timer_;
  bool tailUp_ = true;  // the balloon hangs below its anchor unless the screen says otherwise
  int tailX_ = 0;
};

}  // namespace tavimo
