// Every built-in instruction line opened again from the program editor (its row clicked, then "编辑指令"):
// the dialog shows the line's values, and OK without a change writes back the same record bytes and
// the same comment; only the line index of the last edit is the line's own.
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "services/workspace.h"
#include "tests/support/page_fixture.h"
#include "tests/ui_dialogs/sample_lines.h"
#include "tests/ui_e2e/machine_workspace.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/editor/ced_edit.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// The bytes that differ, as "offset:was->now" for the failure text.
QString ByteDifferences(const InstructionRecord& want, const InstructionRecord& got) {
  QStringList out;
  for (size_t i = 0; i < kRecordSize; ++i) {
    if (want.Bytes()[i] != got.Bytes()[i])
      out << QStringLiteral("%1:%2->%3").arg(i).arg(want.Bytes()[i]).arg(got.Bytes()[i]);
  }
  return out.join(' ');
}

}  // namespace

class LineRoundTripTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private slots:
  void init() {
    OpenInstallation();
    test::FillMachineWorkspace(*workspace_, *install_);
  }
  void cleanup() {
    CloseInstallation();
  }

  // Round 1 reopens the sample lines: every field comes back as it was, but for the arc centre, which
  // the dialog computes from the other fields. Round 2 reopens what round 1 wrote: nothing changes.
  void reopeningALineAndConfirmingKeepsItsBytes() {
    std::vector<test::SampleLine> samples = test::SampleLines();
    std::vector<InstructionRecord> records;
    std::vector<LineAttachment> attachments;
    for (test::SampleLine& s : samples) {
      // Fields show three decimals ("%0.03lf"); a value the dialog can hold.
      if (s.record.Type() == code::kArc && s.record.SubMode() == 0) {
        s.record.SetReal(Field::kArcPageValue1, 7.071);
        s.record.SetReal(Field::kArcPageValue2, 7.071);
      }
      records.push_back(s.record);
      LineAttachment attachment;
      attachment.comment = s.comment;
      attachments.push_back(attachment);
    }
    workspace_->Program().lines.Load(records, attachments);
    CED_Edit page(context_, QStringLiteral("编程"), nullptr);
    page.resize(1216, 712);
    page.InitPage();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    for (int round = 1; round <= 2; ++round) {
      const std::vector<InstructionRecord> before = workspace_->Program().lines.Records();
      QStringList differences;
      for (size_t i = 0; i < samples.size(); ++i) {
        const test::SampleLine& sample = samples[i];
        if (sample.record.Type() == code::kEmpty) continue;  // an empty line has nothing to edit
        page.Presenter().MoveTo(i, false);
        page.Refresh();
        QTableWidgetItem* cell = page.List()->item(page.Presenter().Lines().SelectedRow(), 1);
        QVERIFY2(cell, sample.name);
        int opened_type = -1;
        test::PopupScript script;
        script.Then([&opened_type](QWidget* popup) {
          auto* dialog = qobject_cast<CCMD_Main*>(popup);
          if (!dialog) return;
          opened_type = dialog->Record().Type();
          dialog->ConfirmButton()->click();
        });
        QTest::mouseClick(page.List()->viewport(), Qt::LeftButton, {}, page.List()->visualItemRect(cell).center());
        QTest::mouseClick(page.Button("编辑指令"), Qt::LeftButton);
        QTRY_VERIFY2(script.Unanswered() == 0, qPrintable(QString(sample.name) + ": " + messages_.shown.join('|')));
        QCOMPARE(opened_type, sample.record.Type());
        QVERIFY2(messages_.shown.isEmpty(), qPrintable(QString(sample.name) + ": " + messages_.shown.join('|')));

        const ProgramLine& line = workspace_->Program().lines.Line(i);
        InstructionRecord want = before[i];
        want.SetEditLine(int32_t(i));
        if (round == 1 && sample.record.Type() == code::kArc) {
          want.SetReal(Field::kArcCentreX, line.record.Real(Field::kArcCentreX));
          want.SetReal(Field::kArcCentreY, line.record.Real(Field::kArcCentreY));
        }
        if (line.record != want) differences << QString(sample.name) + " " + ByteDifferences(want, line.record);
        QCOMPARE(line.attachment.comment, sample.comment);
      }
      QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("round %1:\n").arg(round) + differences.join('\n')));
    }
  }
};

}  // namespace zel

QTEST_MAIN(zel::LineRoundTripTest)
#include "line_round_trip_test.moc"
