// Printing: Ctrl+P through the print dialog into a PDF file, the direct print without a printer, and failures.
#include "AppFixture.h"
#include "PdfPage.h"
#include "SmallTmpfs.h"

#include "PrintInfo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <cmath>

namespace {

const QRgb BOARD_GREEN = qRgb(50, 130, 50);
// The printer resolution of our PDF output: a printer pixel is 1/1200 inch.
constexpr int PRINTER_DPI = 1200;

// Where a PDF page's printable area begins, in printer pixels: inside the smallest margins the
// output allows, not the wider ones Qt proposes by default.
QPoint PdfPrintableTopLeft()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    return printer.pageRect(QPrinter::DevicePixel).toAlignedRect().topLeft();
}

// The page in full holds one background-coloured rectangle of the view's size in printer pixels
// at the top-left of the printable area, and nothing else.
void ExpectOnlyTheBackgroundRectangle(const QString& strPdf)
{
    ASSERT_TRUE(QFileInfo(strPdf).isFile()) << strPdf.toStdString();
    EXPECT_EQ(PdfPageCount(strPdf), 1);

    // At printer resolution, pixel for pixel, around the printable area's corner.
    const QPoint ptCorner = PdfPrintableTopLeft();
    const QImage corner = RenderPdfPage(strPdf, PRINTER_DPI, QRect(0, 0, ptCorner.x() + 800, ptCorner.y() + 700));
    ASSERT_FALSE(corner.isNull());
    const CPageMarks marks = FindMarks(corner, BOARD_GREEN);
    EXPECT_EQ(marks.rcInk.size(), QSize(480, 392));
    EXPECT_EQ(marks.nOffColour, 0);
    EXPECT_LE(std::abs(marks.rcInk.left() - ptCorner.x()), 1) << marks.rcInk.left();
    EXPECT_LE(std::abs(marks.rcInk.top() - ptCorner.y()), 1) << marks.rcInk.top();

    // The whole page at a lower resolution: no mark anywhere beyond that rectangle.
    constexpr int WHOLE_DPI = 100;
    const QImage page = RenderPdfPage(strPdf, WHOLE_DPI);
    ASSERT_FALSE(page.isNull());
    const double dScale = double(WHOLE_DPI) / PRINTER_DPI;
    const QRect rcAllowed(int(std::floor(ptCorner.x() * dScale)) - 1, int(std::floor(ptCorner.y() * dScale)) - 1,
                          int(std::ceil(480 * dScale)) + 3, int(std::ceil(392 * dScale)) + 3);
    const QRect rcInk = FindMarks(page, BOARD_GREEN).rcInk;
    EXPECT_FALSE(rcInk.isEmpty());
    EXPECT_TRUE(rcAllowed.contains(rcInk))
        << "ink at " << rcInk.x() << "," << rcInk.y() << " " << rcInk.width() << "x" << rcInk.height();
}

class PrintTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!HavePoppler())
            GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are needed to read the page back";
    }
};

// Drives the print dialog: picks printing to a PDF file, names it and confirms, or cancels.
class CPrintDialogDriver {
public:
    CPrintDialogDriver(const QString& strPdf, bool bConfirm) : m_strPdf(strPdf), m_bConfirm(bConfirm)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    bool Seen() const { return m_bSeen; }

private:
    void Poll()
    {
        auto* pDlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (pDlg == nullptr || m_bSeen)
            return;
        m_bSeen = true;
        if (!m_bConfirm) {
            QMetaObject::invokeMethod(pDlg, "reject", Qt::QueuedConnection);
            return;
        }
        auto* pPrinters = pDlg->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* pFile = pDlg->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* pButtons = pDlg->findChild<QDialogButtonBox*>();
        if (pPrinters == nullptr || pFile == nullptr || pButtons == nullptr) {
            ADD_FAILURE() << "the print dialog is not laid out as expected";
            QMetaObject::invokeMethod(pDlg, "reject", Qt::QueuedConnection);
            return;
        }
        // With no printer installed this is the only entry; elsewhere pick it.
        const int nPdf = pPrinters->findText(QStringLiteral("Print to File (PDF)"));
        EXPECT_GE(nPdf, 0);
        pPrinters->setCurrentIndex(nPdf);
        pFile->setText(m_strPdf);
        QMetaObject::invokeMethod(pButtons->button(QDialogButtonBox::Ok), "click", Qt::QueuedConnection);
    }

