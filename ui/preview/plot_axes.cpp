/*
 * Draws the axes of a plot at one scale across and up. PaintPlotAxes maps the frame's corners into
 * plane units, asks TicksFor for round ticks each way, then draws a grid line and a label at each
 * tick, the frame and the two axis names. PlotFrame, TickDecimals and PlotInk give it the frame
 * inside the labels' room, the decimals of a step and the ink.
 */
#include "ui/preview/plot_axes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/palette.h"

namespace zel {

QColor PlotInk() { return QColor(3, 78, 141); }

QRectF PlotFrame(const QRectF& area) { return area.adjusted(kPlotLabelsLeft, 0, 0, -kPlotLabelsBelow); }

// Example: step 10 gives log10 1, floor 1, so -1 clamps to 0 decimals; step 0.5 gives floor(-0.30)
// = -1, so 1 decimal. The 1e-9 keeps a step of 0.1 at 1 decimal when log10 comes out a hair under
// -1.
int TickDecimals(double step) { return std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 6); }

void PaintPlotAxes(QPainter& painter, const PlotView& plot, const QRectF& frame, const QString& across_label,
                   const QString& up_label) {
  // Pixel y grows downward, so the bottom-left corner gives the least u and v and the top-right
  // the greatest.
  const PlanePoint low = plot.ToPlane(frame.left(), frame.bottom());
  const PlanePoint high = plot.ToPlane(frame.right(), frame.top());
  const Ticks across = TicksFor(low.u, high.u, plot.scale, kPlotTickPixels);
  // Labels up the side are only 16 pixels tall, so ticks there may sit closer: 64 * 0.6 = 38.4
  // pixels.
  const Ticks up = TicksFor(low.v, high.v, plot.scale, kPlotTickPixels * 0.6);
  painter.save();
  painter.setFont(SongFont(11));
  const QColor grid(225, 230, 238), zero(150, 160, 175);
  for (int i = 0; i < across.count; ++i) {
    const double u = across.first + i * across.step;
    const double x = plot.PixelX(u);
    // A tick within half a step of 0 is the zero line: it gets the darker pen, and its label
    // prints 0 rather than the residue left by first + i * step.
    painter.setPen(QPen(std::abs(u) < across.step / 2 ? zero : grid, 1));
    painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    painter.setPen(PlotInk());
    // An 80-pixel box centred on the grid line, in the room below the frame.
    painter.drawText(QRectF(x - 40, frame.bottom() + 2, 80, kPlotLabelsBelow - 2), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(std::abs(u) < across.step / 2 ? 0.0 : u, 'f', TickDecimals(across.step)));
  }
  for (int i = 0; i < up.count; ++i) {
    const double v = up.first + i * up.step;
    const double y = plot.PixelY(v);
    painter.setPen(QPen(std::abs(v) < up.step / 2 ? zero : grid, 1));
    painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    painter.setPen(PlotInk());
    painter.drawText(QRectF(frame.left() - kPlotLabelsLeft, y - 8, kPlotLabelsLeft - 4, 16),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(std::abs(v) < up.step / 2 ? 0.0 : v, 'f', TickDecimals(up.step)));
  }
  painter.setPen(QPen(zero, 1));
  painter.drawRect(frame);
  painter.setFont(SongFont(13, QFont::Bold));
  painter.setPen(PlotInk());
  painter.drawText(frame.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom, across_label + QStringLiteral(" →"));
  painter.drawText(frame.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("↑ ") + up_label);
  // save and restore hand the caller back its own pen and font.
  painter.restore();
}

}  // namespace zel
