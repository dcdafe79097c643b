#pragma once

#include "printing/printjob.h"

class QPagedPaintDevice;
class QPainter;

namespace kalibet::ui {

/// Draws a print job on a paged device (a printer, a PDF file, a preview): millimetres become
/// device units, NewPage starts a new page. The painter must be active on `device`.
void paintPrintJob(const printing::PrintJob& job, QPainter& painter, QPagedPaintDevice& device);

/// Begins a painter on the device and draws the job; false when the device cannot be painted.
bool printJob(const printing::PrintJob& job, QPagedPaintDevice& device);

} // namespace kalibet::ui
