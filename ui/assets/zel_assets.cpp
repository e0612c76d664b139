// Makes the editor's generated assets at build time:
//   zel_assets lamps DIR          the two 46 x 46 link lamps (connected: yellow, not connected: grey)
//   zel_assets manual HTML PDF    the user manual, typeset from its HTML source into a PDF
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QTextDocument>

#include <cstdio>

#include "platform/user_folder.h"

namespace {

constexpr int kLampSize = 46;

bool WriteLamp(const QString& path, const QColor& light, const QColor& dark) {
  QImage image(kLampSize, kLampSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // A bezel ring, then the glass with a highlight toward the top left.
  QRadialGradient ring(QPointF(23, 23), 23);
  ring.setColorAt(0.85, QColor(90, 90, 96));
  ring.setColorAt(1.0, QColor(40, 40, 44));
  painter.setBrush(ring);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(1, 1, 44, 44));
  QRadialGradient glass(QPointF(18, 16), 22, QPointF(16, 14));
  glass.setColorAt(0.0, QColor(255, 255, 255));
  glass.setColorAt(0.25, light);
  glass.setColorAt(1.0, dark);
  painter.setBrush(glass);
  painter.drawEllipse(QRectF(5, 5, 36, 36));
  painter.end();
  return image.save(path, "PNG");
}

bool WriteManual(const QString& html_path, const QString& pdf_path) {
  QFile source(html_path);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QPdfWriter pdf(pdf_path);
  pdf.setTitle(QStringLiteral("ZEL8xxKB控制器编程系统使用手册"));
  pdf.setCreator(QStringLiteral("zelworks"));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
  pdf.setResolution(300);
  QTextDocument document;
  QFont font;
  font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("SimSun")});
  font.setPointSize(11);
  document.setDefaultFont(font);
  document.setHtml(QString::fromUtf8(source.readAll()));
  document.print(&pdf);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zel::EnsureRuntimeFolder();  // a quiet build where the session has no runtime folder
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  bool ok = false;
  if (args.size() == 3 && args[1] == QLatin1String("lamps")) {
    ok = WriteLamp(args[2] + QStringLiteral("/lamp_connected.png"), QColor(255, 236, 40), QColor(176, 120, 0)) &&
         WriteLamp(args[2] + QStringLiteral("/lamp_disconnected.png"), QColor(200, 200, 200), QColor(96, 96, 100));
  } else if (args.size() == 4 && args[1] == QLatin1String("manual")) {
    ok = WriteManual(args[2], args[3]);
  } else {
    std::fprintf(stderr, "usage: zel_assets lamps DIR | zel_assets manual HTML PDF\n");
    return 2;
  }
  if (!ok) std::fprintf(stderr, "zel_assets: cannot write the output\n");
  return ok ? 0 : 1;
}
