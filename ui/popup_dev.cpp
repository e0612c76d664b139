/*
 * Holds the connection dialog and its model chooser. CPopup_Dev loads the saved port, baud, device
 * ID, line option and model from the workspace's system settings, writes the chosen values back
 * when a connect starts, and hands the exchanges to the editor link; the link's callbacks then
 * update the state label, the device table and the owner window. CPopup_DevType shows the
 * catalogue's series and models as a tree with each model's code on its leaf, fills a details
 * table for the current leaf, and returns a code only when a leaf is confirmed. Closing the
 * connection dialog saves the model if it changed, after asking for a yes when none was chosen.
 */
#include "ui/popup_dev.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "link/connection.h"
#include "services/device_info.h"
#include "platform/serial_ports.h"
#include "settings/catalogues.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/connection_texts.h"
#include "ui/main_texts.h"
#include "ui/main_window.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {


// A read-only two-column table of label and value rows, with no headers, selection or focus; its
// height is fixed to the rows at 28 px plus 4, so it never scrolls (9 rows give 256 px).
QTableWidget* MakeInfoTable(QWidget* parent, int rows) {
  auto* table = new QTableWidget(rows, 2, parent);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(0, 190);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->setShowGrid(false);
  table->setFont(SongFont(16));
  ApplyPopupColours(table, PaletteColour(Colour::PageBackground));
  for (int r = 0; r < rows; ++r) table->setRowHeight(r, 28);
  table->setFixedHeight(rows * 28 + 4);
  return table;
}

// Labels are drawn in the highlight colour and values in the table's text colour; setItem takes
// ownership and deletes any item already in the cell.
void SetInfoRow(QTableWidget* table, int row, const QString& label, const QString& value) {
  auto* left = new QTableWidgetItem(label);
  left->setForeground(PaletteColour(Colour::Highlight));
  table->setItem(row, 0, left);
  table->setItem(row, 1, new QTableWidgetItem(value));
}

CMyButton* MakeButton(const char* label, QWidget* parent) {
  auto* button = new CMyButton(connection_texts::Shown(label), parent);
  // The shown text may be translated, while the object name keeps the Chinese label so the button
  // can be found by name in any language.
  button->setObjectName(Utf8(label));
  button->setFixedSize(110, 36);
  return button;
}

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(SongFont(16));
  return label;
}

// The six counts a model has, with the labels the device table uses for them.
void FillModelDetails(QTableWidget* table, const ControllerModel& model) {
  const LinkSession no_link;  // only the labels are wanted
  const auto lines = DeviceInfoLines(no_link, &model);
  SetInfoRow(table, 0, Utf8(lines[0].first), Utf8(ModelName(model.code)));
  for (int row = 1; row <= 6; ++row) SetInfoRow(table, row, Utf8(lines[size_t(row)].first), Utf8(lines[size_t(row)].second));
}

}  // namespace

// ==================================================================== CPopup_DevType

CPopup_DevType::CPopup_DevType(const ModelCatalogue& models, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::ButtonText), parent), models_(models) {
  setObjectName(QStringLiteral("CPopup_DevType"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setFont(SongFont(16));
  tree_->setMinimumSize(240, 300);
  ApplyPopupColours(tree_, PaletteColour(Colour::PageBackground));
  StyleChoiceView(tree_, 16);
  // Only the leaves carry a model code in Qt::UserRole; the root and series rows carry none, and
  // the handlers use this to tell a model from a heading.
  auto* root = new QTreeWidgetItem(tree_, {Utf8(connection_texts::kModelTreeRoot)});
  for (const ModelSeries& series : models_.Series()) {
    auto* branch = new QTreeWidgetItem(root, {Utf8(connection_texts::kSeries).arg(Utf8(series.name))});
    for (const ControllerModel& model : series.models) {
      auto* leaf = new QTreeWidgetItem(branch, {Utf8(ModelName(model.code))});
      leaf->setData(0, Qt::UserRole, uint(model.code));
    }
  }
  tree_->expandAll();
  details_ = MakeInfoTable(this, 7);
  details_->setMinimumWidth(300);
  auto* ok = MakeButton("确定", this);
  auto* cancel = MakeButton("取消", this);
  ok->setDefault(true);
  layout->addWidget(tree_, 0, 0, 2, 1);
  layout->addWidget(details_, 0, 1, 1, 2);
  layout->addWidget(ok, 2, 1);
  layout->addWidget(cancel, 2, 2);
  // Each change of the current row redraws the details, and a heading clears them.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ShowDetails(item); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // A double-click on a heading does nothing.
    if (item->data(0, Qt::UserRole).isValid()) Confirm();
  });
  connect(ok, &QPushButton::clicked, this, &CPopup_DevType::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CPopup_DevType::ShowDetails(QTreeWidgetItem* item) {
  // Cleared first, so a heading or a code the catalogue does not find leaves the table empty.
  details_->clearContents();
  if (!item || !item->data(0, Qt::UserRole).isValid()) return;
  const ControllerModel* model = models_.Find(item->data(0, Qt::UserRole).toUInt());
  if (model) FillModelDetails(details_, *model);
}

void CPopup_DevType::Preselect(uint32_t model) {
  // Walks all items depth first and selects the first leaf with the code; a code that no leaf
  // carries leaves the current row as it was.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).isValid() && (*it)->data(0, Qt::UserRole).toUInt() == model) {
      tree_->setCurrentItem(*it);
      tree_->scrollToItem(*it);
      return;
    }
  }
}

