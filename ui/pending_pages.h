#pragma once
// Pages a later release fills. Each is a named, empty page of its own class that says so plainly;
// a page's real class replaces its line here when it is written.
#include "ui/my_dlg.h"
#include "ui/page_context.h"

namespace zel {

#define ZEL_PENDING_PAGE(Class)                                                                   \
  class Class : public CPendingPage {                                                            \
   public:                                                                                       \
    Class(PageContext&, const QString& label, QWidget* parent)                                    \
        : CPendingPage(QStringLiteral(#Class), label, parent) {}                                  \
  };

#undef ZEL_PENDING_PAGE

}  // namespace zel
