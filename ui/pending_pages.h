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

// Diagnosis
ZEL_PENDING_PAGE(CHandAxis)
ZEL_PENDING_PAGE(CHandOut)
ZEL_PENDING_PAGE(CHandIn)
ZEL_PENDING_PAGE(CHandADDA)
ZEL_PENDING_PAGE(CHandErr)
ZEL_PENDING_PAGE(CHandGantry)
ZEL_PENDING_PAGE(CHandCompen)
ZEL_PENDING_PAGE(CHandSlave)
ZEL_PENDING_PAGE(CHandZelReg)

#undef ZEL_PENDING_PAGE

}  // namespace zel
