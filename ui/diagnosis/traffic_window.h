#pragma once
// The serial traffic window ("通信记录"): the link's exchanges live, newest last, with a filter by
// command, and an export of what passes the filter to a text file.
#include <QString>
#include <QTimer>
#include <QWidget>

#include "pages/diagnosis/traffic_view.h"

class QComboBox;
class QListWidget;

namespace zel {

struct PageContext;
class CMyButton;

class CTrafficWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 200;

  explicit CTrafficWindow(PageContext& context, QWidget* parent = nullptr);
  QListWidget* Lines() const { return lines_; }
  QComboBox* Filter() const { return filter_; }
  CMyButton* ExportButton() const { return export_; }
  TrafficPresenter& Presenter() { return presenter_; }
  // Takes the records that arrived since the last refresh.
  void Refresh();
  // Writes the filtered record to `path`; asks for a file when `path` is empty.
  bool ExportTo(QString path);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowAll();

  PageContext& context_;
  TrafficPresenter presenter_;
  QComboBox* filter_;
  QListWidget* lines_;
  CMyButton* export_;
  CMyButton* clear_;
  QTimer refresh_;
};

// Opens the window beside `parent` (one window per parent; a second call raises it).
CTrafficWindow* OpenTrafficWindow(PageContext& context, QWidget* parent);

}  // namespace zel
