// A program using every built-in instruction type written in the program editor alone: each line
// taken from the palette, its dialog filled as a user fills it (typing, radios, lists, the choosers
// for ports, variables, programs and parameters) and confirmed; the repeated entry that follows is
// cancelled. The sub-program it calls is written the same way. Both are saved through the program
// actions, built into a package ("生成成功！") and downloaded into zelsim, which then holds the
// package's program part byte for byte.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "compile/build_messages.h"
#include "compile/package.h"
#include "core/program_file.h"
#include "pages/editor/program_actions.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "services/build_service.h"
#include "services/download.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui_e2e/machine_workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/dialogs/cmd_dlg.h"
#include "ui/editor/ced_edit.h"
#include "ui/editor/program_actions_view.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

using Step = test::PopupScript::Step;

// What a user does in the instruction dialog that is open: every control is found among the visible
// ones of its editor by the label of its row ("" for a row without one) or by its own text.
class DialogUser {
 public:
  explicit DialogUser(QWidget* popup) : dialog_(qobject_cast<CCMD_Main*>(popup)) {
    QVERIFY2(dialog_ && dialog_->EditorView(), "the instruction dialog is not open");
  }

  // Types into the `nth` visible field of the row labelled `label`.
  void Type(const char* label, const QString& text, int nth = 0) {
    QLineEdit* edit = Nth<QLineEdit>(label, nth);
    QVERIFY2(edit, label);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void Choose(const char* label, int index, int nth = 0) {
    QComboBox* combo = Nth<QComboBox>(label, nth);
    QVERIFY2(combo && index < combo->count(), label);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  void Radio(const char* text, int nth = 0) { Click<QRadioButton>(text, nth); }
  void Tick(const char* text) { Click<QCheckBox>(text, 0); }
  void Button(const char* text) { Click<QPushButton>(text, 0); }
  // Ticks axis `axis` in the visible axis list and, when given, types its value.
  void TickAxis(int axis, const QString& value = {}) {
    QTableWidget* table = nullptr;
    for (QTableWidget* t : View()->findChildren<QTableWidget*>())
      if (t->isVisibleTo(View())) table = t;
    QVERIFY(table);
    table->item(axis, 0)->setCheckState(Qt::Checked);
    if (!value.isEmpty()) table->item(axis, 1)->setText(value);
  }
  // A button that opens a chooser: pressed once this step is over, so the chooser's step can answer.
  void Press(const char* text) {
    QAbstractButton* button = Find<QPushButton>(text, 0);
    QVERIFY2(button, text);
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
  }
  // OK; a dialog its checks keep open is cancelled after a while, so the test fails, never hangs.
  void Confirm() {
    QMetaObject::invokeMethod(dialog_->ConfirmButton(), &QAbstractButton::click, Qt::QueuedConnection);
    QPointer<CCMD_Main> open(dialog_);
    QTimer::singleShot(3000, [open] {
      if (open && open->isVisible()) open->CancelButton()->click();
    });
  }

 private:
  QWidget* View() const { return dialog_->EditorView(); }
  static QString LabelOf(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w->property("zel_row_label").value<QObject*>());
    return label ? label->text() : QString();
  }
  // The widget itself or the row panel it sits in carries the row label.
  template <typename W>
  W* Nth(const char* label, int nth) const {
    for (W* w : View()->findChildren<W*>()) {
      if (!w->isVisibleTo(View())) continue;
      QWidget* row = w->property("zel_row_label").isValid() ? w : w->parentWidget();
      if (LabelOf(row) == QString::fromUtf8(label) && nth-- == 0) return w;
    }
    return nullptr;
  }
  template <typename W>
  W* Find(const char* text, int nth) const {
    for (W* w : View()->findChildren<W*>())
      if (w->isVisibleTo(View()) && w->text() == QString::fromUtf8(text) && nth-- == 0) return w;
    return nullptr;
  }
  template <typename W>
  void Click(const char* text, int nth) {
    W* w = Find<W>(text, nth);
    QVERIFY2(w, text);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
  }

  CCMD_Main* dialog_;
};

Step InDialog(std::function<void(DialogUser&)> act) {
  return [act](QWidget* popup) {
    DialogUser user(popup);
    act(user);
  };
}
Step ConfirmDialog() {
  return InDialog([](DialogUser& u) { u.Confirm(); });
}

// Confirms a chooser; one its rules keep open is closed after a while, so the test fails, never hangs.
void ConfirmChooser(CChooserPopup* chooser) {
  QMetaObject::invokeMethod(chooser, &CChooserPopup::Confirm, Qt::QueuedConnection);
  QPointer<CChooserPopup> open(chooser);
  QTimer::singleShot(2000, [open] {
    if (open && open->isVisible()) open->reject();
  });
}

// A chooser answered through its entry field, by clicking the row that starts with `row`, or by
// clicking row `index`.
Step EnterInChooser(const QString& text) {
  return [text](QWidget* popup) {
    auto* chooser = qobject_cast<CChooserPopup*>(popup);
    QVERIFY2(chooser, "no chooser");
    chooser->Entry()->clear();
    QTest::keyClicks(chooser->Entry(), text);
    ConfirmChooser(chooser);
  };
}
Step PickInChooser(const QString& row) {
  return [row](QWidget* popup) {
    auto* chooser = qobject_cast<CChooserPopup*>(popup);
    QVERIFY2(chooser, "no chooser");
    QListWidget* list = chooser->List();
    for (int i = 0; i < list->count(); ++i) {
      if (!list->item(i)->text().startsWith(row)) continue;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
      ConfirmChooser(chooser);
      return;
    }
    chooser->reject();
    QFAIL(qPrintable("no row " + row));
  };
}
Step PickRowInChooser(int index) {
  return [index](QWidget* popup) {
    auto* chooser = qobject_cast<CChooserPopup*>(popup);
    QVERIFY2(chooser, "no chooser");
    QListWidget* list = chooser->List();
    QVERIFY2(index < list->count(), "no such row");
    list->scrollToItem(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    ConfirmChooser(chooser);
  };
}

struct Entry {
  int type;
  std::vector<Step> steps;  // the dialog, choosers it opens, the dialog again ... ending in OK
};

// The main program: one line of every built-in type the palette offers, the program end last.
std::vector<Entry> MainProgram() {
  return {
      {code::kLine, {InDialog([](DialogUser& u) {
         u.TickAxis(0, "100");
         u.TickAxis(1, "50");
         u.Radio("移动到指定位置");
         u.Radio("自定义速度:");
         u.Type("", "60");
         u.Confirm();
       })}},
      {code::kArc, {InDialog([](DialogUser& u) {
         u.Button("圆心圆弧");
         u.Choose("", 1);  // the second axis: Y
         u.Type("起点位置：", "100");
         u.Type("", "50", 0);
         u.Type("终点位置：", "50");
         u.Type("", "100", 1);
         u.Choose("方向：", 1);
         u.Type("圆心位置：", "50");
         u.Type("", "50", 2);
         u.Radio("自定义速度:");
         u.Type("", "20", 3);
         u.Confirm();
       })}},
      {code::kPointToPoint, {InDialog([](DialogUser& u) {
         u.Choose("轴：", 2);
         u.Radio("移动到指定位置:");
         u.Type("位置：", "80");
         u.Radio("自定义速度:");
         u.Type("", "30");
         u.Type("起始速度：", "2");
         u.Type("终点速度：", "1");
         u.Confirm();
       })}},
      {code::kPresetMove, {InDialog([](DialogUser& u) {
         u.TickAxis(0);
         u.TickAxis(1);
         u.Choose("选择位置：", 1);
         u.Radio("自定义速度:");
         u.Type("", "40");
         u.Confirm();
       })}},
      {code::kVelocity, {InDialog([](DialogUser& u) {
         u.Choose("匀速运动的轴：", 3);
         u.Radio("自定义速度:");
         u.Type("", "12.5");
         u.Confirm();
       })}},
      {code::kStopVelocity, {InDialog([](DialogUser& u) {
         u.Choose("需要停止的轴：", 3);
         u.Confirm();
       })}},
      {code::kElectronicGear, {InDialog([](DialogUser& u) {
         u.Choose("从动轴：", 1);
         u.Radio("齿合");
         u.Type("倍率：", "2");
         u.Confirm();
       })}},
      {code::kHome, {InDialog([](DialogUser& u) {
         u.Radio("同时启动多个轴搜零：");
         u.TickAxis(0);
         u.TickAxis(2);
         u.Confirm();
       })}},
      {code::kGantry, {InDialog([](DialogUser& u) {
         u.Choose("主动轴：", 1);
         u.Choose("从动轴：", 0);
         u.Radio("禁用");
         u.Confirm();
       })}},
      {code::kSetLineVelocity, {InDialog([](DialogUser& u) {
         u.Choose("轴：", 3);
         u.Type("基准线速度：", "100");
         u.Type("旋转部件的半径：", "30");
         u.Confirm();
       })}},
      {code::kLineVelocity, {InDialog([](DialogUser& u) {
         u.Choose("启动线速度的轴：", 3);
         u.Type("半径：", "25");
         u.Confirm();
       })}},
      {code::kInput, {InDialog([](DialogUser& u) {
         u.Radio("上升沿");
         u.Type("检测时间：", "5");
         u.Radio("结束当前程序运行", 1);
         u.Press("选择端口");
       }), PickRowInChooser(3), ConfirmDialog()}},
      {code::kOutput, {InDialog([](DialogUser& u) {
         u.Radio("常闭");
         u.Press("选择端口");
       }), PickRowInChooser(5), ConfirmDialog()}},
      {code::kAnalogInput, {InDialog([](DialogUser& u) {
         u.Choose("通道:", 1);
         u.Press("选择全局变量");
       }), EnterInChooser("600"), ConfirmDialog()}},
      {code::kAnalogOutput, {InDialog([](DialogUser& u) {
         u.Choose("通道:", 0);
         u.Type("电压(V):", "4.5");
         u.Confirm();
       })}},
      {code::kPwmOutput, {InDialog([](DialogUser& u) {
         u.Choose("通道:", 0);
         u.Radio("高电平有效");
         u.Type("占空比% (范围 1 — 100)", "40");
         u.Type("频率 脉冲/秒(范围0 — 65536K)", "2000");
         u.Confirm();
       })}},
      {code::kCompareOutput, {InDialog([](DialogUser& u) {
         u.Choose("轴号:", 1);
         u.Type("", "2.5");
         u.Choose("输出端口输出的脉冲有效电平宽度:", 7);
         u.Confirm();
       })}},
      {code::kDelay, {InDialog([](DialogUser& u) {
         u.Type("延时时间：", "0.5");
         u.Confirm();
       })}},
      {code::kRunState, {InDialog([](DialogUser& u) {
         u.Radio("暂停恢复");
         u.Confirm();
       })}},
      {code::kLoop, {InDialog([](DialogUser& u) {
         u.Type("", "3");
         u.Type("循环的起始行：", "18");  // the delay two lines above, and the run state
         u.Confirm();
       })}},
      {code::kCall, {InDialog([](DialogUser& u) { u.Press("程序选择"); }), PickInChooser("SUB1"), ConfirmDialog()}},
      {code::kIfVariable, {InDialog([](DialogUser& u) {
         u.Choose("关系：", 1);
         u.Type("", "100");
         u.Radio("跳转到第");
         u.Type("行执行", "1");
         u.Press("选择全局变量");
       }), EnterInChooser("10"), ConfirmDialog()}},
      {code::kWaitVariable, {InDialog([](DialogUser& u) {
         u.Type("", "1");
         u.Type("等待时间：", "10");
         u.Press("选择全局变量");
       }), EnterInChooser("11"), ConfirmDialog()}},
      {code::kJump, {InDialog([](DialogUser& u) {
         u.Type("跳转到第", "25");  // the next line
         u.Confirm();
       })}},
      {code::kSetVariable, {InDialog([](DialogUser& u) {
         u.Radio("设为2个变量的加值： 变量1 ID");
         u.Type("变量1 ID：", "10");
         u.Type("变量2 ID：", "11");
         u.Press("选择全局变量");
       }), EnterInChooser("12"), ConfirmDialog()}},
      {code::kSetPosition, {InDialog([](DialogUser& u) {
         u.Choose("轴：", 2);
         u.Type("", "15");
         u.Confirm();
       })}},
      {code::kCoordinateSystem, {InDialog([](DialogUser& u) {
         u.Choose("", 1);
         u.Confirm();
       })}},
      {code::kSavePosition, {InDialog([](DialogUser& u) {
         u.Choose("需要保存位置的轴：", 1);
         u.Press("选择全局变量");
       }), EnterInChooser("520"), ConfirmDialog()}},
      {code::kToolCompensation, {InDialog([](DialogUser& u) {
         u.Radio("使用刀补：");
         u.Choose("使用刀补的轴：", 2);
         u.Choose("", 2);
         u.Confirm();
       })}},
      {code::kSlaveWrite, {InDialog([](DialogUser& u) {
         u.Choose("设备名称：", 0);
         u.Radio("保持寄存器：");
         u.Choose("", 1);
         u.Radio("将常量赋值给寄存器，常量：");
         u.Type("", "100");
         u.Confirm();
       })}},
      {code::kSlaveRead, {InDialog([](DialogUser& u) {
         u.Choose("设备名称：", 0);
         u.Radio("线圈寄存器：");
         u.Choose("", 2);
         u.Press("选择全局变量");
       }), EnterInChooser("30"), ConfirmDialog()}},
      {code::kSetParameter, {InDialog([](DialogUser& u) {
         u.Type("参数值:", "500");
         u.Press("选择参数");
       }), PickInChooser("1、"), ConfirmDialog()}},
      {code::kTimer, {InDialog([](DialogUser& u) {
         u.Choose("定时器ID：", 1);
         u.Type("延时时间：", "250");
         u.Press("程序选择");
       }), PickInChooser("SUB1"), ConfirmDialog()}},
      {code::kProgramEnd, {ConfirmDialog()}},
  };
}

// The called program: outputs and a delay, no interpolation (it also runs from the timer).
std::vector<Entry> SubProgram() {
  return {
      {code::kOutput, {InDialog([](DialogUser& u) { u.Press("选择端口"); }), PickRowInChooser(7), ConfirmDialog()}},
      {code::kDelay, {InDialog([](DialogUser& u) {
         u.Type("延时时间：", "0.2");
         u.Confirm();
       })}},
  };
}

class Messages : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_ << QString::fromStdString(BuildMessageText(code, job));
  }
  QStringList Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  QStringList lines_;
};

