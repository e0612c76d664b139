#pragma once
// The connection dialog CPopup_Dev (port, baud rate, device id, connect and disconnect, the
// connected controller's information, the model chosen for programming) and the model tree
// CPopup_DevType.
#include <QTimer>

#include <cstdint>

#include "ui/popup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zel {

class EditorLink;

class ModelCatalogue;
class Workspace;

class CMyButton;
class CMyStaticPNG;
class CQorCtrDlg;

class CPopup_DevType : public CPopupBase {
  Q_OBJECT
 public:
  explicit CPopup_DevType(const ModelCatalogue& models, QWidget* parent = nullptr);
  uint32_t ChosenModel() const { return chosen_; }
  QTreeWidget* Tree() const { return tree_; }
  QTableWidget* Details() const { return details_; }
  // Makes the leaf of `model` the current row (the model chosen so far); nothing for another code.
  void Preselect(uint32_t model);
  // OK: chooses the selected leaf; with none selected says so and stays open.
  void Confirm();

 private:
  void ShowDetails(QTreeWidgetItem* item);
  const ModelCatalogue& models_;
  QTreeWidget* tree_;
  QTableWidget* details_;
  uint32_t chosen_ = 0;
};

class CPopup_Dev : public CPopupBase {
  Q_OBJECT
 public:
  static constexpr int kFirstStateCheckMs = 50;
  // `link` connects and disconnects the editor's session (null: the dialog only shows and saves the
  // settings).
  CPopup_Dev(Workspace& workspace, EditorLink* link, CQorCtrDlg* owner);

  QComboBox* Ports() const { return ports_; }
  QComboBox* Bauds() const { return bauds_; }
  QComboBox* DeviceIds() const { return device_ids_; }
  QCheckBox* FastLine() const { return fast_line_; }
  QTableWidget* DeviceTable() const { return info_; }
  QString StateText() const;
  QString ChosenModelText() const;
  CMyButton* ConnectButton() const { return connect_; }
  CMyButton* DisconnectButton() const { return disconnect_; }
  CMyStaticPNG* Icon() const { return icon_; }
  uint32_t ChosenModel() const { return chosen_; }

  void ConnectClicked();
  void DisconnectClicked();
  void ChooseModelClicked();
  void CloseClicked();

 private:
  void ShowDeviceInformation();
  void ShowNotConnected();
  void NoticeIfModelDiffers();
  void FillPorts();

  Workspace& workspace_;
  EditorLink* link_;
  CQorCtrDlg* owner_;
  bool connecting_ = false;
  QComboBox* ports_;
  QComboBox* bauds_;
  QComboBox* device_ids_;
  QCheckBox* fast_line_;
  QLabel* state_;
  QLabel* model_;
  CMyStaticPNG* icon_;
  QTableWidget* info_;
  CMyButton* connect_;
  CMyButton* disconnect_;
  CMyButton* choose_model_;
  CMyButton* close_;
  uint32_t chosen_ = 0;
};

}  // namespace zel
