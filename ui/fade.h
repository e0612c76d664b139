#pragma once
// Fading widgets in and out. A new fade on a widget ends the one running on it, so a page that is
// shown again while it fades out stays shown.
#include <functional>

class QWidget;

namespace zel {

// Shows `widget` and fades it in over `ms` milliseconds (a top-level window by its opacity, a child
// through an opacity effect that is removed at the end).
void FadeIn(QWidget* widget, int ms);
// Fades `widget` out over `ms` and hides it; `on_hidden` (may be empty) runs after it is hidden.
void FadeOut(QWidget* widget, int ms, std::function<void(QWidget*)> on_hidden = {});

}  // namespace zel