void CPopup_DevType::Confirm() {
  QTreeWidgetItem* item = tree_->currentItem();
  // No row or a heading: the dialog stays open behind a notice instead of returning a code.
  if (!item || !item->data(0, Qt::UserRole).isValid()) {
    ShowNotice(this, Utf8(connection_texts::kNoModelChosen));
    return;
  }
  // Set only here, so ChosenModel is meaningful only after exec returned Accepted.
  chosen_ = item->data(0, Qt::UserRole).toUInt();
  accept();
}

// ==================================================================== CPopup_Dev

CPopup_Dev::CPopup_Dev(Workspace& workspace, EditorLink* link, CQorCtrDlg* owner)
    : CPopupBase(PaletteColour(Colour::ButtonText), owner), workspace_(workspace), link_(link), owner_(owner) {
  setObjectName(QStringLiteral("CPopup_Dev"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setHorizontalSpacing(16);

  auto* settings = new CMyGroupBox(Utf8("通讯设置"), this);
  settings->SetCaptionColours(PaletteColour(Colour::Highlight), PaletteColour(Colour::ButtonText));
  auto* form = new QGridLayout(settings);
  form->setContentsMargins(14, 28, 14, 14);
  ports_ = new XPComboBox(settings);
  bauds_ = new XPComboBox(settings);
  device_ids_ = new XPComboBox(settings);
  for (QComboBox* box : {ports_, bauds_, device_ids_}) box->setMinimumWidth(150);
  form->addWidget(MakeLabel(Utf8("串口："), settings), 0, 0);
  form->addWidget(ports_, 0, 1);
  form->addWidget(MakeLabel(Utf8("波特率："), settings), 1, 0);
  form->addWidget(bauds_, 1, 1);
  form->addWidget(MakeLabel(Utf8("设备ID："), settings), 2, 0);
  form->addWidget(device_ids_, 2, 1);
  fast_line_ = new QCheckBox(QCoreApplication::translate("CPopup_Dev", connection_texts::kFastLine), settings);
  fast_line_->setToolTip(QCoreApplication::translate("CPopup_Dev", connection_texts::kFastLineTip));
  fast_line_->setFont(SongFont(16));
  form->addWidget(fast_line_, 3, 1);
  icon_ = new CMyStaticPNG(settings);
  icon_->SetColours(PaletteColour(Colour::Highlight), PaletteColour(Colour::ButtonText));
  icon_->setFixedSize(46, 46);
  state_ = MakeLabel(QString(), settings);
  state_->setFont(SongFont(20, QFont::Bold));
  form->addWidget(icon_, 4, 0);
  form->addWidget(state_, 4, 1);
  connect_ = MakeButton(connection_texts::kConnect, settings);
  disconnect_ = MakeButton(connection_texts::kDisconnect, settings);
  form->addWidget(connect_, 5, 0);
  form->addWidget(disconnect_, 5, 1);
  layout->addWidget(settings, 0, 0);

  auto* device = new CMyGroupBox(Utf8("设备信息"), this);
  device->SetCaptionColours(PaletteColour(Colour::Highlight), PaletteColour(Colour::ButtonText));
  auto* device_layout = new QVBoxLayout(device);
  device_layout->setContentsMargins(14, 28, 14, 14);
  info_ = MakeInfoTable(device, 9);
  info_->setMinimumWidth(360);
  device_layout->addWidget(info_);
  layout->addWidget(device, 0, 1);

  auto* model_row = new QHBoxLayout;
  model_row->addWidget(MakeLabel(Utf8("编程用的设备型号："), this));
  model_ = MakeLabel(QString(), this);
  model_->setFont(SongFont(18, QFont::Bold));
  model_row->addWidget(model_);
  model_row->addStretch();
  choose_model_ = MakeButton(connection_texts::kChooseModel, this);
  close_ = MakeButton(connection_texts::kClose, this);
  model_row->addWidget(choose_model_);
  model_row->addSpacing(16);
  model_row->addWidget(close_);
  layout->addLayout(model_row, 1, 0, 1, 2);

  connect_->setDefault(true);  // Enter connects with the settings shown
  connect(connect_, &QPushButton::clicked, this, &CPopup_Dev::ConnectClicked);
  connect(disconnect_, &QPushButton::clicked, this, &CPopup_Dev::DisconnectClicked);
  connect(choose_model_, &QPushButton::clicked, this, &CPopup_Dev::ChooseModelClicked);
  connect(close_, &QPushButton::clicked, this, &CPopup_Dev::CloseClicked);

  const SystemSettings& ss = workspace_.System();
  FillPorts();
  // IDs run from 1 to 247, so the index is the ID minus one; a saved ID out of range is clamped,
  // e.g. 0 shows 1 and 300 shows 247.
  for (int id = 1; id <= 247; ++id) device_ids_->addItem(QString::number(id));
  device_ids_->setCurrentIndex(std::clamp(int(ss.devID), 1, 247) - 1);
  for (const char* baud : connection_texts::kBaudRates) bauds_->addItem(Utf8(baud));
  // A saved index of 0 or 1 is used as it is; any larger value selects the third entry.
  bauds_->setCurrentIndex(ss.baud <= 1 ? ss.baud : 2);
  fast_line_->setChecked(ss.fastLine != 0);
  chosen_ = uint32_t(ss.devType);
  // Model code 0 stands for none chosen and shows the none text.
  model_->setText(chosen_ ? Utf8(ModelName(chosen_)) : Utf8(connection_texts::kNone));
  disconnect_->setEnabled(false);
  ShowNotConnected();
  // After kFirstStateCheckMs, CheckLink runs on the link worker with this dialog as the job's
  // owner; the callback shows the device table if the session is open, and the unconnected state
  // otherwise.
  QTimer::singleShot(kFirstStateCheckMs, this, [this] {
    if (!link_) return;
    link_->Client().Run(this, [](LinkSession& s) { CheckLink(s); }, [this] {
      if (link_->Session().IsOpen()) {
        ShowDeviceInformation();
      } else {
        ShowNotConnected();
      }
    });
  });
}

void CPopup_Dev::FillPorts() {
  // The simulator entry always comes first; a listed port with the simulator's number is skipped
  // so it does not appear twice.
  ports_->addItem(Utf8(connection_texts::kSimulatorEntry), kSimulatorPortNumber);
  for (const SerialPortEntry& port : ListSerialPorts(workspace_.Folder())) {
    if (port.number != kSimulatorPortNumber) ports_->addItem(Utf8(port.name), port.number);
  }
  ports_->setCurrentIndex(0);
  const int saved = workspace_.System().com;
  // By number: a port of ports.ini may be listed under the name given there.
  const int found = saved == kSimulatorPortNumber ? 0 : ports_->findData(saved);
  // findData gives -1 for a saved port that is no longer listed, which keeps the simulator entry
  // selected.
  if (found >= 0) ports_->setCurrentIndex(found);
}

QString CPopup_Dev::StateText() const { return state_->text(); }
QString CPopup_Dev::ChosenModelText() const { return model_->text(); }

void CPopup_Dev::ShowNotConnected() {
  state_->setText(Utf8(connection_texts::kNotConnected));
  connect_->setText(connection_texts::Shown(connection_texts::kConnect));
  disconnect_->setEnabled(false);
  icon_->SetImage(kPngLampDisconnected);
  info_->clearContents();
}

void CPopup_Dev::ShowDeviceInformation() {
  state_->setText(Utf8(connection_texts::kConnected));
  const LinkSession& session = link_->Session();
  // The catalogue is searched for the connected device's model ID; if it has no such model,
  // DeviceInfoLines gets a null model.
  const auto lines = DeviceInfoLines(session, workspace_.Models().Find(ConnectedModelId(session)));
  info_->clearContents();
  // Lines beyond the table's rows are dropped instead of new rows being added.
  for (size_t row = 0; row < lines.size() && int(row) < info_->rowCount(); ++row) {
    SetInfoRow(info_, int(row), Utf8(lines[row].first), Utf8(lines[row].second));
  }
  icon_->SetImage(kPngLampConnected);
  disconnect_->setEnabled(true);
  connect_->setText(Utf8(connection_texts::kReconnect));
  NoticeIfModelDiffers();
}

void CPopup_Dev::NoticeIfModelDiffers() {
  // Says nothing when no model has been chosen (code 0).
  if (chosen_ != 0 && chosen_ != ConnectedModelId(link_->Session())) ShowNotice(this, Utf8(main_texts::kModelDiffers));
}

void CPopup_Dev::ConnectClicked() {
  const int port = ports_->currentData().toInt();
  const int device_id = device_ids_->currentIndex() + 1;
  const int baud = bauds_->currentIndex();
  if (!link_ || connecting_) return;
  SystemSettings& ss = workspace_.System();
  // The settings are changed in memory now but written to the file only after a successful
  // connect.
  ss.com = uint8_t(port);
  ss.devID = device_id;
  ss.baud = uint8_t(baud);
  ss.fastLine = fast_line_->isChecked() ? 1 : 0;
  // The exchanges run on the link worker; the dialog waits for the answer without holding the window.
  connecting_ = true;
  connect_->setEnabled(false);
  disconnect_->setEnabled(false);
  // Any open session is closed first, so clicking while connected reconnects.
  link_->Disconnect();
  QPointer<CPopup_Dev> self(this);  // the dialog may be closed before the answer comes
  link_->Connect(port, baud, device_id, ss.fastLine != 0, [this, self](bool connected, const QString& simulator_error) {
    // If the dialog was closed meanwhile, the callback does nothing, and the owner is not
    // refreshed either.
    if (!self) return;
    connecting_ = false;
    connect_->setEnabled(true);
    SystemSettings& saved = workspace_.System();
    if (connected) {
      ShowDeviceInformation();
      SaveDevice(SystemSettingsPath(workspace_.Folder()), saved);
    } else {
      ShowNotConnected();
      ShowNotice(this, ConnectFailureMessage(link_->Session(), simulator_error));
    }
    if (owner_) owner_->RefreshLinkState();
  });
}

void CPopup_Dev::DisconnectClicked() {
  // Ignored while a connect is under way.
  if (!link_ || connecting_) return;
  QPointer<CPopup_Dev> self(this);
  link_->Disconnect([this, self] {
    if (!self) return;
    ShowNotConnected();
    if (owner_) owner_->RefreshLinkState();
  });
}

void CPopup_Dev::ChooseModelClicked() {
  CPopup_DevType tree(workspace_.Models(), this);
  tree.Preselect(chosen_);
  if (tree.exec() != QDialog::Accepted) return;
  chosen_ = tree.ChosenModel();
  model_->setText(Utf8(ModelName(chosen_)));
  // The connected model is compared only while the link client reports a connection.
  if (link_ && link_->Client().Connected() && chosen_ != ConnectedModelId(link_->Session()))
    ShowNotice(this, Utf8(main_texts::kModelDiffers));
}

void CPopup_Dev::CloseClicked() {
  // With no model chosen, closing needs a yes; answering no keeps the dialog open.
  if (chosen_ == 0 && !AskYesNo(this, Utf8(connection_texts::kCloseWithoutModel))) return;
  SystemSettings& ss = workspace_.System();
  // Saved only when the choice differs from the stored model, so closing without a change writes
  // nothing.
  if (chosen_ != uint32_t(ss.devType)) {
    ss.devType = int32_t(chosen_);
    SaveDevice(SystemSettingsPath(workspace_.Folder()), ss);
  }
  accept();
}

}  // namespace zel
