#pragma once
// What the build page's tests, its screenshot tool and its stall probe share: a temporary
// installation with three programs (MAIN calling SUB, and SIDE) after the start-up load, a zelsim
// behind a link worker, and the page on them; pressing a button and waiting for what it started.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "core/instruction_record.h"
#include "core/program_file.h"
#include "services/build_service.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui/ui_fixture.h"
#include "ui/build_page/ced_build1.h"
#include "ui/link_client.h"
#include "ui/styled_controls.h"

namespace zel::test {

constexpr int32_t kBuildPageModel = 0x804A;  // the simulator's model

struct BuildPageSetup {
  TempInstallation install;
  Workspace workspace{install.Folder()};
  BuildService builds;
  RecordingMessages messages;
  SimulatorLink sim;
  PageContext context;
  std::unique_ptr<CED_Build1> page;
};

// The installation, the simulator started with `sim_options` and the page shown at `size`; null when
// any of it fails.
inline std::unique_ptr<BuildPageSetup> StartBuildPage(const std::vector<std::string>& sim_options = {"--model", "0x804A"},
                                                      const QSize& size = QSize(1216, 712)) {
  auto s = std::make_unique<BuildPageSetup>();
  if (RunStartupLoad(s->workspace) != StartupResult::kOk) return nullptr;
  InstructionRecord call(code::kCall);
  call.SetText(Field::kCallProgram, "SUB");
  const std::string& home = s->install.Folder();
  const InstructionRecord empty(code::kEmpty);
  if (WriteProgram(home, "MAIN", kBuildPageModel, {call, empty}, nullptr) != ProgramWriteResult::kOk ||
      WriteProgram(home, "SUB", kBuildPageModel, {empty}, nullptr) != ProgramWriteResult::kOk ||
      WriteProgram(home, "SIDE", kBuildPageModel, {empty}, nullptr) != ProgramWriteResult::kOk)
    return nullptr;
  if (!s->sim.Start(sim_options)) return nullptr;
  s->context.workspace = &s->workspace;
  s->context.link = &s->sim.Client();
  s->context.builds = &s->builds;
  s->context.messages = &s->messages;
  s->page = std::make_unique<CED_Build1>(s->context, QStringLiteral("编译下载"), nullptr);
  s->page->resize(size);
  s->page->show();
  return s;
}

// Clicks `button` (when given) and waits until the build or download under way has ended.
inline bool WaitUntilIdle(CED_Build1& page, QAbstractButton* button = nullptr, int timeout_ms = 60000) {
  QSignalSpy busy(&page, &CED_Build1::Busy);
  if (button) button->click();
  while (busy.isEmpty() || busy.last().front().toBool())
    if (!busy.wait(timeout_ms)) return false;
  QCoreApplication::processEvents();
  return true;
}

// Builds "demo" from MAIN (main thread 1) and SIDE (main thread 2), typed into the page's fields.
inline bool BuildDemo(CED_Build1& page) {
  page.PackageNameField()->setText(QStringLiteral("demo"));
  page.ProgramField(0)->setText(QStringLiteral("MAIN"));
  page.ProgramField(8)->setText(QStringLiteral("SIDE"));
  return WaitUntilIdle(page, page.BuildButton());
}

}  // namespace zel::test
