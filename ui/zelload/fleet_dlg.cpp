/*
 * Downloads one package into every ticked serial port at once and shows one table row per
 * controller. OnDownload checks the request, reads the package once into package_ and builds the
 * rows. Start then hands the chosen rows to RunFleetDownload on a std::thread, with a
 * WindowListener that posts each report back to the window by row. results_ holds one FleetResult
 * per row and drives ShowRow, the summary and OnRetryFailed, which reruns only the failed rows
 * with the kept bytes. Finished joins the thread and reopens the buttons; StopAndWait sets cancel_
 * and joins on Esc and destruction.
 */
#include "ui/zelload/fleet_dlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pages/zelload/downloader.h"
#include "pages/zelload/fleet.h"
#include "platform/serial_ports.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"
#include "ui/zelload/zelload_controls.h"

namespace zel {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CQorCtr_FleetDlg", text); }

// Table columns in display order; kColumnCount is their count and sizes kColumnTitles, whose
// entries follow the same order.
enum Column { kColController, kColModel, kColFirmware, kColProgress, kColResult, kColTime, kColumnCount };
constexpr const char* kColumnTitles[kColumnCount] = {"控制器", "型号", "固件", "进度", "结果", "用时"};

QLabel* FieldLabel(const char* text, QWidget* parent) { return ZelloadLabel(Tr(text), parent); }

CMyButton* Button(const char* text, QWidget* parent) { return ZelloadButton(Tr(text), parent); }

// Reports of the downloads, carried to the window by its event queue; the workers never wait for it.
class WindowListener : public FleetListener {
 public:
  // rows maps a target's index in this run to its table row: a retry of rows 1 and 3 passes {1,
  // 3}, so target 1 reports to row 3.
  WindowListener(CQorCtr_FleetDlg* dialog, std::vector<int> rows, std::function<void(int, const FleetResult&)> changed,
                 std::function<void(int, size_t, size_t)> blocks, std::function<void(int, const QString&)> line)
      : dialog_(dialog), rows_(std::move(rows)), changed_(std::move(changed)), blocks_(std::move(blocks)),
        line_(std::move(line)) {}
  void Changed(size_t target, const FleetResult& result) override {
    // The queued lambda carries its own copy of the callback and the row, so it does not need the
    // listener alive when it runs on the dialog's thread.
    QMetaObject::invokeMethod(dialog_, [f = changed_, row = rows_[target], result] { f(row, result); },
                              Qt::QueuedConnection);
  }
  void Line(size_t target, const std::string& line) override {
    QMetaObject::invokeMethod(dialog_, [f = line_, row = rows_[target], text = Utf8(line)] { f(row, text); },
                              Qt::QueuedConnection);
  }
  void Blocks(size_t target, size_t done, size_t total) override {
    QMetaObject::invokeMethod(dialog_, [f = blocks_, row = rows_[target], done, total] { f(row, done, total); },
                              Qt::QueuedConnection);
  }

 private:
  CQorCtr_FleetDlg* dialog_;
  std::vector<int> rows_;
  std::function<void(int, const FleetResult&)> changed_;
  std::function<void(int, size_t, size_t)> blocks_;
  std::function<void(int, const QString&)> line_;
};

}  // namespace

CQorCtr_FleetDlg::CQorCtr_FleetDlg(MessageBox& messages, std::string install_folder, const QString& package, int baud,
                                   bool fast_line, QWidget* parent)
    : QDialog(parent), messages_(messages), install_folder_(std::move(install_folder)) {
  setWindowTitle(Tr(kFleetCaption));
  BuildControls();
  // The caller's baud is preselected only when it is one of the list's rates; otherwise the
  // default stays.
  const int baud_index = baud_->findData(baud);
  if (baud_index >= 0) baud_->setCurrentIndex(baud_index);
  fast_line_->setChecked(fast_line);
  ApplyPopupColours(this, PaletteColour(Colour::PageBackground));
  if (!package.isEmpty()) ChoosePackage(package);
}

// Cancels and joins the worker, so the thread has ended before the dialog's members go.
CQorCtr_FleetDlg::~CQorCtr_FleetDlg() { StopAndWait(); }

