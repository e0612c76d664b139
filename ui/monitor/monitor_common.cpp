/*
 * Each lamp icon is drawn once on its first request and reused after that. A monitor page's link
 * check is handed to the page context's link worker when the page is shown.
 */
#include "ui/monitor/monitor_common.h"

#include <QPainter>
#include <QPixmap>

#include "link/connection.h"
#include "ui/link_client.h"
#include "ui/page_context.h"

namespace zel {

QIcon LampIcon(Lamp lamp) {
  // The Lamp value's integer picks the slot. A null icon marks a slot not yet drawn, so each icon
  // is painted at most once.
  static QIcon made[3];
  const int i = int(lamp);
  if (made[i].isNull()) {
    const QColor fills[3] = {QColor(0xB8, 0xB8, 0xB8), QColor(0x2E, 0xB8, 0x4A), QColor(0xE0, 0x30, 0x30)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fills[i].darker(140), 1));
    painter.setBrush(fills[i]);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    made[i] = QIcon(pixmap);
  }
  return made[i];
}

void CheckLinkOnShow(PageContext& context, QObject* page) {
  // A context without a link worker skips the check.
  if (context.link) context.link->Run(page, [](LinkSession& s) { CheckLink(s); });
}

}  // namespace zel
