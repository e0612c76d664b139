// The editor in English: every page of the page catalogue, every instruction dialog and popup, the
// editor window in each group, the downloader's window with its fleet window and the updater's,
// connected to zelsim. A visible static text (label, button, group title, window title, tooltip,
// header, tab, choice) that still holds Chinese fails, unless the Chinese in it is user data: names of
// axes, ports, instructions and variables, and the other texts the settings hold. So does a text
// that does not fit where it is shown (English is often longer than the Chinese it replaces).
#include <QTest>

#include <cstdio>

#include "tests/ui/english_tour.h"

using namespace zel;
using namespace zel::test;

class EnglishUiTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<EnglishTour> tour_;
  std::vector<QString> user_texts_;
  std::vector<QString> comments_;
  QStringList found_;

  EnglishTour::Visit Check() {
    return [this](const QString& name, QWidget* window) {
      for (const ShownText& shown : ChineseStaticTexts(window, user_texts_, comments_))
        found_ << QStringLiteral("CJK ") + name + QStringLiteral(": ") + shown.where + QStringLiteral(": ") + shown.text;
      for (const CutText& cut : CutTexts(window))
        found_ << QStringLiteral("CUT %1: %2: %3 (needs %4 pixels, has %5)")
                      .arg(name, cut.where, cut.text)
                      .arg(cut.needed)
                      .arg(cut.available);
    };
  }
  // Every text found, one a line on standard error (the failure message itself is cut short).
  void Report() {
    found_.removeDuplicates();
    for (const QString& line : found_) std::fprintf(stderr, "%s\n", qPrintable(line));
    const int count = int(found_.size());
    found_.clear();
    QVERIFY2(count == 0,
             qPrintable(QStringLiteral("%1 static texts still Chinese or cut (lines \"CJK\", \"CUT\" above)").arg(count)));
  }

 private slots:
  void initTestCase() {
    QVERIFY(UseEnglish(*QCoreApplication::instance()));
    tour_ = std::make_unique<EnglishTour>(30);
    QVERIFY(tour_->Start());
    user_texts_ = UserTexts(tour_->Ws());
    for (const SampleLine& line : SampleLines())
      if (!line.comment.empty()) comments_.push_back(QString::fromStdString(line.comment));
  }
  void cleanupTestCase() { tour_.reset(); }

  // The translations are those of the catalogue: a text of a view and one the core formats.
  void translatorsAnswer() {
    QCOMPARE(QCoreApplication::translate("zel::system", "修改"), QStringLiteral("Modify"));
    QCOMPARE(QString::fromUtf8(Tr("生成成功！")), QStringLiteral("Build succeeded!"));
  }
  void editorWindow() {
    tour_->EditorWindow(Check());
    Report();
  }
  void cataloguePages() {
    tour_->Pages(Check());
    Report();
  }
  void instructionDialogs() {
    tour_->Dialogs(Check());
    Report();
  }
  void popups() {
    tour_->Popups(Check());
    Report();
  }
  void downloaderAndUpdater() {
    tour_->OtherPrograms(Check());
    Report();
  }
};

QTEST_MAIN(EnglishUiTest)
#include "english_ui_test.moc"