std::string Hex(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

}  // namespace

class EveryTypeE2eTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  test::SimulatorLink sim_;
  std::unique_ptr<CED_Edit> page_;

  // The program action, its program chooser (when `name` is given) answered by typing the name.
  void Action(ProgramAction action, const QString& name = {}) {
    test::PopupScript script;
    if (!name.isEmpty()) script.Then(EnterInChooser(name));
    RunEditorProgramAction(context_, page_.get(), action);
    QCOMPARE(script.Unanswered(), 0);
    QVERIFY2(messages_.shown.isEmpty(), qPrintable(messages_.shown.join('|')));
  }

  // Takes each entry's type from the palette into the selected line and answers its dialogs; the
  // repeated entry that opens on the next line is cancelled.
  void Write(const std::vector<Entry>& entries) {
    const auto& shown = workspace_->System().showID;
    for (const Entry& entry : entries) {
      const int index = int(std::find(shown.begin(), shown.end(), uint16_t(entry.type)) - shown.begin());
      QVERIFY2(index < int(shown.size()), qPrintable(QString::number(entry.type)));
      while (page_->Presenter().PalettePage() != index / 20)
        QTest::mouseClick(page_->Button(edit_page_texts::kPaletteForward), Qt::LeftButton);
      test::PopupScript script;
      for (const Step& step : entry.steps) script.Then(step);
      // The program's end is the last line: its entry does not open again for the next one.
      if (entry.type != code::kProgramEnd) {
        script.Then([](QWidget* popup) {
          auto* repeat = qobject_cast<CCMD_Main*>(popup);
          QVERIFY2(repeat, "the repeated entry did not open");
          QMetaObject::invokeMethod(repeat->CancelButton(), &QAbstractButton::click, Qt::QueuedConnection);
        });
      }
      QTest::mouseClick(page_->PaletteButtons()[size_t(index % 20)], Qt::LeftButton);
      QTRY_VERIFY2(script.Unanswered() == 0,
                   qPrintable(QStringLiteral("type %1: %2").arg(entry.type).arg(messages_.shown.join('|'))));
      QVERIFY2(messages_.shown.isEmpty(),
               qPrintable(QStringLiteral("type %1: %2").arg(entry.type).arg(messages_.shown.join('|'))));
    }
  }

 private slots:
  void init() {
    OpenInstallation();
    QVERIFY(RunStartupLoad(*workspace_) == StartupResult::kOk);
    test::FillMachineWorkspace(*workspace_, *install_);
    QVERIFY(sim_.Start({"--model", "0x804A"}));
    context_.link = &sim_.Client();
    page_ = std::make_unique<CED_Edit>(context_, QStringLiteral("编程"), nullptr);
    page_->resize(1216, 712);
    page_->InitPage();
    page_->show();
    QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
  }
  void cleanup() {
    page_.reset();
    CloseInstallation();
  }

  void aProgramOfEveryTypeWrittenInTheEditorIsBuiltAndDownloaded() {
    // Every type the palette offers is written.
    std::set<int> offered, written;
    for (uint16_t type : workspace_->System().showID)
      if (type != 0) offered.insert(type);
    const std::vector<Entry> main_program = MainProgram();
    for (const Entry& e : main_program) written.insert(e.type);
    QStringList missing, extra;
    for (int t : offered)
      if (!written.count(t)) missing << QString::number(t);
    for (int t : written)
      if (!offered.count(t)) extra << QString::number(t);
    QVERIFY2(missing.isEmpty() && extra.isEmpty(), qPrintable("not written: " + missing.join(',') + "; not offered: " + extra.join(',')));

    Action(ProgramAction::New, "SUB1");
    page_->Refresh();
    Write(SubProgram());
    Action(ProgramAction::Save);
    Action(ProgramAction::New, "MAIN");
    page_->Refresh();
    Write(main_program);
    Action(ProgramAction::Save);

    // The saved file holds the lines in the order they were written, then the empty line the last
    // cancelled entry left.
    ProgramData saved;
    QCOMPARE(ReadProgramFile(SavedProgramPath(install_->Folder(), "MAIN"), true, saved), ProgramReadResult::kOk);
    QCOMPARE(saved.model, test::kMachineModel);
    QCOMPARE(saved.records.size(), main_program.size() + 1);
    for (size_t i = 0; i < main_program.size(); ++i) {
      QCOMPARE(saved.records[i].Type(), main_program[i].type);
      QCOMPARE(saved.records[i].EditLine(), int32_t(i));
    }
    QCOMPARE(saved.records.back().Type(), int(code::kEmpty));

    // Built with MAIN on main thread 1.
    BuildService builds;
    Messages build_lines;
    BuildButtonInput input;
    input.package_field = "e2e";
    input.program_fields[0] = "MAIN";
    input.connected_model = uint32_t(test::kMachineModel);
    BuildButtonHooks hooks;
    hooks.sink = &build_lines;
    QStringList refusals;
    hooks.refusal_line = [&refusals](const std::string& line) { refusals << QString::fromStdString(line); };
    hooks.confirm_overwrite = [] { return true; };
    QCOMPARE(builds.Press(*workspace_, input, hooks), BuildButtonResult::kStarted);
    QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join('|')));
    QCOMPARE(builds.Wait(), BuildOutcome::kMade);
    QVERIFY2(build_lines.Lines().contains(QStringLiteral("生成成功！")), qPrintable(build_lines.Lines().join('|')));

    // Downloaded into the simulator over the link worker, as the build page's button does.
    auto ok = std::make_shared<bool>(false);
    auto lines = std::make_shared<QStringList>();
    QObject owner;
    sim_.Client().Run(&owner, [this, ok, lines](LinkSession& s) {
      std::atomic<bool> busy{false};
      DownloadRequest request;
      std::string refused;
      if (!PreparePackageDownload(s, "e2e", "", busy, request, refused)) {
        *lines << QString::fromStdString(refused);
        return;
      }
      request.install_folder = install_->Folder();
      request.progress = [lines](int, const std::string& line) { *lines << QString::fromStdString(line); };
      *ok = DownloadWorker(s, request);
    });
    sim_.Client().Settle();
    QVERIFY2(*ok, qPrintable(lines->join('|')));

    // The controller keeps the program part exactly as the package carries it: header 44 bytes, the
    // part sizes at 32, 36 and 40, each part a 24-byte header and its payload.
    std::vector<uint8_t> package;
    QCOMPARE(ReadFileBytes(PackagePath(install_->Folder(), "e2e"), package), ReadResult::kOk);
    const size_t p = size_t(GetI32(&package[32])), s = size_t(GetI32(&package[36])), b = size_t(GetI32(&package[40]));
    QVERIFY(b > 24 && 44 + p + s + b <= package.size());
    QCOMPARE(sim_.Control("part program"), "ok 1 " + Hex(package.data() + 44 + p + s + 24, b - 24));
  }
};

}  // namespace zel

QTEST_MAIN(zel::EveryTypeE2eTest)
#include "every_type_e2e_test.moc"
