/*
 * Prints text, lines and boxes, given in twips, through one Qt printer that goes either to a
 * system printer or to PDF files in a folder. The constructor picks the default or else the first
 * installed printer, and falls back to PDF when none is installed or when made from a "pdf:"
 * option; usePrinter switches output and first finishes any open document. The first drawing call
 * opens the painter, names the document and, for PDF, picks an unused file name; endDocument
 * closes it and records the written PDF's path. QtTextMetrics measures on the same printer device,
 * so measured widths match what prints.
 */
#include "platform/qt/qt_printer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>

#include "platform/qt/qt_convert.h"

namespace wb {

namespace {

// Twips, 1440 to the inch: every coordinate taken and every size returned here is in twips.
constexpr double kTwipsPerInch = 1440;
constexpr double kDrawWidthDpi = 300;  // one DrawWidth pixel is 1/300 inch

// Every failure surfaces as a RuntimeError with kPrinterError, its message prefixed with the
// cause's category.
[[noreturn]] void printerError(const std::string& detail) {
    throw RuntimeError(kPrinterError, "Printer error: " + detail);
}

// Built straight from the stored name, point size, bold and italic; Qt substitutes a family when
// the name is not installed.
QFont qFont(const Font& font) {
    QFont f(toQString(font.name));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

}  // namespace

// Measured with the printer device's metrics, then turned from device pixels into twips: at 1200
// dpi, an advance of 600 pixels is 600 * 1440 / 1200 = 720 twips, half an inch.
double QtTextMetrics::textWidth(const std::string& text, const Font& font) const {
    QFontMetricsF fm(qFont(font), &device_);
    return fm.horizontalAdvance(toQString(text)) * kTwipsPerInch / device_.resolution();
}

// The text is ignored: the height is the font's line height, the same for any string.
double QtTextMetrics::textHeight(const std::string&, const Font& font) const {
    QFontMetricsF fm(qFont(font), &device_);
    return fm.height() * kTwipsPerInch / device_.resolution();
}

// metrics_ is given *printer_, so the printer must already be made when metrics_ is constructed.
QtPrinter::QtPrinter(const std::string& pdfFolder, Mode mode)
    : pdfFolder_(pdfFolder),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      metrics_(*printer_) {
    QPrinterInfo info;
    // SystemOrPdf mode takes the default printer, else the first available one; with none
    // installed, or in any other mode, info stays null and output goes to PDF.
    if (mode == Mode::SystemOrPdf) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().first();
    }
    usePrinter(info);
}

QtPrinter::~QtPrinter() {
    // A document still open when the program ends is released as it stands.
    try {
        // endDocument can throw, and a destructor must not let that escape, so the error is
        // dropped here.
        if (painter_) endDocument();
    } catch (const RuntimeError&) {
    }
}

// Only an option beginning "pdf:" makes a printer, with the rest as the folder: "pdf:/tmp/out"
// writes PDFs under "/tmp/out". Any other option gives null.
std::unique_ptr<QtPrinter> QtPrinter::fromOption(std::string_view option) {
    constexpr std::string_view prefix = "pdf:";
    if (option.substr(0, prefix.size()) != prefix) return nullptr;
    return std::make_unique<QtPrinter>(std::string(option.substr(prefix.size())), Mode::Pdf);
}

void QtPrinter::usePrinter(const QPrinterInfo& info) {
    // An open document belongs to the previous output, so it is finished before the format or
    // printer changes.
    if (painter_) endDocument();
    if (info.isNull()) {
        preparePdf();
    } else {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(info.printerName());
        // The paper the printer takes by default, with its printable area; Qt
        // would keep the page size it had (A4) whatever the paper.
        if (info.defaultPageSize().isValid()) printer_->setPageSize(info.defaultPageSize());
    }
}

// PDF output always gets US Letter portrait with quarter-inch margins, whatever page size was set
// before.
void QtPrinter::preparePdf() {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                        QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
}

bool QtPrinter::printsToPdf() const {
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

// The swap leaves the list empty, so each written path is handed out only once.
std::vector<std::string> QtPrinter::takeWrittenPdfs() {
    std::vector<std::string> taken;
    taken.swap(writtenPdfs_);
    return taken;
}

// Coordinates start at the top of the printable area, so the top is always 0.
float QtPrinter::scaleTop() const { return 0; }

// The printable width in twips: for the PDF layout, 8.5 inches less two quarter-inch margins gives
// 8 * 1440 = 11520.
float QtPrinter::scaleWidth() const {
    return static_cast<float>(printer_->pageLayout().paintRect(QPageLayout::Inch).width() *
                              kTwipsPerInch);
}

float QtPrinter::scaleHeight() const {
    return static_cast<float>(printer_->pageLayout().paintRect(QPageLayout::Inch).height() *
                              kTwipsPerInch);
}

// The document's name and the minute it was started, with the characters a
// file name cannot carry replaced: "N12ABC-logbook-entry-2026-12-10-1432".
QString QtPrinter::documentTitle() const {
    QString name = toQString(documentName()).trimmed();
    for (QChar& c : name)
        if (c.isSpace() || !c.isPrint() || QStringLiteral("/\\:*?\"<>|").contains(c)) c = '-';
    // A name that is empty after trimming becomes "Printout". The stamp is to the minute, so two
    // documents started in the same minute share a title, and nextPdfPath tells them apart.
    if (name.isEmpty()) name = "Printout";
    return name + "-" + QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmm");
}

// A file of the same name is never overwritten: the next free "-2", "-3", ...
std::string QtPrinter::nextPdfPath(const QString& title) const {
    // pdfFolder_ is taken in the local 8-bit encoding, and the path goes back to it.
    QDir dir(QString::fromLocal8Bit(pdfFolder_.c_str()));
    QString path = dir.filePath(title + ".pdf");
    // Tries "-2", then "-3", and so on until no file has the name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(title + "-" + QString::number(n) + ".pdf");
    return path.toLocal8Bit().toStdString();
}

QPainter& QtPrinter::painter() {
    // Later drawing calls reuse the open painter until endDocument. The path is cleared so that a
    // system-printer job records no PDF.
    if (painter_) return *painter_;
    currentPdfPath_.clear();
    const QString title = documentTitle();
    printer_->setDocName(title);  // the job's name in the print queue, the PDF's title
    if (printsToPdf()) {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(QString::fromLocal8Bit(pdfFolder_.c_str())))
            printerError("cannot create the folder " + pdfFolder_);
        currentPdfPath_ = nextPdfPath(title);
        printer_->setOutputFileName(QString::fromLocal8Bit(currentPdfPath_.c_str()));
    }
    auto p = std::make_unique<QPainter>();
    // On failure painter_ stays null, so the next drawing call tries again from the start.
    if (!p->begin(printer_.get())) printerError("cannot start the document");
    painter_ = std::move(p);
    return *painter_;
}

void QtPrinter::setPen(int width) {
    QPen pen(Qt::black);
    // DrawWidth units of 1/300 inch become device pixels: a width of 3 at 600 dpi is a 6-pixel
    // pen.
    pen.setWidthF(width * printer_->resolution() / kDrawWidthDpi);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
}

void QtPrinter::drawText(float x, float y, const Font& font, const std::string& text) {
    QPainter& p = painter();
    // The painter is opened before the check, so even empty text starts a document.
    if (text.empty()) return;
    const double scale = printer_->resolution() / kTwipsPerInch;
    QFont f = qFont(font);
    p.setFont(f);
    p.setPen(Qt::black);
    QFontMetricsF fm(f, printer_.get());
    // y is the top of the text while Qt draws at the baseline, so the ascent is added.
    p.drawText(QPointF(x * scale, y * scale + fm.ascent()), toQString(text));
}

void QtPrinter::drawLine(float x1, float y1, float x2, float y2, int width) {
    QPainter& p = painter();
    const double scale = printer_->resolution() / kTwipsPerInch;
    setPen(width);
    p.drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
}

void QtPrinter::drawBox(float x1, float y1, float x2, float y2, int width) {
    QPainter& p = painter();
    const double scale = printer_->resolution() / kTwipsPerInch;
    setPen(width);
    // normalized, so the two corners may be given in any order.
    p.drawRect(QRectF(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale))
                   .normalized());
}

void QtPrinter::endDocument() {
    if (!painter_) return;  // nothing printed: no document to release
    // painter_ is moved out first, so even when end fails the painter is gone and the next drawing
    // call starts a new document.
    std::unique_ptr<QPainter> p = std::move(painter_);
    bool ok = p->end();
    if (!ok) printerError("the document could not be finished");
    // Only PDF output has a path; it is kept as the last one, in the list takeWrittenPdfs hands
    // out, and in the list of all PDFs.
    if (!currentPdfPath_.empty()) {
        lastPdfPath_ = currentPdfPath_;
        writtenPdfs_.push_back(currentPdfPath_);
        allPdfs_.push_back(currentPdfPath_);
    }
}

}  // namespace wb
