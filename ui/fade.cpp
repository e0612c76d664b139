#include "ui/fade.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace zel {
namespace {

const char kFadeName[] = "zel_fade";

void StopFade(QWidget* widget) {
  for (QPropertyAnimation* running : widget->findChildren<QPropertyAnimation*>(kFadeName, Qt::FindDirectChildrenOnly)) {
    running->stop();
    delete running;
  }
  if (!widget->isWindow()) widget->setGraphicsEffect(nullptr);
}

QPropertyAnimation* StartFade(QWidget* widget, int ms, qreal from, qreal to) {
  QPropertyAnimation* animation;
  if (widget->isWindow()) {
    widget->setWindowOpacity(from);
    animation = new QPropertyAnimation(widget, "windowOpacity", widget);
  } else {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    animation = new QPropertyAnimation(effect, "opacity", widget);
  }
  animation->setObjectName(kFadeName);
  animation->setDuration(ms);
  animation->setStartValue(from);
  animation->setEndValue(to);
  return animation;
}

}  // namespace

void FadeIn(QWidget* widget, int ms) {
  StopFade(widget);
  QPropertyAnimation* animation = StartFade(widget, ms, 0.0, 1.0);
  widget->show();
  QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, animation] {
    animation->deleteLater();
    if (!widget->isWindow()) widget->setGraphicsEffect(nullptr);
  });
  animation->start();
}

void FadeOut(QWidget* widget, int ms, void (*on_hidden)(QWidget*)) {
  StopFade(widget);
  if (!widget->isVisible()) {
    if (on_hidden) on_hidden(widget);
    return;
  }
  QPropertyAnimation* animation = StartFade(widget, ms, 1.0, 0.0);
  QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, animation, on_hidden] {
    animation->deleteLater();
    widget->hide();
    if (widget->isWindow()) {
      widget->setWindowOpacity(1.0);
    } else {
      widget->setGraphicsEffect(nullptr);
    }
    if (on_hidden) on_hidden(widget);
  });
  animation->start();
}

}  // namespace zel
