/*
 * Each fade is a QVariantAnimation child of the widget, named with kFadeName so that StopFade can
 * find a running fade and delete it before a new one starts. StartFade gives a child widget an
 * opacity effect (a top-level window uses its window opacity instead), sets the start value and
 * routes every animated value through SetOpacity. FadeIn and FadeOut then add their own finish
 * handler and start the animation. At the end the effect is removed, or a faded-out window's
 * opacity is set back to 1, so that a later plain show() draws it fully.
 */
#include "ui/fade.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QVariantAnimation>
#include <QWidget>

namespace zel {
namespace {

const char kFadeName[] = "zel_fade";

// Only direct children with the fade name are looked at, so other animations the widget owns are
// left alone. Deleting the running animation takes its finished handler with it, so an interrupted
// FadeOut cannot hide the widget later.
void StopFade(QWidget* widget) {
  for (QVariantAnimation* running : widget->findChildren<QVariantAnimation*>(kFadeName, Qt::FindDirectChildrenOnly)) {
    running->stop();
    delete running;
  }
  // A window keeps its window opacity here; the next SetOpacity overwrites it.
  if (!widget->isWindow()) widget->setGraphicsEffect(nullptr);
}

// Window opacity needs a window system that blends windows; without one the fade keeps its timing only.
bool CanFadeWindows() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

void SetOpacity(QWidget* widget, qreal opacity) {
  if (widget->isWindow()) {
    if (CanFadeWindows()) widget->setWindowOpacity(opacity);
  } else if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())) {
    effect->setOpacity(opacity);
  }
}

QVariantAnimation* StartFade(QWidget* widget, int ms, qreal from, qreal to) {
  // A fresh effect for each fade; setGraphicsEffect deletes any effect the widget had before.
  if (!widget->isWindow()) widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
  // The start opacity is set before FadeIn calls show(), so the widget first appears at `from`.
  SetOpacity(widget, from);
  auto* animation = new QVariantAnimation(widget);
  animation->setObjectName(kFadeName);
  animation->setDuration(ms);
  animation->setStartValue(from);
  animation->setEndValue(to);
  QObject::connect(animation, &QVariantAnimation::valueChanged, widget,
                   [widget](const QVariant& value) { SetOpacity(widget, value.toReal()); });
  return animation;
}

}  // namespace

void FadeIn(QWidget* widget, int ms) {
  StopFade(widget);
  QVariantAnimation* animation = StartFade(widget, ms, 0.0, 1.0);
  widget->show();
  QObject::connect(animation, &QVariantAnimation::finished, widget, [widget, animation] {
    animation->deleteLater();
    if (!widget->isWindow()) widget->setGraphicsEffect(nullptr);
  });
  animation->start();
}

void FadeOut(QWidget* widget, int ms, std::function<void(QWidget*)> on_hidden) {
  StopFade(widget);
  // A hidden widget has nothing to fade: on_hidden runs at once, inside this call, rather than
  // after `ms`.
  if (!widget->isVisible()) {
    if (on_hidden) on_hidden(widget);
    return;
  }
  QVariantAnimation* animation = StartFade(widget, ms, 1.0, 0.0);
  QObject::connect(animation, &QVariantAnimation::finished, widget, [widget, animation, on_hidden] {
    animation->deleteLater();
    widget->hide();
    // A window's opacity goes back to 1 so that it does not stay invisible if it is shown again
    // without FadeIn.
    if (widget->isWindow()) {
      SetOpacity(widget, 1.0);
    } else {
      widget->setGraphicsEffect(nullptr);
    }
    if (on_hidden) on_hidden(widget);
  });
  animation->start();
}

}  // namespace zel