void CQorCtr_FleetDlg::BuildControls() {
  ports_ = new QListWidget(this);
  ports_->setFont(SongFont(16));
  ports_->setAccessibleName(Tr("串口"));
  ports_->setMaximumWidth(240);
  for (const SerialPortEntry& entry : ListSerialPorts(install_folder_)) {
    auto* item = new QListWidgetItem(Utf8(entry.name), ports_);
    // Each item keeps the port number in UserRole and its device path in UserRole + 1; OnDownload
    // and TickPort read them back.
    item->setData(Qt::UserRole, entry.number);
    item->setData(Qt::UserRole + 1, Utf8(entry.path));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }

  baud_ = new XPComboBox(this);
  for (int rate : kDownloaderBaudRates) baud_->addItem(QString::number(rate), rate);
  baud_->setCurrentIndex(kDownloaderDefaultBaudIndex);
  baud_->setAccessibleName(Tr("波特率"));
  device_id_ = new XPComboBox(this);
  for (int id = 1; id <= kDownloaderMaxDeviceId; ++id) device_id_->addItem(QString::number(id));
  device_id_->setAccessibleName(Tr("设备ID"));
  for (XPComboBox* box : {baud_, device_id_}) {
    box->setFont(SongFont(16));
    box->setMinimumWidth(110);
  }
  fast_line_ = new QCheckBox(Tr("快速通信"), this);
  fast_line_->setFont(SongFont(16));
  fast_line_->setAccessibleName(Tr("快速通信"));
  path_ = new CMyEdit(this);
  path_->setReadOnly(true);
  path_->setFont(SongFont(16));
  path_->setAccessibleName(Tr("zelExe文件"));
  choose_ = Button("选择", this);
  password_ = new CMyEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setFont(SongFont(16));
  password_->setAccessibleName(Tr("下载密码"));
  download_ = Button("下载", this);
  retry_ = Button("重试失败的", this);
  // Retry is enabled only by Finished, when the last run left failures.
  retry_->setEnabled(false);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->addWidget(FieldLabel("波特率：", this), 0, 0);
  grid->addWidget(baud_, 0, 1);
  grid->addWidget(FieldLabel("设备ID：", this), 0, 2);
  grid->addWidget(device_id_, 0, 3);
  grid->addWidget(fast_line_, 0, 4);
  grid->addWidget(FieldLabel("zelExe文件：", this), 1, 0);
  grid->addWidget(path_, 1, 1, 1, 4);
  grid->addWidget(choose_, 1, 5);
  grid->addWidget(FieldLabel("下载密码：", this), 2, 0);
  grid->addWidget(password_, 2, 1, 1, 2);
  grid->addWidget(download_, 2, 4);
  grid->addWidget(retry_, 2, 5);
  // Column 4 takes the spare width; the path field spans columns 1 to 4.
  grid->setColumnStretch(4, 1);

  table_ = new QTableWidget(0, kColumnCount, this);
  table_->setFont(SongFont(15));
  table_->setAccessibleName(Tr("下载结果"));
  QStringList titles;
  for (const char* title : kColumnTitles) titles << Tr(title);
  table_->setHorizontalHeaderLabels(titles);
  table_->verticalHeader()->setVisible(false);
  // Cells are for display only; the rows are filled by code.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The progress column keeps a fixed width for its bars and the result column takes what is left.
  table_->horizontalHeader()->setSectionResizeMode(kColProgress, QHeaderView::Fixed);
  table_->horizontalHeader()->setSectionResizeMode(kColResult, QHeaderView::Stretch);
  table_->setColumnWidth(kColProgress, 200);
  table_->horizontalHeader()->setStyleSheet("QHeaderView::section { color: #000000; background: #E8E8E8; }");
  // A failed row's result keeps its whole text (what the controller now holds) on a second line.
  table_->setWordWrap(true);
  summary_ = new QLabel(this);
  summary_->setFont(SongFont(16));
  lines_ = new QListWidget(this);
  lines_->setFont(SongFont(14));
  lines_->setAccessibleName(Tr("下载信息"));
  lines_->setMaximumHeight(110);

  auto* right = new QVBoxLayout;
  right->addLayout(grid);
  right->addWidget(table_, 1);
  right->addWidget(summary_);
  right->addWidget(lines_);
  auto* left = new QVBoxLayout;
  left->addWidget(FieldLabel("串口：", this));
  left->addWidget(ports_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(14);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  connect(choose_, &QPushButton::clicked, this, &CQorCtr_FleetDlg::OnChoose);
  connect(download_, &QPushButton::clicked, this, &CQorCtr_FleetDlg::OnDownload);
  connect(retry_, &QPushButton::clicked, this, &CQorCtr_FleetDlg::OnRetryFailed);
}

bool CQorCtr_FleetDlg::TickPort(int number) {
  for (int i = 0; i < ports_->count(); ++i) {
    // Ticks the first entry with that number; false when none carries it.
    if (ports_->item(i)->data(Qt::UserRole).toInt() != number) continue;
    ports_->item(i)->setCheckState(Qt::Checked);
    return true;
  }
  return false;
}

// Only the path is taken here; the file is read when a download starts.
void CQorCtr_FleetDlg::ChoosePackage(const QString& path) { path_->setText(path); }

void CQorCtr_FleetDlg::OnChoose() {
  const QString path = QFileDialog::getOpenFileName(this, Tr("选择"), QFileInfo(path_->text()).path(),
                                                    Tr("zelExe文件(*.zelExe)") + ";;" + Tr("所有文件(*.*)"));
  if (!path.isEmpty()) ChoosePackage(path);
}

QStringList CQorCtr_FleetDlg::MessageLines() const {
  QStringList lines;
  for (int i = 0; i < lines_->count(); ++i) lines << lines_->item(i)->text();
  return lines;
}

void CQorCtr_FleetDlg::OnDownload() {
  std::vector<FleetTarget> ticked;
  for (int i = 0; i < ports_->count(); ++i) {
    const QListWidgetItem* item = ports_->item(i);
    // Targets follow the list's order, each with its label, device path and port number.
    if (item->checkState() == Qt::Checked)
      ticked.push_back({item->text().toStdString(), item->data(Qt::UserRole + 1).toString().toStdString(),
                        item->data(Qt::UserRole).toInt()});
  }
  std::string line;
  // A refusal is shown as one message line and leaves the previous table as it was.
  if (!CheckFleetStart(ticked.size(), running_, path_->text().toStdString(), password_->text().toStdString(), line)) {
    lines_->addItem(Utf8(line));
    return;
  }
  // The package is read and checked once, before any controller is touched.
  const FleetPackageCheck check = CheckFleetPackage(path_->text().toStdString());
  if (!check.ok) {
    lines_->addItem(Utf8(check.reason));
    return;
  }
  // A notice is shown but does not stop the run.
  if (!check.notice.empty()) lines_->addItem(Utf8(check.notice));
  package_ = check.bytes;  // a retry sends the same bytes
  targets_ = std::move(ticked);
  results_.assign(targets_.size(), FleetResult{});
  // Emptying the table first drops the cells and bars of the last run before the new rows are
  // made.
  table_->setRowCount(0);
  table_->setRowCount(int(targets_.size()));
  std::vector<int> rows;
  for (int row = 0; row < int(targets_.size()); ++row) {
    table_->setItem(row, kColController, new QTableWidgetItem(Utf8(targets_[size_t(row)].label)));
    // Every text cell gets an empty item now, since ShowRow and the line report set text on items
    // they expect to exist.
    for (int column : {kColModel, kColFirmware, kColResult, kColTime}) table_->setItem(row, column, new QTableWidgetItem);
    auto* bar = new QProgressBar(table_);
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setAccessibleName(Tr("进度"));
    table_->setCellWidget(row, kColProgress, bar);
    rows.push_back(row);
  }
  // A first run covers every row, 0 to n - 1.
  Start(rows);
}

void CQorCtr_FleetDlg::OnRetryFailed() {
  if (running_) return;
  std::vector<int> rows;
  // FailedTargets gives row indices, as results_ is indexed by table row.
  for (size_t row : FailedTargets(results_)) rows.push_back(int(row));
  if (rows.empty()) return;
  for (int row : rows) {
    // Each failed row gets a fresh result and an empty bar before the rerun, and ShowRow redraws
    // it from that fresh result.
    results_[size_t(row)] = FleetResult{};
    static_cast<QProgressBar*>(table_->cellWidget(row, kColProgress))->setValue(0);
    ShowRow(row);
  }
  Start(rows);
}

void CQorCtr_FleetDlg::Start(const std::vector<int>& rows) {
  std::vector<FleetTarget> targets;
  // A retry reads baud, device ID, password and fast option from the fields again but sends the
  // bytes kept in package_.
  for (int row : rows) targets.push_back(targets_[size_t(row)]);
  auto request = std::make_shared<FleetRequest>(
      ZelloadFleetRequest(std::move(targets), path_->text().toStdString(), package_, password_->text().toStdString(),
                          baud_->currentData().toInt(), device_id_->currentIndex() + 1, fast_line_->isChecked()));
  request->install_folder = install_folder_;
  // The worker reads cancel_ through this pointer; it is cleared before the thread starts, so an
  // earlier stop does not end the new run at once.
  request->cancel = &cancel_;
  cancel_ = false;
  running_ = true;
  download_->setEnabled(false);
  retry_->setEnabled(false);
  summary_->clear();
  run_rows_ = rows;
  auto listener = std::make_shared<WindowListener>(
      this, rows,
      [this](int row, const FleetResult& result) {
        // Runs on the window's thread; a new result replaces the row's old one and redraws the
        // row.
        results_[size_t(row)] = result;
        ShowRow(row);
      },
      [this](int row, size_t done, size_t total) {
        auto* bar = static_cast<QProgressBar*>(table_->cellWidget(row, kColProgress));
        bar->setRange(0, int(total));
        bar->setValue(int(done));
      },
      [this](int row, const QString& line) { table_->item(row, kColResult)->setText(line); });
  // A std::thread that is still joinable must be joined before it is assigned, or the assignment
  // terminates the program.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, request, listener] {
    RunFleetDownload(*request, *listener);
    // Posting Finished is the thread's last step, so the join there returns promptly.
    QMetaObject::invokeMethod(this, [this] { Finished(); }, Qt::QueuedConnection);
  });
}

