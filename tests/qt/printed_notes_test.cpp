// The notes on real pages: each printout, printed through the Qt printer as PDF
// files, holds every character of the notes box in order, as pdftotext reads
// it back. The printer's narrow characters make the box's wrap give lines
// longer than the line buffer (160 or 200 characters).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/form1.h"
#include "logic/main_window_fixture.h"
#include "platform/qt/qt_printer.h"
#include "platform/sqlite/sqlite_engine.h"
#include "qt/qt_environment.h"
#include "reports/reports.h"

using namespace wb;

namespace {

// Ordinary prose with spaces, digits and punctuation, for the box's wrap to break at word ends.
const std::string kProse =
    "Removed the King KX-155 nav/com and its tray from the radio stack; installed a Garmin GNS 430W "
    "with a new tray, antenna coupler and wiring per STC SA01933SE, and re-weighed the aircraft on "
    "calibrated platform scales (serial 4471-B, due 11-2026) with fuel drained to unusable, engine oil "
    "full, seats fully forward, doors and windows closed. The right main read 612.5 lb, the left main "
    "608.0 lb and the nose 311.5 lb; the chocks' tare was taken off each reading. The empty weight and "
    "centre of gravity were computed from the readings, checked by hand against the previous weighing "
    "of 03-09-2004 and entered in the equipment list with the new avionics. The ELT battery was "
    "replaced (due 06-2030), the compass was swung and a new card placed, and placards for the new "
    "equipment were installed on the panel. Aircraft returned to service in accordance with 14 CFR "
    "43.9; all work inspected and found airworthy by the undersigned.";

// One 600-character word of narrow letters with no blank in it, so the wrap has no space to break
// at.
const std::string kNarrow(600, 'i');

// Drops every whitespace character so the comparison ignores the line breaks the printout's wrap
// adds, the spacing pdftotext puts back, and the "\r\n" inside the notes.
QString withoutBlanks(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

// The text of the PDF files in order, as pdftotext reads it in the order it
// was drawn.
QString pdfText(const std::vector<std::string>& files) {
    // Each file is read in turn and its text appended, so a printout of several pages or files
    // gives one string in print order. "-raw" keeps the order the text was drawn in, and "-" sends
    // it to standard output. A failed or slow run (over 30 seconds) is recorded as a failed
    // expectation while the other files are still read.
    QString text;
    for (const std::string& file : files) {
        QProcess run;
        run.start("pdftotext", {"-raw", "-enc", "UTF-8", QString::fromStdString(file), "-"});
        EXPECT_TRUE(run.waitForFinished(30000)) << file;
        EXPECT_EQ(run.exitCode(), 0) << file;
        text += QString::fromUtf8(run.readAllStandardOutput());
    }
    return text;
}

// A main window whose printer writes PDFs into a temporary folder, with a fresh record database
// holding one CompanyInfo row for the printouts' heading.
struct PdfPrintouts : wb::testing::MainWindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<DatabaseEngine> engine = makeSqliteEngine();
    QtPrinter printer{dir.filePath("Printouts").toStdString(), QtPrinter::Mode::Pdf};
    Reports reports{f()};

    PdfPrintouts() {
        services.printer = &printer;
        TableDef companyInfo{"CompanyInfo", {}, {}};
        for (const char* name : {"CompName", "CompAddress", "CompCSZ", "CompPhone", "FormTitle", "EquipTitle"})
            companyInfo.fields.push_back({name, FieldType::Text, 50});
        f().dbRecords = engine->CreateDatabase(dir.filePath("KORRIN.MDB").toStdString(), {companyInfo});
        auto shop = f().dbRecords->CreateDynaset("CompanyInfo");
        shop->AddNew();
        shop->setField("CompName", Value("Skyline Aviation"));
        shop->setField("CompAddress", Value("1200 Airport Road"));
        shop->setField("FormTitle", Value("Equipment Change"));
        shop->setField("EquipTitle", Value("Weight and Balance"));
        shop->Update();
        // Opened after Update so the record set holds the new row, which MoveFirst makes current.
        f().rsCompanyInfo = f().dbRecords->CreateDynaset("CompanyInfo");
        f().rsCompanyInfo->MoveFirst();
        for (CheckBox* option : {&f().Check3D1, &f().Check3D2, &f().Check3D3, &f().Check3D4}) option->setValue(1);
        f().Text1.setText("N733KM");
        f().Text6.setText("Jo Smith");
        f().Text22.setText("A&P 1234567");
    }
    // The record set is released before the database it was opened from.
    ~PdfPrintouts() {
        f().rsCompanyInfo.reset();
        f().dbRecords.reset();
    }

    QString printed(void (Reports::*printout)()) {
        // Throws away any files written earlier, so only this printout's PDFs are read back.
        printer.takeWrittenPdfs();
        (reports.*printout)();
        return pdfText(printer.takeWrittenPdfs());
    }
};

class PrintedNotes : public ::testing::TestWithParam<void (Reports::*)()> {};

TEST_P(PrintedNotes, HoldEveryCharacterOfTheNotesBoxInOrder) {
    // Skips rather than fails where the reader program is absent.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils; ./wb test installs it)";
    PdfPrintouts t;
    // The third case joins both with line breaks, so a hard break comes right after the
    // unbreakable word.
    for (const std::string& notes : {kProse, kNarrow, kProse + "\r\n" + kNarrow + "\r\nDone."}) {
        t.f().Text13.setText(notes);
        const QString text = withoutBlanks(t.printed(GetParam()));
        ASSERT_FALSE(text.isEmpty());
        const QString wanted = withoutBlanks(QString::fromStdString(notes));
        qsizetype found = 0;  // how far the notes were printed in one run
        while (found < wanted.size() && text.contains(wanted.left(found + 1))) ++found;
        // Up to 30 characters ending where the match stopped: found 10 gives characters 0 to 9,
        // found 100 gives 70 to 99.
        const QString before = wanted.mid(std::max<qsizetype>(0, found - 30), std::min<qsizetype>(found, 30));
        EXPECT_EQ(found, wanted.size())
            << found << " of " << wanted.size() << " characters printed in one run, up to \""
            << before.toStdString() << "\", then not \"" << wanted.mid(found, 30).toStdString() << "\"";
    }
}

std::string printoutName(const ::testing::TestParamInfo<void (Reports::*)()>& info) {
    // Ordered as the three printouts are listed in the instantiation below, since the name is
    // chosen by index.
    const char* names[] = {"WeighingReport", "LogbookEntry", "EquipmentChangeReport"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(AllThree, PrintedNotes,
                         ::testing::Values(&Reports::PrintWeighingReport, &Reports::PrintLogbookEntry,
                                           &Reports::PrintEquipmentChangeReport),
                         printoutName);

}  // namespace
