// quillet-cli duplicates: the groups as text and JSON, the exit status, the pairs
// told apart in the settings, and merging every group.

#include "fakes/CliProcess.h"
#include "fakes/Files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cardolin::testing::ReadAll;

namespace {

class DuplicatesCliTest : public ::testing::Test
{
protected:
    DuplicatesCliTest() { QFile::copy(QStringLiteral(CARDOLIN_FIXTURES "/cli/duplicates.qcb"), book); }

    cardolin::testing::CliResult Cli(QStringList arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", dir.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/cardolin-test-bus");
        return cardolin::testing::RunProcess(QUILLET_CLI, arguments, environment, {}, 60000);
    }

    QTemporaryDir dir;
    const QString book = dir.filePath("book.qcb");
};

TEST_F(DuplicatesCliTest, PrintsGroupsAsTextAndJson)
{
    const auto text = Cli({"duplicates", book});
    EXPECT_EQ(text.exitCode, 1) << text.err.toStdString();
    EXPECT_EQ(text.out, "email, phone, name\n"
                        "  Anna Weber (uid-anna-1)\n"
                        "  Weber, Anna (uid-anna-2)\n"
                        "  A. Weber (uid-anna-3)\n"
                        "\n"
                        "phone, similar-name\n"
                        "  Johannes Schmidt (uid-johannes-1)\n"
                        "  Johannes Schmitt (uid-johannes-2)\n");

    const auto json = Cli({"duplicates", book, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonArray groups = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1].toObject()["reasons"].toArray(), QJsonArray({"phone", "similar-name"}));
    EXPECT_EQ(groups[1].toObject()["contacts"].toArray()[1].toObject(),
              QJsonObject({{"uid", "uid-johannes-2"}, {"name", "Johannes Schmitt"}}));
    EXPECT_EQ(ReadAll(book), ReadAll(CARDOLIN_FIXTURES "/cli/duplicates.qcb")); // only read
}

TEST_F(DuplicatesCliTest, PairsToldApartAndABookWithoutDuplicatesExitZero)
{
    ASSERT_EQ(Cli({"settings", "set", "Duplicates\\Not Duplicates", "uid-johannes-2\tuid-johannes-1"}).exitCode, 0);
    const auto told = Cli({"duplicates", book, "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(told.out.toUtf8()).array().size(), 1);

    const auto none = Cli({"duplicates", CARDOLIN_FIXTURES "/cli/forms.qcb", "--json"});
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_EQ(none.out, "[\n]\n");
    EXPECT_EQ(Cli({"duplicates", dir.filePath("missing.qcb")}).exitCode, 2);
}

TEST_F(DuplicatesCliTest, MergeAllNeedsYesThenMergesEveryGroup)
{
    const auto refused = Cli({"duplicates", book, "--merge-all"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("--yes")) << refused.err.toStdString();
    EXPECT_EQ(ReadAll(book), ReadAll(CARDOLIN_FIXTURES "/cli/duplicates.qcb"));

    const auto merged = Cli({"duplicates", book, "--merge-all", "--yes"});
    EXPECT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out, "2 groups merged, 3 contacts removed.\n");
    EXPECT_EQ(Cli({"duplicates", book}).exitCode, 0);

    const QJsonArray kept = QJsonDocument::fromJson(Cli({"show", book, "--json"}).out.toUtf8()).array();
    ASSERT_EQ(kept.size(), 5);
    const QJsonObject anna = kept[0].toObject();
    EXPECT_EQ(anna["Uid"], "uid-anna-1"); // created first
    EXPECT_EQ(anna["Created"], "2018-03-01T09:00:00Z");
    EXPECT_EQ(anna["FirstName"], "Weber,");       // the newest record's values first
    EXPECT_EQ(anna["Company"], "Nordlicht GmbH"); // then the older ones' where it has none
    EXPECT_EQ(anna["Birthday"].toString().left(10), "1986-04-12");
    EXPECT_EQ(kept[1].toObject()["Uid"], "uid-johannes-1");
}

} // namespace
