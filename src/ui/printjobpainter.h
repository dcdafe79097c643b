#pragma once

#include "printing/printjob.h"
#include "session/messages.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace kalibet::ui {

/// Draws a print job on a paged device (a printer, a PDF file, a preview): millimetres from the
/// paper's top-left edge become device units, whatever margins the device keeps; NewPage starts a
/// new page. The painter must be active on `device`. False when a new page could not be begun.
bool paintPrintJob(const printing::PrintJob& job, QPainter& painter, QPagedPaintDevice& device);

/// Begins a painter on the device and draws the job; false when the device cannot be painted
/// (the printer refuses the job, the PDF file cannot be written).
bool printJob(const printing::PrintJob& job, QPagedPaintDevice& device);

/// The lowest printable line of the device's page, in millimetres from the paper's top edge.
double printableBottomMm(const QPagedPaintDevice& device);

/// "Error de impresión": a print could not be made on this printer (or PDF file).
session::Message printFailedMessage(const QPrinter& printer);

} // namespace kalibet::ui
