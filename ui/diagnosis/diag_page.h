#pragma once
// The base of the diagnosis pages: a polling page laid out top to bottom, with tables in the
// diagnosis style.
#include <QCoreApplication>
#include <QString>

#include <string>

#include "ui/poll_page.h"

class QTableWidget;
class QVBoxLayout;

namespace zel {

inline QString DiagTr(const char* text) { return QCoreApplication::translate("zel::diagnosis", text); }
inline QString DiagTr(const std::string& text) { return DiagTr(text.c_str()); }

class CDiagPage : public CPollPage {
  Q_OBJECT
 public:
  CDiagPage(PageContext& context, const QString& label, QWidget* parent, int poll_ms);

 protected:
  void Poll() override {}

  // A table in the diagnosis style (no editing, no selection).
  static QTableWidget* MakeTable(QWidget* parent, const QStringList& headers, int rows);
  // A state cell: a filled square, light when `on`.
  static void SetStateCell(QTableWidget* table, int row, int column, bool on);
  static void SetTextCell(QTableWidget* table, int row, int column, const QString& text);
  // Makes a table exactly as tall as its header and rows.
  static void FitRows(QTableWidget* table);
  QVBoxLayout* Layout() const { return layout_; }

 private:
  QVBoxLayout* layout_;
};

}  // namespace zel
