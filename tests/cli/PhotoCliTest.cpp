#include "fakes/Files.h"
#include "fakes/TestImages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cardolin::testing::MadeImage;
using cardolin::testing::ModeOf;
using cardolin::testing::PngClaiming;
using cardolin::testing::ReadAll;
using cardolin::testing::WriteAll;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString err;
};

Outcome Cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLET_CLI), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

struct PhotoCli : ::testing::Test
{
    QTemporaryDir dir;
    QString book = dir.filePath("Ann.qcb");
    QString uid;

    PhotoCli()
    {
        QFile::copy(QStringLiteral(CARDOLIN_FIXTURES "/cli/people.qcb"), book);
        // The fixture predates Uids: a rewrite keeps the ones it is given.
        Cli({"format", book});
        QFile::remove(dir.filePath("Ann.~cb"));
        uid = First()["Uid"].toString();
    }

    QJsonObject First() const
    {
        QProcess show;
        show.start(QStringLiteral(QUILLET_CLI), {"show", book, "--json"});
        show.waitForFinished(60000);
        return QJsonDocument::fromJson(show.readAllStandardOutput()).array().first().toObject();
    }

    QString File(const char *name, const QByteArray &bytes) const
    {
        WriteAll(dir.filePath(name), bytes);
        return dir.filePath(name);
    }
};

TEST_F(PhotoCli, SetGetAndRemoveThroughTheBook)
{
    ASSERT_FALSE(uid.isEmpty());
    EXPECT_EQ(First()["photo"], false);
    const QByteArray jpeg = MadeImage("JPEG");

    const Outcome set = Cli({"photo", "set", book, uid, File("face.jpg", jpeg)});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(First()["photo"], true);
    EXPECT_EQ(ModeOf(dir.filePath("Ann.photos/" + uid + ".jpg")), 0600);
    EXPECT_TRUE(QFile::exists(dir.filePath("Ann.~cb"))); // the book was rewritten with its backup

    ASSERT_EQ(Cli({"photo", "get", book, uid, dir.filePath("out.jpg")}).exitCode, 0);
    EXPECT_EQ(ReadAll(dir.filePath("out.jpg")), jpeg);

    ASSERT_EQ(Cli({"photo", "remove", book, uid}).exitCode, 0);
    EXPECT_EQ(First()["photo"], false);
    EXPECT_TRUE(QDir(dir.filePath("Ann.photos")).isEmpty());
    const Outcome none = Cli({"photo", "get", book, uid, dir.filePath("none.jpg")});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.err, "error: The contact has no photo.\n");
}

TEST_F(PhotoCli, RefusalsExitWithTwoAndSayWhy)
{
    const QByteArray jpeg = MadeImage("JPEG");
    const struct
    {
        const char *name;
        QStringList arguments;
        const char *says;
    } cases[] = {
        {"bomb", {"set", book, uid, File("bomb.png", PngClaiming(100000, 100000))}, "larger than 8000 × 8000 pixels"},
        {"truncated", {"set", book, uid, File("cut.jpg", jpeg.left(jpeg.size() / 2))}, "damaged or cut short"},
        {"not a picture", {"set", book, uid, File("a.txt", "hello")}, "not a picture Cardolin can show"},
        {"missing file", {"set", book, uid, dir.filePath("nothing.jpg")}, "Cannot open"},
        {"unknown uid", {"set", book, "no-such-uid", File("ok.jpg", jpeg)}, "has the Uid \"no-such-uid\""},
        {"no such action", {"paint", book, uid}, "photo takes get"},
    };
    const QByteArray before = ReadAll(book);
    for (const auto &c : cases) {
        const Outcome outcome = Cli(QStringList{"photo"} + c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << c.name;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << c.name << ": " << outcome.err.toStdString();
    }
    EXPECT_EQ(ReadAll(book), before);
    EXPECT_FALSE(QFile::exists(dir.filePath("Ann.photos")));
}

} // namespace
