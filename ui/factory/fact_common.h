#pragma once
// What the factory setting views share: their texts through tr(), the section writer aimed at the
// workspace's "sd1.isd", and the list look of the pages.
#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>

#include "settings/factory_settings.h"

class QLabel;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace zel {

class CMyButton;
class CMyDlg;
class Workspace;

// A presenter's text (the Chinese source) as shown.
inline QString FactTr(const std::string& text) {
  return QCoreApplication::translate("zel::factory", text.c_str());
}
inline QString FactTr(const char* text) { return QCoreApplication::translate("zel::factory", text); }

// Writes one section of the workspace's factory settings into its "\data\sd1.isd".
void SaveFactorySectionOf(Workspace& workspace, FactorySection section);

// A list of the factory pages: whole-row selection, page colours, no grid editing of its own.
void StyleFactoryList(QTableWidget* list);
// Columns as wide as their texts, the room left shared out among them, so no text is cut.
void FitColumns(QTableWidget* list);
// The pieces the thin pages are made of: a page's column layout at its designed size, a list with
// these headers and rows, a styled button 34 pixels high, a note that wraps.
QVBoxLayout* PageLayout(CMyDlg* page, const QSize& designed);
QTableWidget* MakeList(QWidget* parent, const QStringList& headers, int rows);
CMyButton* MakeButton(const char* text, QWidget* parent, int width = 150);
QLabel* MakeNote(const QString& text, QWidget* parent);

// Sets a cell's text only when it differs, so an unchanged cell is not redrawn.
void SetCellText(QTableWidget* list, int row, int column, const QString& text);

}  // namespace zel