    QTimer m_timer;
    QString m_strPdf;
    bool m_bConfirm;
    bool m_bSeen = false;
};

TEST_F(PrintTest, CtrlPPrintsThroughTheDialogToAPdfFileOnlyTheBackgroundRectangle)
{
    StartShown();
    // Mid-game, with a piece taken and others selected: still no piece on the page.
    View().grab();
    const CRect rc = View().GetBoard().PieceAt(2, 0).GetRect();
    View().OnLButtonDown(QPoint(rc.left + 5, rc.top + 5));
    View().OnRButtonDown();
    ASSERT_EQ(View().size(), QSize(480, 392));

    const QString strPdf = Path(QStringLiteral("page.pdf"));
    CMessageBoxCloser& boxes = Boxes();
    CPrintDialogDriver driver(strPdf, true);
    QTest::keyClick(&Frame(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(driver.Seen());
    EXPECT_TRUE(boxes.Texts().empty());
    ExpectOnlyTheBackgroundRectangle(strPdf);
    // Printing leaves the game as it was.
    EXPECT_EQ(View().GetBoard().PieceAt(2, 0).GetState(), PIECE_REMOVED);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("12Pommlet"));
}

TEST_F(PrintTest, CancelledPrintDialogPrintsNothing)
{
    StartShown();
    CMessageBoxCloser& boxes = Boxes();
    CPrintDialogDriver driver(Path(QStringLiteral("page.pdf")), false);
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(driver.Seen());
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_TRUE(boxes.Texts().empty());
}

// Print to File onto a full disk: a message box says which file and why, and no PDF is left.
TEST_F(PrintTest, PrintToFileOntoAFullDiskIsReportedAndLeavesNoPdf)
{
    const CSmallTmpfs disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
    ASSERT_TRUE(disk.Fill());
    StartShown();
    const QString strPdf = disk.Path(QStringLiteral("page.pdf"));
    CMessageBoxCloser& boxes = Boxes();
    CPrintDialogDriver driver(strPdf, true);
    QTest::keyClick(&Frame(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(boxes.Texts(),
              std::vector<QString>{QStringLiteral("Cannot print to \"%1\": No space left on device.").arg(strPdf)});
    EXPECT_FALSE(QFileInfo::exists(strPdf));
}

class DirectPrintTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        if (IsSkipped())
            return;
        // With a printer installed the direct print goes to paper, which a test cannot read.
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "a printer is installed here";
    }
};

TEST_F(DirectPrintTest, WithoutAPrinterTheDirectPrintWritesANewPdfFileAndNeverReplacesOne)
{
    ASSERT_TRUE(Start());
    const QString strTaken = Path(QStringLiteral("board.pdf"));
    ASSERT_TRUE(WriteFile(strTaken, QByteArray("not a page")));

    for (const char* pszExpected : {"board-2.pdf", "board-3.pdf"}) {
        SCOPED_TRACE(pszExpected);
        CPrintInfo info;
        info.m_strPdfFile = strTaken;
        info.m_strDocName = QStringLiteral("board");
        ASSERT_TRUE(View().OnFilePrintDirect(&info)) << info.m_strError.toStdString();
        EXPECT_TRUE(info.m_bPdfFallback);
        EXPECT_EQ(info.m_strOutput, Path(QLatin1String(pszExpected)));
        EXPECT_TRUE(info.m_strError.isEmpty());
        ExpectOnlyTheBackgroundRectangle(info.m_strOutput);
        EXPECT_EQ(info.m_printer.resolution(), PRINTER_DPI);
        EXPECT_EQ(info.m_rectDraw.topLeft(), QPoint(0, 0));
        EXPECT_GT(info.m_rectDraw.width(), 480);
    }
    EXPECT_EQ(ReadFile(strTaken), QByteArray("not a page"));
}

TEST_F(DirectPrintTest, DirectPrintThatCannotWriteItsPdfFileFailsWithAReasonAndLeavesNothing)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* pszName;
        QString strPdf;
    };
    const Case cases[] = {
        {"missing folder", Path(QStringLiteral("missing/board.pdf"))},
        {"no file name", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CPrintInfo info;
        info.m_strPdfFile = c.strPdf;
        EXPECT_FALSE(View().OnFilePrintDirect(&info));
        EXPECT_TRUE(info.m_strError.startsWith(QStringLiteral("No printer is installed")))
            << info.m_strError.toStdString();
        EXPECT_TRUE(Entries().isEmpty());
    }
}

} // namespace
