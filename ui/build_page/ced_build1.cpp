/*
 * Builds the build-and-download page and forwards its buttons to a BuildPage presenter. The page
 * also serves as that presenter's view. The presenter calls back through the private BuildPageView
 * overrides to add message lines, show the package and progress, ask about overwriting and report
 * state changes. Its calls from workers are queued onto this widget's thread. Download jobs from
 * the presenter go to the link worker, and on completion DownloadEnded is called. The destructor
 * cancels and settles any running download before it releases the presenter.
 */
#include "ui/build_page/ced_build1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>

#include <ctime>

#include "link/link_session.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// Texts are looked up under the "CED_Build1" translation context. The std::string overload serves
// the messages the presenter produces.
QString Tr(const char* text) { return QCoreApplication::translate("CED_Build1", text); }
QString Tr(const std::string& text) { return QCoreApplication::translate("CED_Build1", text.c_str()); }

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(SongFont(16));
  return label;
}

CMyEdit* NameField(QWidget* parent) {
  auto* edit = new CMyEdit(parent);
  edit->setFont(SongFont(16));
  // Build and program names are capped at kBuildNameMaxChars characters as typed.
  edit->setMaxLength(int(kBuildNameMaxChars));
  return edit;
}

CMyButton* Button(const QString& text, QWidget* parent, int width) {
  auto* button = new CMyButton(text, parent);
  button->setFont(SongFont(16));
  button->setFixedSize(width, 34);
  return button;
}

}  // namespace

CED_Build1::CED_Build1(PageContext& context, const QString& label, QWidget* parent) : CMyDlg(parent), context_(context) {
  setObjectName(label);
  SetDesignedSize(QSize(1000, 690));
  // Worker reports reach the page in the order they were sent; none is run once the page is gone.
  BuildPageView& view = *this;
  presenter_ = std::make_unique<BuildPage>(*context.workspace, *context.builds, view, [this](std::function<void()> call) {
    // The call is queued on this widget, so presenter reports from any thread run later on the
    // window thread, one after another.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
  });
  // The saved selection fills the program fields and the package name below.
  const BuildSelection& selection = presenter_->Selection();

  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);

  auto* threads = new QHBoxLayout;
  threads->setSpacing(16);
  for (int thread = 0; thread < 2; ++thread) {
    auto* box = new CMyGroupBox(Tr(thread == 0 ? "主线程1选择" : "主线程2选择"), Content());
    box->setFont(SongFont(16));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(12, 18, 12, 8);
    grid->setVerticalSpacing(4);
    for (int position = 0; position < kSlotsPerThread; ++position) {
      // Slots run through thread 1, then thread 2. With eight slots a thread, the third field of
      // thread 2 is slot 10.
      const int slot = thread * kSlotsPerThread + position;
      CMyEdit* field = NameField(box);
      field->setText(Utf8(selection.slot_programs[size_t(slot)]));
      program_fields_[size_t(slot)] = field;
      CMyButton* choose = Button(QStringLiteral("..."), box, 44);
      choose->setFixedHeight(28);  // eight rows a thread, and room left for the message list
      // The slot is captured by value, so each button fills its own field.
      connect(choose, &QPushButton::clicked, this, [this, slot] { OnChooseProgram(slot); });
      grid->addWidget(Label(Tr("程序%1：").arg(position + 1), box), position, 0);
      grid->addWidget(field, position, 1);
      grid->addWidget(choose, position, 2);
    }
    threads->addWidget(box, 1);
  }
  layout->addLayout(threads);

  auto* build_row = new QHBoxLayout;
  name_field_ = NameField(Content());
  name_field_->setText(Utf8(selection.package_name));
  build_button_ = Button(Tr("生成zelExe文件"), Content(), 170);
  build_row->addWidget(Label(Tr("生成文件名："), Content()));
  build_row->addWidget(name_field_, 1);
  build_row->addWidget(build_button_);
  layout->addLayout(build_row);

  auto* package_row = new QHBoxLayout;
  package_field_ = NameField(Content());
  // Filled only through ShowPackage, after the presenter accepts a package.
  package_field_->setReadOnly(true);
  CMyButton* choose_package = Button(Tr("选择zelExe文件"), Content(), 170);
  package_row->addWidget(Label(Tr("zelExe文件："), Content()));
  package_row->addWidget(package_field_, 1);
  package_row->addWidget(choose_package);
  layout->addLayout(package_row);

  auto* download_row = new QHBoxLayout;
  password_field_ = new CMyEdit(Content());
  password_field_->setFont(SongFont(16));
  password_field_->setEchoMode(QLineEdit::Password);
  password_field_->setFixedWidth(150);
  download_button_ = Button(Tr("下载zelExe程序"), Content(), 170);
  configuration_button_ = Button(Tr("下载当前系统配置"), Content(), 190);
  trial_button_ = Button(Tr("测试程序"), Content(), 120);
  trial_button_->hide();  // a hidden button: the trial download of the last build
  cancel_button_ = Button(Tr("取消下载"), Content(), 120);
  // Enabled by StateChanged only while a download runs.
  cancel_button_->setEnabled(false);
  download_row->addWidget(Label(Tr("下载密码："), Content()));
  download_row->addWidget(password_field_);
  download_row->addStretch(1);
  download_row->addWidget(download_button_);
  download_row->addWidget(configuration_button_);
  download_row->addWidget(trial_button_);
  download_row->addWidget(cancel_button_);
  layout->addLayout(download_row);

  layout->addWidget(Label(Tr("提示信息："), Content()));
  lines_ = new CMyListBox(Content());
  lines_->setFont(SongFont(16));
  layout->addWidget(lines_, 1);
  progress_ = new QProgressBar(Content());
  progress_->setFont(SongFont(14));
  // A 0..1 range at value 0 shows an empty bar before any progress is reported.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  layout->addWidget(progress_);

  connect(build_button_, &QPushButton::clicked, this, &CED_Build1::OnBuild);
  connect(choose_package, &QPushButton::clicked, this, &CED_Build1::OnChoosePackage);
  connect(download_button_, &QPushButton::clicked, this,
          [this] { Run(presenter_->PressPackageDownload(Connected(), password_field_->text().toStdString())); });
  connect(configuration_button_, &QPushButton::clicked, this,
          [this] { Run(presenter_->PressConfigurationDownload(Connected(), uint32_t(std::time(nullptr)))); });
  connect(trial_button_, &QPushButton::clicked, this, [this] { Run(presenter_->PressTrialDownload(Connected())); });
  connect(cancel_button_, &QPushButton::clicked, this, [this] { presenter_->CancelDownload(); });
}

