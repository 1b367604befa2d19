// Every exporter's whole output for one sample book, against a file that holds
// what it wrote when last checked by eye. Each folder of fixtures/golden is a
// row: its name picks the exporter, expected.* is the output, and input.qcb
// (its own, or the shared one) the book. CARDOLIN_REGENERATE_GOLDEN=1 writes
// the expected files anew, to be read before they are committed.

#include "FormatsFixture.h"

#include "formats/CsvLayouts.h"
#include "formats/FileTransfers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

using namespace cardolin;
using namespace cardolin::testing;

namespace {

using Export = TransferResult (*)(TQorContacts &, const QString &);

struct Exporter
{
    const char *folder;
    Export run;
};

template <const CsvLayout &(*Layout)()> TransferResult ExportCsv(TQorContacts &contacts, const QString &path)
{
    return formats::ExportCsvLayoutFile(contacts, path, Layout());
}

const Exporter kExporters[] = {
    {"csv-windows-contacts", ExportCsv<WindowsContactsCsvLayout>},
    {"csv-outlook", ExportCsv<OutlookCsvLayout>},
    {"csv-outlook-french", ExportCsv<OutlookFrenchCsvLayout>},
    {"csv-google", ExportCsv<GoogleCsvLayout>},
    {"csv-google-deprecated", ExportCsv<GoogleDeprecatedCsvLayout>},
    {"csv-nokia", ExportCsv<NokiaCsvLayout>},
    {"csv-yahoo", ExportCsv<YahooCsvLayout>},
    {"csv-blackberry", ExportCsv<BlackBerryCsvLayout>},
    {"csv-google-contacts", ExportCsv<GoogleContactsCsvLayout>},
    {"csv-thunderbird", ExportCsv<ThunderbirdCsvLayout>},
    {"vcard-2.1", formats::ExportVCardFile},
    {"vcard-3.0", formats::ExportVCard3File},
    {"ldif", formats::ExportLdifFile},
    {"kml", formats::ExportGoogleEarthKmlFile},
    {"batchgeo", formats::ExportBatchGeoCsvFile},
    {"zeemaps", formats::ExportZeeMapsCsvFile},
    {"book", formats::SaveBookFile},
};

QString GoldenRoot()
{
    return QStringLiteral(CARDOLIN_FIXTURES "/golden");
}

std::vector<std::string> GoldenFolders()
{
    std::vector<std::string> folders;
    for (const QString &name : QDir(GoldenRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.push_back(name.toStdString());
    return folders;
}

// The first line where the texts part, with line ends shown; empty when equal.
std::string FirstDifference(const QByteArray &expected, const QByteArray &actual)
{
    const QList<QByteArray> want = expected.split('\n'), got = actual.split('\n');
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
        const QByteArray a = want.value(i, "<end of file>"), b = got.value(i, "<end of file>");
        if (a != b)
            return "line " + std::to_string(i + 1) + "\n  expected: " + QByteArray(a).replace('\r', "\\r").toStdString()
                   + "\n  actual:   " + QByteArray(b).replace('\r', "\\r").toStdString();
    }
    return {};
}

// The time zone and locale are fixed for every test program (fakes/TestProcess.cpp),
// and "now" by the fixture's clock, so the files are the same on every machine.
class GoldenExport : public FormatsTest, public ::testing::WithParamInterface<std::string>
{
protected:
    // The book's root element is the program's name.
    GoldenExport() { TQorContacts::SetRootElementName(QStringLiteral("Quillet")); }
};

TEST_P(GoldenExport, WritesTheExpectedFile)
{
    const QString folder = GoldenRoot() + u'/' + QString::fromStdString(GetParam());
    const auto exporter = std::find_if(std::begin(kExporters), std::end(kExporters),
                                       [&](const Exporter &e) { return GetParam() == e.folder; });
    ASSERT_NE(exporter, std::end(kExporters)) << "no exporter is named " << GetParam();
    const QStringList expectedFiles = QDir(folder).entryList({QStringLiteral("expected.*")}, QDir::Files);
    ASSERT_EQ(expectedFiles.size(), 1) << "one expected.* file in " << folder.toStdString();
    const QString expected = folder + u'/' + expectedFiles.first();
    const QString ownInput = folder + QStringLiteral("/input.qcb");
    const TransferResult loaded = formats::LoadBookFile(
        book, QFileInfo::exists(ownInput) ? ownInput : GoldenRoot() + QStringLiteral("/input.qcb"));
    ASSERT_FALSE(loaded.Failed()) << loaded.Error.toStdString();

    const QString actual = dir.filePath(expectedFiles.first());
    const TransferResult written = exporter->run(book, actual);
    ASSERT_FALSE(written.Failed()) << written.Error.toStdString();
    EXPECT_GT(written.Contacts, 0);
    if (qEnvironmentVariableIntValue("CARDOLIN_REGENERATE_GOLDEN") == 1)
        WriteAll(expected, ReadAll(actual));
    const std::string difference = FirstDifference(ReadAll(expected), ReadAll(actual));
    EXPECT_TRUE(difference.empty()) << expected.toStdString() << " differs at " << difference;
}

INSTANTIATE_TEST_SUITE_P(Folders, GoldenExport, ::testing::ValuesIn(GoldenFolders()),
                         [](const ::testing::TestParamInfo<std::string> &row) {
                             std::string name = row.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
