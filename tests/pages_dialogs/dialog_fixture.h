#pragma once
// What the editor suites hand their presenters: factory and system settings, follow targets and an
// installation folder of their own, six axes whose displacement factors are all 1000 unless a test
// changes them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/dialogs/editor_base.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"

namespace zel::test {

struct DialogEnv {
  FactorySettings factory;
  SystemSettings system;
  FollowTargets follow;
  EditorEnvironment env;

  DialogEnv() {
    env.factory = &factory;
    env.system = &system;
    env.follow = &follow;
    env.axis_count = 6;
  }

  // A presenter of type E loaded from `record`.
  template <class E>
  std::unique_ptr<E> Loaded(const InstructionRecord& record) {
    auto editor = std::make_unique<E>(env);
    editor->Load(record);
    return editor;
  }
};

// One row of a check table: an entry and the refusal it meets ("" = accepted).
struct CheckCase {
  const char* what;
  std::function<StoreResult(DialogEnv&)> store;
  std::string message;
  CheckTitle title = CheckTitle::kNotice;
};

// A fresh record of `type` (edited on line index `line`) in editor E, filled, then stored.
template <class E>
std::function<StoreResult(DialogEnv&)> Filled(int type, std::function<void(E&)> fill, int line = 0) {
  return [type, fill, line](DialogEnv& d) {
    InstructionRecord r(type);
    r.SetEditLine(line);
    auto editor = d.Loaded<E>(r);
    fill(*editor);
    return editor->Store(r);
  };
}

inline void ExpectChecks(const std::vector<CheckCase>& cases, const std::function<void(DialogEnv&)>& prepare = {}) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    DialogEnv d;
    if (prepare) prepare(d);
    const StoreResult r = c.store(d);
    EXPECT_EQ(r.ok, c.message.empty());
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.title, c.title);
  }
}

}  // namespace zel::test
