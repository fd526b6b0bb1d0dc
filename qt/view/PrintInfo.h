// One run of the print procedure: how it was asked for, the printer, and where the page went.
#pragma once

#include <QPrinter>
#include <QRect>
#include <QString>

struct CPrintInfo {
    // The direct print of the command line: no dialog, the default printer.
    bool m_bDirect = false;
    // The print job's name; the print dialog also proposes it for a PDF file.
    QString m_strDocName;
    // Where a direct print goes when no printer is installed: this PDF file, or the next free
    // name after it (-2, -3, ...), since an existing file is never replaced.
    QString m_strPdfFile;

    // At printer resolution: one device pixel is one printer pixel.
    QPrinter m_printer{QPrinter::HighResolution};
    int m_nCurPage = 1;
    // The printable area of the page, in printer pixels, its top-left corner at (0, 0).
    QRect m_rectDraw;

    // After a run: the printer's name or the PDF file's path, whether the page went to the PDF
    // file for want of a printer, and why printing failed (empty when the user cancelled).
    QString m_strOutput;
    bool m_bPdfFallback = false;
    QString m_strError;
};
