/*
 * Runs the single-controller download dialog over an EditorLink. OnConnect opens the line at the
 * chosen port, baud and device ID, and its callback refreshes the identity fields through
 * ShowDevice. OnDownload checks the start conditions, then runs RunPackageDownload through the
 * link's client, whose line and block reports return to the window by queued calls. busy_ and
 * cancel_ are atomics shared with that work: busy_ refuses a second start, and cancel_ asks the
 * running download to stop, which closing, Esc, disconnecting and the destructor use.
 */
#include "ui/zelload/download_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

#include "pages/zelload/downloader.h"
#include "platform/serial_ports.h"
#include "ui/connection_texts.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"
#include "ui/zelload/zelload_controls.h"
#include "ui/zelload/fleet_dlg.h"

namespace zel {

namespace {

// Every text of this dialog is looked up under the context CQorCtr_DownloadDlg.
QString Tr(const char* text) { return QCoreApplication::translate("CQorCtr_DownloadDlg", text); }

QLabel* FieldLabel(const char* text, QWidget* parent) { return ZelloadLabel(Tr(text), parent); }

CMyEdit* ReadOnlyField(QWidget* parent) {
  auto* edit = new CMyEdit(parent);
  edit->setReadOnly(true);
  edit->setFont(SongFont(16));
  return edit;
}

CMyButton* Button(const char* text, QWidget* parent) { return ZelloadButton(Tr(text), parent); }

}  // namespace

// Members start in their declared order, so link_ is built after install_folder_ and reads that
// member; the parameter has already been moved from.
CQorCtr_DownloadDlg::CQorCtr_DownloadDlg(MessageBox& messages, std::string install_folder, const QString& package,
                                         const QString& simulator_program, QWidget* parent)
    : QDialog(parent),
      messages_(messages),
      install_folder_(std::move(install_folder)),
      simulator_program_(simulator_program),
      link_(install_folder_, simulator_program.toStdString(), std::string(), nullptr, this) {
  // The line starts without the fast option, matching the unchecked box.
  link_.SetLineOptions(DownloaderExchangeOptions(false), kDownloaderGapMs);
  setWindowTitle(Tr(kDownloaderCaption));
  setAcceptDrops(true);
  BuildControls();
  ApplyPopupColours(this, PaletteColour(Colour::PageBackground));
  if (!package.isEmpty()) ChoosePackage(package);
}

CQorCtr_DownloadDlg::~CQorCtr_DownloadDlg() {
  // A running download is cancelled and waited for before the link closes under it.
  StopDownloadAndWait();
  link_.Close();
}

void CQorCtr_DownloadDlg::BuildControls() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);

  port_ = new XPComboBox(this);
  // Each port entry carries its number as item data; SelectPort and OnConnect read it back.
  for (const SerialPortEntry& entry : ListSerialPorts(install_folder_)) port_->addItem(Utf8(entry.name), entry.number);
  // The simulator is offered only when its program path is set and the file exists, under the data
  // kSimulatorEntry.
  if (!simulator_program_.isEmpty() && QFileInfo::exists(simulator_program_))
    port_->addItem(Tr("模拟器"), kSimulatorEntry);
  baud_ = new XPComboBox(this);
  for (int rate : kDownloaderBaudRates) baud_->addItem(QString::number(rate), rate);
  baud_->setCurrentIndex(kDownloaderDefaultBaudIndex);
  device_id_ = new XPComboBox(this);
  // Items carry no data; the ID is the index plus one, so the first item is ID 1.
  for (int id = 1; id <= kDownloaderMaxDeviceId; ++id) device_id_->addItem(QString::number(id));
  fast_line_ = new QCheckBox(Tr("快速通信"), this);
  fast_line_->setFont(SongFont(16));
  fast_line_->setToolTip(Tr("回复一到完整的帧就结束，不再等待线路静默"));
  connect_ = ZelloadButton(connection_texts::Shown(connection_texts::kConnect), this);
  for (XPComboBox* box : {port_, baud_, device_id_}) {
    box->setFont(SongFont(16));
    box->setMinimumWidth(110);
  }

  // The grid has eight columns, 0 to 7; the connect, choose and download buttons all sit in the
  // last one.
  int row = 0;
  grid->addWidget(FieldLabel("串口：", this), row, 0);
  grid->addWidget(port_, row, 1);
  grid->addWidget(FieldLabel("波特率：", this), row, 2);
  grid->addWidget(baud_, row, 3);
  grid->addWidget(FieldLabel("设备ID：", this), row, 4);
  grid->addWidget(device_id_, row, 5);
  grid->addWidget(fast_line_, row, 6);
  grid->addWidget(connect_, row, 7);

  ++row;
  model_ = ReadOnlyField(this);
  axes_ = ReadOnlyField(this);
  firmware_ = ReadOnlyField(this);
  date_ = ReadOnlyField(this);
  grid->addWidget(FieldLabel("型号：", this), row, 0);
  grid->addWidget(model_, row, 1);
  grid->addWidget(FieldLabel("可控轴数：", this), row, 2);
  grid->addWidget(axes_, row, 3);
  grid->addWidget(FieldLabel("固件版本：", this), row, 4);
  grid->addWidget(firmware_, row, 5);
  grid->addWidget(FieldLabel("更新日期：", this), row, 6);
  grid->addWidget(date_, row, 7);

  ++row;
  path_ = ReadOnlyField(this);
  choose_ = Button("选择", this);
  grid->addWidget(FieldLabel("zelExe文件：", this), row, 0);
  grid->addWidget(path_, row, 1, 1, 6);
  grid->addWidget(choose_, row, 7);

  ++row;
  summary_ = new QLabel(this);
  summary_->setFont(SongFont(14));
  grid->addWidget(summary_, row, 1, 1, 7);

  ++row;
  password_ = new CMyEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setFont(SongFont(16));
  download_ = Button("下载", this);
  fleet_ = Button("多台下载…", this);
  grid->addWidget(FieldLabel("下载密码：", this), row, 0);
  grid->addWidget(password_, row, 1, 1, 2);
  grid->addWidget(fleet_, row, 6);
  grid->addWidget(download_, row, 7);

  lines_ = new CMyListBox(this);
  lines_->setFont(SongFont(16));
  progress_ = new QProgressBar(this);
  // A range of 0 to 1 at value 0 shows an empty bar until the first block count sets the real
  // range.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setFont(SongFont(14));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->addLayout(grid);
  layout->addWidget(lines_, 1);
  layout->addWidget(progress_);

  connect(connect_, &QPushButton::clicked, this, &CQorCtr_DownloadDlg::OnConnect);
  connect(choose_, &QPushButton::clicked, this, &CQorCtr_DownloadDlg::OnChoose);
  connect(download_, &QPushButton::clicked, this, &CQorCtr_DownloadDlg::OnDownload);
  connect(fleet_, &QPushButton::clicked, this, &CQorCtr_DownloadDlg::OnFleet);
  connect(fast_line_, &QCheckBox::toggled, this, [this](bool on) {
    // A toggle changes the open session's exchange options through a job handed to the link
    // client, so it applies to the current line without connecting again.
    link_.Client().Run(this, [on](LinkSession& s) { s.SetOptions(DownloaderExchangeOptions(on)); });
  });
}

