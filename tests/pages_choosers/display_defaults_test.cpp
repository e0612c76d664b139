#include <gtest/gtest.h>

#include "core/display_texts.h"

namespace zel {
namespace {

// An installation without "d4.dat" still shows a system and maker name on the start screen; the
// contact details are the machine builder's own and stay empty until entered (no stand-in texts).
TEST(DisplayTextDefaults, NamesHaveBuiltInTextsContactDetailsAreEmpty) {
  DisplayTexts texts;
  EXPECT_EQ(texts.Get(DisplayText::kSystemName), "ZEL8xxK/B控制器编程系统");
  EXPECT_FALSE(texts.Get(DisplayText::kCompany).empty());
  EXPECT_EQ(texts.Get(DisplayText::kDate), "2018/11/17");
  for (DisplayText contact : {DisplayText::kTelephone, DisplayText::kAddress, DisplayText::kWebAddress})
    EXPECT_EQ(texts.Get(contact), "");
}

}  // namespace
}  // namespace zel
