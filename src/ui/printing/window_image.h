// Printing a window as a picture of itself (setup screens, calculation menus,
// the cam card), and the printer setup every screen shares. One printer for
// the whole run, so a setup carries over to the next print.
#pragma once

#include <QImage>

class QPrinter;
class QWidget;

namespace lobrix::ui {

QPrinter& SharedPrinter();

// The system's page setup dialog on the shared printer, preset to the
// remembered orientation (1 portrait, 2 landscape, 0 the printer's own);
// afterwards `orientation` holds what the dialog returned. Cancel changes
// nothing. True when accepted.
bool RunPrinterSetup(QWidget* parent, int& orientation);

// The window whole, frame and caption included where the window system lets
// us read the screen; otherwise the window's own drawing.
QImage CaptureWindow(QWidget* window);

// Prints `picture` on `printer`: landscape when it is wider than tall,
// filling the printable width or height, drawn from the top-left corner.
// The printer keeps the orientation the user chose for the next print.
// False when the printer could not be started.
bool PrintPicture(const QImage& picture, QPrinter& printer);

// Captures `window` and asks where to print it (a printer or a PDF file)
// through the print dialog. False when cancelled or the print failed.
bool PrintWindowImage(QWidget* window);

}  // namespace lobrix::ui
