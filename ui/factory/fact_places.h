#pragma once
// The coordinate systems page and the preset positions page: a first row with the live axis
// positions, polled every 50 ms through the link worker while the page is shown and a controller is
// connected, then the editable places.
#include <QString>

#include "pages/factory/places_presenter.h"
#include "ui/poll_page.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace zel {

class CMyButton;

class CFactPlacesPage : public CPollPage {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 50;

  CFactPlacesPage(PageContext& context, PlaceKind kind, const QString& label, QWidget* parent);

  PlacesPresenter& Presenter() { return presenter_; }
  QTableWidget* List() const { return list_; }
  QLineEdit* ValueField() const { return value_; }
  QLineEdit* AliasField() const { return alias_; }
  CMyButton* ModifyButton() const { return modify_; }
  CMyButton* GetButton() const { return get_; }
  CMyButton* JogButton() const { return jog_; }
  CMyButton* AliasButton() const { return alias_button_; }
  // List columns before the axes: number and name.
  static constexpr int kFirstAxisColumn = 2;

  void SaveOnLeave() override;

 protected:
  void Shown() override;
  void Poll() override;
  // The live row shows "—" while its positions are not current.
  void MarkStale(bool stale) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fill();
  void GetPosition();
  void OnCellClicked(int row, int column);
  void ShowSelection();

  PlacesPresenter presenter_;
  QTableWidget* list_;
  QLabel* caption_;
  QLabel* axis_;
  QLineEdit* value_;
  QLineEdit* alias_;
  CMyButton* modify_;
  CMyButton* get_;
  CMyButton* jog_;
  CMyButton* alias_button_;
};

// "坐标系"
class CFact_Coord : public CFactPlacesPage {
  Q_OBJECT
 public:
  CFact_Coord(PageContext& context, const QString& label, QWidget* parent)
      : CFactPlacesPage(context, PlaceKind::kCoordinateSystems, label, parent) {}
};
// "定点"
class CFact_Pos : public CFactPlacesPage {
  Q_OBJECT
 public:
  CFact_Pos(PageContext& context, const QString& label, QWidget* parent)
      : CFactPlacesPage(context, PlaceKind::kWorkPositions, label, parent) {}
};

}  // namespace zel
