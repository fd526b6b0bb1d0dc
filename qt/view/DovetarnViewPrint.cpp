// The board view's printing: the print dialog or the default printer, and one page prepared as the screen is.
#include "DovetarnView.h"

#include "GdiQt.h"
#include "MessageBox.h"
#include "PrintInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/statvfs.h>

namespace {

constexpr COLORREF PAPER = RGB(255, 255, 255);
// How many numbered names a direct print tries before it gives up on a folder.
constexpr int MAX_PDF_NAMES = 100;

// Creates the first free name among strWished, then base-2.pdf, base-3.pdf, ...: a PDF file that
// already exists is never replaced. Empty when none could be created.
QString ReservePdfFile(const QString& strWished)
{
    const QFileInfo wished(strWished);
    for (int n = 1; n <= MAX_PDF_NAMES; ++n) {
        QString strName =
            n == 1
                ? wished.absoluteFilePath()
                : wished.absoluteDir().filePath(
                      QStringLiteral("%1-%2.%3").arg(wished.completeBaseName(), QString::number(n), wished.suffix()));
        QFile file(strName);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return strName;
        if (!QFileInfo::exists(strName))
            return QString(); // not taken, yet not creatable: the folder refuses
    }
    return QString();
}

// Puts the raster page onto the printer, one printer pixel per bitmap pixel, as filled rectangles:
// exact colours and edges, where an embedded picture would be resampled or compressed. Paper-white
// pixels are left as paper.
void TransferToPage(QPainter& painter, const QImage& image)
{
    struct Run {
        int x;
        int cx;
        QRgb rgb;
        bool operator==(const Run&) const = default;
    };
    const QRgb rgbPaper = qRgb(GetRValue(PAPER), GetGValue(PAPER), GetBValue(PAPER));
    std::vector<Run> above;
    int nTop = 0;
    auto fill = [&](const std::vector<Run>& runs, int nBottom) {
        for (const Run& run : runs)
            if (run.rgb != rgbPaper)
                painter.fillRect(QRect(run.x, nTop, run.cx, nBottom - nTop), QColor::fromRgb(run.rgb));
    };
    // Rows with the same runs as the row above extend their rectangles downwards.
    for (int y = 0; y < image.height(); ++y) {
        std::vector<Run> runs;
        const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const QRgb rgb = pRow[x] | 0xFF000000u;
            int cx = 1;
            while (x + cx < image.width() && (pRow[x + cx] | 0xFF000000u) == rgb)
                ++cx;
            runs.push_back({x, cx, rgb});
            x += cx;
        }
        if (y == 0 || runs != above) {
            fill(above, y);
            above = std::move(runs);
            nTop = y;
        }
    }
    fill(above, image.height());
}

// Whether a PDF file was written to its end: the PDF writer reports no failed write, so a full
// disk would otherwise leave an empty or cut-off file behind a print that claims success.
bool IsCompletePdf(const QString& strFile)
{
    QFile file(strFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

// Why a file in a folder could not be written completely, as well as the file system tells.
QString WhyNotWritten(const QString& strFile)
{
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(QFileInfo(strFile).absolutePath()).constData(), &fs) == 0 && fs.f_bavail == 0)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    return QStringLiteral("the file could not be written completely");
}

} // namespace

void CDovetarnView::OnFilePrint(const QString& strDocName)
{
    CPrintInfo info;
    info.m_strDocName = strDocName;
    if (!DoFilePrint(&info) && !info.m_strError.isEmpty())
        ShowMessageBox(this, info.m_strError);
}

bool CDovetarnView::OnFilePrintDirect(CPrintInfo* pInfo)
{
    pInfo->m_bDirect = true;
    return DoFilePrint(pInfo);
}

bool CDovetarnView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