CED_Build1::~CED_Build1() {
  // The download's job holds the presenter: it stops before its next block and ends first.
  if (presenter_->Downloading()) {
    // Settle is reached only when a download was running at destruction.
    presenter_->CancelDownload();
    context_.link->Settle();
  }
  presenter_.reset();  // a build of this page ends while the page can still take its reports
}

// A page without a link counts as not connected.
bool CED_Build1::Connected() const { return context_.link != nullptr && context_.link->Connected(); }

QStringList CED_Build1::MessageLines() const {
  QStringList lines;
  for (int i = 0; i < lines_->count(); ++i) lines << lines_->item(i)->text();
  return lines;
}

void CED_Build1::AddLine(const std::string& line) {
  // Each line is translated before it is shown, and the list scrolls so the newest line stays
  // visible.
  lines_->addItem(Tr(line));
  lines_->scrollToBottom();
}

void CED_Build1::ClearLines() { lines_->clear(); }

// Returns the user's answer to the overwrite question.
bool CED_Build1::AskOverwrite() { return context_.messages->Ask(this, Tr(kOverwriteQuestion), MessageTitle::Notice); }

void CED_Build1::ShowPackage(const std::string& name) { package_field_->setText(Utf8(name)); }

void CED_Build1::ShowProgress(size_t done, size_t total) {
  // The bar is drawn with the window's next paint: QProgressBar repaints at once on most new
  // values, and a repaint for every block held the window up for many milliseconds.
  progress_->setUpdatesEnabled(false);
  // A total of zero would give a 0..0 range, which QProgressBar draws as a busy indicator, so the
  // range falls back to 0..1. Example: 3 of 10 blocks shows 30%.
  progress_->setRange(0, total == 0 ? 1 : int(total));
  progress_->setValue(int(done));
  progress_->setUpdatesEnabled(true);
}

void CED_Build1::StateChanged() {
  // Cancel is enabled only while a download runs. The Busy signal covers builds as well.
  cancel_button_->setEnabled(presenter_->Downloading());
  emit Busy(presenter_->Busy());
}

void CED_Build1::OnBuild() {
  std::array<std::string, kSlotCount> programs;
  // Every slot is passed, empty ones included.
  for (int slot = 0; slot < kSlotCount; ++slot) programs[size_t(slot)] = program_fields_[size_t(slot)]->text().toStdString();
  // Model 0 is sent when no controller is connected.
  const uint32_t model = Connected() ? context_.link->Session().Identity().model_id : 0;
  presenter_->PressBuild(name_field_->text().toStdString(), programs, model);
}

void CED_Build1::OnChooseProgram(int slot) {
  std::string name;
  ChooserFileType type = ChooserFileType::kProgram;
  // The chooser may report a different file type through `type`. Only a program choice fills the
  // field.
  if (ChooseFile(context_, this, ChooserFileType::kProgram, FilePurpose::kChooseName, name, &type) &&
      type == ChooserFileType::kProgram)
    program_fields_[size_t(slot)]->setText(Utf8(name));
}

void CED_Build1::OnChoosePackage() {
  std::string name;
  if (ChooseFile(context_, this, ChooserFileType::kPackage, FilePurpose::kOpen, name)) presenter_->ChoosePackage(name);
}

bool CED_Build1::OfferPackage(const std::string& path) {
  const QFileInfo file(Utf8(path));
  // completeBaseName drops only the last suffix, so "a.b.zelExe" gives "a.b".
  const std::string name = file.completeBaseName().toStdString();
  const QFileInfo own(Utf8(JoinPath(JoinPath(context_.workspace->Folder(), "build"), name + ".zelExe")));
  // Canonical paths resolve links and relative parts, so the same file named another way still
  // matches. The exists check keeps a missing own file from matching.
  if (own.exists() && own.canonicalFilePath() == file.canonicalFilePath()) {
    presenter_->ChoosePackage(name);
    return true;
  }
  context_.messages->Show(this, Tr("只能下载本软件编译文件夹中的程序包。“%1”不在其中，请用 zelload 下载它。").arg(Utf8(path)));
  return false;
}

void CED_Build1::Run(BuildPage::LinkJob job) {
  // An empty job means the presenter declined the press, so nothing is started.
  if (!job) return;
  context_.link->Run(this, std::move(job), [this] { presenter_->DownloadEnded(); });
}

}  // namespace zel
