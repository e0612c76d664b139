#pragma once
// What a polling page shows while its values are not current (its last poll failed, the link is
// down, or the values were read under an earlier connection): its tables and lists in grey and a
// line at the top saying why. Values come back in colour with the next poll that is answered.
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace zel {

class StaleMark : public QObject {
  Q_OBJECT
 public:
  static constexpr char kText[] = "以下数值不是当前值：上次读取失败或设备已断开";

  // `content` holds the page's value tables and lists.
  explicit StaleMark(QWidget* content);
  void Set(bool stale);
  bool Stale() const { return stale_; }
  QLabel* Note() const { return note_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceNote();

  QWidget* content_;
  QLabel* note_;
  bool stale_ = false;
};

}  // namespace zel
