#pragma once
// The axes of a plot drawn at one scale across and up (the path preview's planes, the monitor's plane
// track): a grid at round ticks, labelled along the left and bottom edges, the lines through 0
// darker, a frame, and the axes' names with their units inside the frame at the ends their values
// grow to.
#include <QColor>
#include <QRectF>
#include <QString>

#include "pages/preview/preview_geometry.h"

class QPainter;

namespace zel {

// Room for the tick labels left of and below the frame, and the least room between two ticks.
inline constexpr double kPlotLabelsLeft = 52, kPlotLabelsBelow = 22;
inline constexpr double kPlotTickPixels = 64;
// The plots' ink: tick labels and axis names.
QColor PlotInk();

// The frame of a plot in `area` (a widget's rectangle): the area less the labels' room.
QRectF PlotFrame(const QRectF& area);

// Decimals that show a tick step: 0 for whole steps, 1 for tenths...
int TickDecimals(double step);

void PaintPlotAxes(QPainter& painter, const PlotView& plot, const QRectF& frame, const QString& across_label,
                   const QString& up_label);

}  // namespace zel