bool CDovetarnView::DoPreparePrinting(CPrintInfo* pInfo)
{
    QPrinter& printer = pInfo->m_printer;
    printer.setDocName(pInfo->m_strDocName.isEmpty() ? GetAppTitle() : pInfo->m_strDocName);
    printer.setFromTo(1, 1);

    if (pInfo->m_bDirect) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull()) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(defaultPrinter.printerName());
            pInfo->m_strOutput = defaultPrinter.printerName();
            return true;
        }
        // No printer installed: the page still reaches the user, as a PDF file.
        if (pInfo->m_strPdfFile.isEmpty()) {
            pInfo->m_strError = QStringLiteral("No printer is installed.");
            return false;
        }
        const QString strFile = ReservePdfFile(pInfo->m_strPdfFile);
        if (strFile.isEmpty()) {
            pInfo->m_strError = QStringLiteral("No printer is installed, and no PDF file can be created in \"%1\".")
                                    .arg(QDir::toNativeSeparators(QFileInfo(pInfo->m_strPdfFile).absolutePath()));
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strFile);
        pInfo->m_strOutput = strFile;
        pInfo->m_bPdfFallback = true;
        return true;
    }

    // The standard dialog; with no printer installed it still offers printing to a PDF file.
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, 1);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    pInfo->m_strOutput =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    return true;
}

bool CDovetarnView::DoFilePrint(CPrintInfo* pInfo)
{
    pInfo->m_strError.clear();
    if (!OnPreparePrinting(pInfo))
        return false;
    QPrinter& printer = pInfo->m_printer;
    const bool bPdf = printer.outputFormat() == QPrinter::PdfFormat;
    auto fail = [pInfo, bPdf, &printer](const QString& strWhy) {
        // What is left in a PDF file of a failed print is no page: it is removed again.
        if (bPdf)
            QFile::remove(printer.outputFileName());
        pInfo->m_strError = strWhy;
        return false;
    };
    const QString strTarget = printer.outputFormat() == QPrinter::PdfFormat
                                  ? QDir::toNativeSeparators(printer.outputFileName())
                                  : printer.printerName();

    // The page starts at the corner of what the printer can print: Qt's own default margins (a
    // few points on every side) would move it in from there.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("Cannot print to \"%1\".").arg(strTarget));
    const QRect rectPage = printer.pageRect(QPrinter::DevicePixel).toAlignedRect();
    pInfo->m_rectDraw = QRect(0, 0, rectPage.width(), rectPage.height());

    // The page is drawn by our raster layer as the screen is: a bitmap for the corner of the
    // printable area that the view's client area covers, since nothing is drawn beyond it.
    const int cx = std::min(width(), pInfo->m_rectDraw.width());
    const int cy = std::min(height(), pInfo->m_rectDraw.height());
    CBitmap bmpPage;
    CDC dc;
    if (cx <= 0 || cy <= 0 || !bmpPage.CreateBitmap(cx, cy, 1, 32, nullptr) || !dc.CreateCompatibleDC(nullptr)) {
        painter.end();
        return fail(QStringLiteral("Cannot print to \"%1\": the page cannot be prepared.").arg(strTarget));
    }
    CBitmap* pOld = dc.SelectObject(&bmpPage);

    OnBeginPrinting(&dc, pInfo);
    pInfo->m_nCurPage = 1;
    dc.FillSolidRect(0, 0, cx, cy, PAPER);
    OnPrepareDC(&dc);
    OnPrint(&dc, pInfo);
    dc.SelectObject(pOld);
    TransferToPage(painter, ToQImage(bmpPage));
    OnEndPrinting(&dc, pInfo);

    if (!painter.end())
        return fail(QStringLiteral("Cannot print to \"%1\".").arg(strTarget));
    if (bPdf && !IsCompletePdf(printer.outputFileName()))
        return fail(
            QStringLiteral("Cannot print to \"%1\": %2.").arg(strTarget, WhyNotWritten(printer.outputFileName())));
    return true;
}

// The page carries only what the context preparation paints: the board's background.
void CDovetarnView::OnBeginPrinting(CDC*, CPrintInfo*)
{}

void CDovetarnView::OnPrint(CDC*, CPrintInfo*)
{}

void CDovetarnView::OnEndPrinting(CDC*, CPrintInfo*)
{}