QStringList CQorCtr_DownloadDlg::MessageLines() const {
  QStringList lines;
  for (int i = 0; i < lines_->count(); ++i) lines << lines_->item(i)->text();
  return lines;
}

bool CQorCtr_DownloadDlg::SelectPort(int number) {
  const int index = port_->findData(number);
  // findData gives -1 when no entry carries the number, for example the simulator when its program
  // is absent.
  if (index < 0) return false;
  port_->setCurrentIndex(index);
  return true;
}

void CQorCtr_DownloadDlg::AddLine(const QString& line) {
  lines_->addItem(line);
  lines_->scrollToBottom();
}

void CQorCtr_DownloadDlg::ShowDevice() {
  const LinkSession& session = link_.Session();
  // A closed session shows the fields made from a default ControllerIdentity in place of the last
  // controller's; the connect button's text follows the same open state.
  const DeviceFields fields = DeviceFieldsOf(session.IsOpen() ? session.Identity() : ControllerIdentity{});
  model_->setText(Utf8(fields.model));
  axes_->setText(Utf8(fields.axes));
  firmware_->setText(Utf8(fields.firmware));
  date_->setText(Utf8(fields.date));
  connect_->setText(connection_texts::Shown(session.IsOpen() ? connection_texts::kDisconnect : connection_texts::kConnect));
}

void CQorCtr_DownloadDlg::OnConnect() {
  // A pending connect or disconnect ignores further clicks; with the line open the same button
  // disconnects.
  if (connecting_) return;
  if (link_.Session().IsOpen()) {
    Disconnect();
    return;
  }
  connecting_ = true;
  const int number = port_->currentData().toInt();
  // The simulator entry's -1 is mapped to the simulator's own port number; the device ID is the
  // list index plus one.
  const int port_number = number == kSimulatorEntry ? kSimulatorPortNumber : number;
  link_.ConnectAtBaud(port_number, baud_->currentData().toInt(), device_id_->currentIndex() + 1,
                      fast_line_->isChecked(), [this](bool connected, const QString&) {
                        // Runs when the attempt settles: it frees the button, refreshes the
                        // fields, reports a failure in a box and emits LinkSettled.
                        connecting_ = false;
                        ShowDevice();
                        if (!connected) messages_.Show(this, Tr(kDownloaderCannotConnectBox), MessageTitle::Notice);
                        emit LinkSettled(connected);
                      });
}