void CQorCtr_FleetDlg::ShowRow(int row) {
  const FleetRowTexts texts = FleetRowTextsOf(results_[size_t(row)]);
  table_->item(row, kColModel)->setText(Utf8(texts.model));
  table_->item(row, kColFirmware)->setText(Utf8(texts.firmware));
  if (results_[size_t(row)].outcome != FleetOutcome::kRunning) table_->item(row, kColResult)->setText(Utf8(texts.result));
  table_->item(row, kColTime)->setText(Utf8(texts.time));
  // Waiting, running and succeeded rows keep the normal text colour; every other outcome counts as
  // failed and is drawn orange.
  const bool failed = results_[size_t(row)].outcome != FleetOutcome::kSucceeded &&
                      results_[size_t(row)].outcome != FleetOutcome::kRunning &&
                      results_[size_t(row)].outcome != FleetOutcome::kWaiting;
  table_->item(row, kColResult)->setForeground(failed ? QColor(0xFF, 0xC8, 0x70) : palette().color(QPalette::Text));
  // A failed result wraps onto a second line, so the row height follows its text.
  table_->resizeRowToContents(row);
}

void CQorCtr_FleetDlg::Finished() {
  if (worker_.joinable()) worker_.join();
  running_ = false;
  download_->setEnabled(true);
  // Retry is offered only when some row failed; FleetEnded reports true when none did.
  retry_->setEnabled(!FailedTargets(results_).empty());
  summary_->setText(Utf8(FleetSummaryText(results_)));
  table_->resizeColumnToContents(kColController);
  emit FleetEnded(FailedTargets(results_).empty());
}

void CQorCtr_FleetDlg::StopAndWait() {
  // cancel_ is set even when nothing runs; the join is skipped when there is no thread.
  cancel_ = true;
  // Every download stops before its next block; the window waits only for that.
  if (worker_.joinable()) worker_.join();
}

void CQorCtr_FleetDlg::reject() {
  // On Esc the dialog waits for the downloads to stop before it closes.
  StopAndWait();
  QDialog::reject();
}

}  // namespace zel
