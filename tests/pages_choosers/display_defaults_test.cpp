#include <gtest/gtest.h>

#include "core/display_texts.h"

namespace zel {
namespace {

// An installation without "d4.dat" still shows a maker on the start screen and in the about box.
TEST(DisplayTextDefaults, EveryFieldHasBuiltInText) {
  DisplayTexts texts;
  for (const DisplayTextField& field : kDisplayTextFields) {
    SCOPED_TRACE(field.offset);
    EXPECT_FALSE(texts.Get(field.text).empty());
  }
  EXPECT_EQ(texts.Get(DisplayText::kWebAddress).rfind("https://", 0), 0u);  // the about box opens only web pages
}

}  // namespace
}  // namespace zel