void CQorCtr_DownloadDlg::StopDownloadAndWait() {
  if (!busy_.load()) return;
  // cancel_ is set first so the download that Settle waits behind ends at its next block instead
  // of running to its end.
  cancel_ = true;
  // The worker stops before its next block; the port stays open under it until then.
  link_.Client().Settle();
}

void CQorCtr_DownloadDlg::Disconnect() {
  if (busy_.load()) cancel_ = true;  // the close waits behind the download in the worker's queue
  // Marks the link busy so OnConnect ignores clicks until the close reports back.
  connecting_ = true;
  link_.Disconnect([this] {
    connecting_ = false;
    ShowDevice();
    messages_.Show(this, Tr(kDownloaderDisconnectedBox), MessageTitle::Notice);
    emit LinkSettled(false);
  });
}

void CQorCtr_DownloadDlg::ChoosePackage(const QString& path) {
  path_->setText(path);
  PackageSummary summary;
  std::string line;
  // When the header cannot be read the summary is cleared and the reason goes to the message list;
  // the path stays in the field either way.
  if (ReadPackageSummary(path.toStdString(), summary, line)) {
    summary_->setText(Utf8(PackageSummaryText(summary)));
  } else {
    summary_->clear();
    AddLine(Utf8(line));
  }
}

void CQorCtr_DownloadDlg::OnChoose() {
  // The file dialog opens in the folder of the current path; a cancelled dialog returns an empty
  // path and changes nothing.
  const QString path = QFileDialog::getOpenFileName(this, Tr("选择"), QFileInfo(path_->text()).path(),
                                                    Tr("zelExe文件(*.zelExe)") + ";;" + Tr("所有文件(*.*)"));
  if (!path.isEmpty()) ChoosePackage(path);
}

void CQorCtr_DownloadDlg::OnDownload() {
  DownloadPassword password;
  std::string line;
  // Given the open state, the busy flag, the path and the typed password, CheckDownloadStart
  // either fills password or gives a line to show in the list.
  if (!CheckDownloadStart(link_.Session().IsOpen(), busy_.load(), path_->text().toStdString(), password_->text().toStdString(),
                          password, line)) {
    AddLine(Utf8(line));
    return;
  }
  // busy_ is set here on the window's thread, before the work is queued, so a second click is
  // refused at once.
  busy_ = true;
  cancel_ = false;
  progress_->setRange(0, 1);
  progress_->setValue(0);
  PackageDownload download;
  download.path = path_->text().toStdString();
  download.password = password;
  // The worker reads cancel_ through this pointer; the dialog waits for the download before it is
  // destroyed, so the pointer stays valid.
  download.cancel = &cancel_;
  // Lines and block counts reach the window by its event queue; the worker never waits for it.
  download.line = [this](const std::string& text) {
    QMetaObject::invokeMethod(this, [this, text = Utf8(text)] { AddLine(text); }, Qt::QueuedConnection);
  };
  download.blocks = [this](size_t done, size_t total) {
    QMetaObject::invokeMethod(
        this,
        [this, done, total] {
          // The bar's range is the block total, so 12 of 40 blocks shows 30 percent.
          progress_->setRange(0, int(total));
          progress_->setValue(int(done));
        },
        Qt::QueuedConnection);
  };
  // The result is shared by the job, which sets it, and the completion callback, which reads it,
  // each holding its own copy of the pointer.
  auto ok = std::make_shared<bool>(false);
  link_.Client().Run(this, [download, ok](LinkSession& s) { *ok = RunPackageDownload(s, download); },
                     [this, ok] {
                       busy_ = false;
                       emit DownloadEnded(*ok);
                     });
}

void CQorCtr_DownloadDlg::OnFleet() {
  // The fleet dialog is modal and starts with this dialog's package path, baud and fast option;
  // exec returns when it closes.
  CQorCtr_FleetDlg fleet(messages_, install_folder_, path_->text(), baud_->currentData().toInt(),
                         fast_line_->isChecked(), this);
  fleet.resize(1100, 600);
  fleet.exec();
}

void CQorCtr_DownloadDlg::closeEvent(QCloseEvent* event) {
  // Closing during a download cancels it and waits rather than refusing to close.
  StopDownloadAndWait();
  QDialog::closeEvent(event);
}

void CQorCtr_DownloadDlg::reject() {
  StopDownloadAndWait();
  QDialog::reject();
}

void CQorCtr_DownloadDlg::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only a single local file that looks like a package is accepted, so an accepted drop brings
  // exactly one URL.
  if (urls.size() == 1 && urls.front().isLocalFile() && LooksLikePackage(urls.front().toLocalFile().toStdString()))
    event->acceptProposedAction();
}

void CQorCtr_DownloadDlg::dropEvent(QDropEvent* event) {
  // A drop follows only an accepted enter, so front() is the one URL checked there.
  ChoosePackage(event->mimeData()->urls().front().toLocalFile());
  event->acceptProposedAction();
}

}  // namespace zel
