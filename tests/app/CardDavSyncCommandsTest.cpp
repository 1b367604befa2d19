#include "MainWindowFixture.h"

#include "app/ErrorReportDialog.h"
#include "app/SyncCommands.h"
#include "app/SyncStatus.h"
#include "app/WindowActions.h"
#include "app/dialogs/SyncResultsDialog.h"
#include "fakes/DavServers.h"
#include "fakes/FakeCardDavServer.h"
#include "online/carddav/CardDavAccounts.h"
#include "online/carddav/CardDavClient.h"

#include <QAction>
#include <QComboBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSet>

namespace cardolin::testing {
namespace {

using carddav::SyncPhase;

// The window with one stored CardDAV account, "Home", chosen in the account
// box; sync states under the scratch folder.
struct CardDavSyncCommandsTest : MainWindowFixture
{
    FakeCardDavServer fake;
    QList<SyncPhase> phases;

    CardDavSyncCommandsTest()
    {
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    }
    ~CardDavSyncCommandsTest() override
    {
        window.reset();
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    void AddAccount(const QString &address, const QString &user, const QString &bookHref, const QString &password)
    {
        const carddav::TCardDavAccount account{"Home", address, user, bookHref, "Main book"};
        ASSERT_NE(carddav::SaveCardDavAccount(registry, account, password).place, carddav::PasswordPlace::Lost);
    }
    void AddFakeAccount() { AddAccount(fake.BaseUrl(), fake.user, fake.bookPath, fake.password); }

    void StartOnAccount()
    {
        Start();
        auto *box = Child<QComboBox>("GoogleAccountComboBox");
        box->setCurrentIndex(box->findText("Home"));
        ASSERT_TRUE(app::SyncCommands::IsCardDavItem(*box, box->currentIndex()));
        QObject::connect(&window->Sync(), &app::SyncCommands::Progressed,
                         [this](SyncPhase phase, int, int) { phases.append(phase); });
    }
    // Serves the fake on this thread until the run has ended.
    void WaitForEnd() const
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Sync().Running(); }, 60000));
    }
    void Sync()
    {
        Trigger(*window, "SyncAction");
        WaitForEnd();
    }
    QString Notice() const { return window->Sync().Status().NoticeText(); }
    app::SyncResultsDialog &Results() const { return *window->Sync().Form5(); }
    QStringList Names() const
    {
        QStringList names;
        for (const auto &contact : window->QorContacts1().ContactDataList())
            names.append(contact->FirstName);
        names.sort();
        return names;
    }
    QSet<QString> ServerUids() const
    {
        QSet<QString> uids;
        for (const FakeCardDavServer::Card &card : fake.cards)
            for (const QByteArray &line : card.text.split('\n'))
                if (line.startsWith("UID:"))
                    uids.insert(QString::fromUtf8(line.mid(4)).trimmed());
        return uids;
    }

private:
    QByteArray m_dataHome;
};

QStringList Numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("Person%1").arg(i, 2, 10, QChar('0')));
    return names;
}

// Against a real server: the book goes up, the results count it, and a card
// made there comes down into the book, which is saved.
TEST_F(CardDavSyncCommandsTest, SyncsWithRadicaleFromTheSyncAction)
{
    RunningDavServer radicale(RunningDavServer::Kind::Radicale);
    CARDOLIN_START_DAV_SERVER(radicale);
    AddAccount(radicale.BaseUrl(), radicale.User(), radicale.BookPath(), radicale.Password());
    WriteBook("ann", {"Anna", "Bert", "Carla"});
    StartOnAccount();

    Sync();
    EXPECT_TRUE(phases.contains(SyncPhase::Listing));
    EXPECT_TRUE(phases.contains(SyncPhase::Writing));
    EXPECT_EQ(shownDialogs, QStringList{"Sync Results"});
    EXPECT_EQ(Results().CloudTexts(), QStringList({"3", "0", "0"}));
    EXPECT_EQ(Results().LocalTexts(), QStringList({"0", "0", "0"}));
    EXPECT_TRUE(Results().ConflictRows().isEmpty());

    QNetworkAccessManager network;
    carddav::TCardDavClient other(network, QUrl(radicale.BookUrl()), {radicale.User(), radicale.Password()});
    ASSERT_TRUE(other.Put(radicale.BookPath() + "dora.vcf", FakeCardDavServer::MakeCard("dora-1", "Dora"), QString())
                    .outcome.Ok());
    Sync();
    EXPECT_EQ(Results().LocalTexts(), QStringList({"1", "0", "0"}));
    EXPECT_EQ(Rows(), 4);
    EXPECT_FALSE(window->Modified());
    TQorContacts saved;
    EXPECT_EQ(saved.LoadFromXMLFile(Book("ann")), 4);
}

// A new user's first run: the account has no book yet, the run makes it.
TEST_F(CardDavSyncCommandsTest, TheFirstRunMakesTheBookOfANewUser)
{
    AddFakeAccount();
    fake.SetCard("a.vcf", FakeCardDavServer::MakeCard("a-1", "Dora"));
    fake.SetCard("b.vcf", FakeCardDavServer::MakeCard("b-1", "Emil"));
    StartOnAccount();
    ASSERT_FALSE(QFileInfo::exists(Book("ann")));
    Sync();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('|').toStdString();
    EXPECT_EQ(Results().LocalTexts(), QStringList({"2", "0", "0"}));
    EXPECT_EQ(Rows(), 2);
    TQorContacts saved;
    EXPECT_EQ(saved.LoadFromXMLFile(Book("ann")), 2);
    EXPECT_FALSE(window->Modified());
}

// Cards the server will not take are warnings in the Error Report, before the results.
TEST_F(CardDavSyncCommandsTest, RefusedCardsGoToTheErrorReport)
{
    AddFakeAccount();
    WriteBook("ann", {"Anna", "Bert"});
    StartOnAccount();
    fake.failFromRequest = 3; // the properties and the listing pass, every upload is refused
    fake.failStatus = 403;
    Sync();
    EXPECT_EQ(shownDialogs, QStringList({window->Form6()->windowTitle(), "Sync Results"}));
    EXPECT_EQ(window->Form6()->CountText(), "2 warning(s)");
    EXPECT_EQ(Results().CloudTexts(), QStringList({"0", "0", "0"}));
    EXPECT_TRUE(fake.cards.isEmpty());
}

// While the run goes on the book is only read; afterwards every command is back.
TEST_F(CardDavSyncCommandsTest, ChangingCommandsWaitWhileARunGoesOn)
{
    AddFakeAccount();
    WriteBook("ann", {"Anna", "Bert"});
    StartOnAccount();
    SelectRow(0);
    const QStringList changing = {"RefreshAction",
                                  "ImportAction",
                                  "SyncAction",
                                  "CleanAction",
                                  "NewContactAction",
                                  "OptionsAction",
                                  "ManageGoogleAccountsAction",
                                  "Add1",
                                  "Delete1"};
    const QStringList reading = {"ExportAction", "SelectAllAction", "FindAction", "Properties1"};
    const auto enabled = [this](const QString &name) {
        QAction *action = ActionNamed(*window, name.toLatin1().constData());
        return action && action->isEnabled();
    };
    EXPECT_FALSE(enabled("CancelSyncAction"));

    Trigger(*window, "SyncAction"); // the fake answers only once this thread waits
    ASSERT_TRUE(window->Sync().Running());
    for (const QString &name : changing)
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    for (const QString &name : reading)
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    EXPECT_TRUE(enabled("CancelSyncAction"));
    EXPECT_FALSE(Child<QComboBox>("WindowsUserAccountComboBox")->isEnabled());
    EXPECT_FALSE(window->Sync().Status().ProgressText().isEmpty());

    WaitForEnd();
    for (const QString &name : changing)
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    EXPECT_FALSE(enabled("CancelSyncAction"));
    EXPECT_TRUE(window->Sync().Status().ProgressText().isEmpty());
    EXPECT_EQ(fake.cards.size(), 2);
}

// Cancel stops the run between two writes: the book stays as it was, and the
// next run finishes the work without a second copy of anything.
TEST_F(CardDavSyncCommandsTest, CancelPartWayThenASecondRunMakesNoDuplicates)
{
    AddFakeAccount();
    WriteBook("ann", Numbered(30));
    StartOnAccount();
    fake.onRequest = [this](const FakeCardDavServer::Request &request) {
        if (request.method == "PUT" && fake.Count("PUT") == 10)
            Trigger(*window, "CancelSyncAction");
    };
    Sync();
    fake.onRequest = nullptr;
    EXPECT_TRUE(Notice().contains("cancelled")) << Notice().toStdString();
    EXPECT_TRUE(shownDialogs.isEmpty()) << shownDialogs.join('|').toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_GE(fake.cards.size(), 10);
    EXPECT_LT(fake.cards.size(), 30);
    EXPECT_EQ(Names(), Numbered(30));

    Sync();
    EXPECT_EQ(shownDialogs, QStringList{"Sync Results"});
    EXPECT_EQ(fake.cards.size(), 30);
    EXPECT_EQ(ServerUids().size(), 30);
    EXPECT_EQ(Names(), Numbered(30));
    QSet<QString> uids;
    for (const auto &contact : window->QorContacts1().ContactDataList())
        uids.insert(contact->Uid);
    EXPECT_EQ(uids, ServerUids());
}

// Most of the book went from the server: No changes nothing on either side,
// and an automatic run never asks, it stops and says so.
TEST_F(CardDavSyncCommandsTest, TheMassDeletionQuestionAnsweredNoChangesNothing)
{
    AddFakeAccount();
    WriteBook("ann", Numbered(20));
    StartOnAccount();
    Sync();
    ASSERT_EQ(fake.cards.size(), 20);
    const QStringList paths = fake.cards.keys();
    for (int i = 0; i < 15; ++i)
        fake.RemoveCard(paths[i].mid(fake.bookPath.size()));
    shownDialogs.clear();

    prompts.answerYes = false;
    Sync();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].contains("delete 15 contact(s)")) << prompts.questions[0].toStdString();
    EXPECT_EQ(Names(), Numbered(20));
    TQorContacts saved;
    EXPECT_EQ(saved.LoadFromXMLFile(Book("ann")), 20);
    EXPECT_EQ(fake.cards.size(), 5);
    EXPECT_TRUE(shownDialogs.isEmpty()) << shownDialogs.join('|').toStdString();

    window->Sync().RunAutomatically();
    WaitForEnd();
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(Notice().contains("Press Sync")) << Notice().toStdString();
    EXPECT_EQ(Names(), Numbered(20));
}

// A failed automatic run is a notice, never a box; the next one succeeds.
TEST_F(CardDavSyncCommandsTest, AFailedAutomaticRunShowsANoticeAndNoDialog)
{
    AddFakeAccount();
    WriteBook("ann", {"Anna"});
    StartOnAccount();
    fake.failFromRequest = 1;
    window->Sync().RunAutomatically();
    WaitForEnd();
    EXPECT_TRUE(Notice().contains("failed")) << Notice().toStdString();
    EXPECT_TRUE(shownDialogs.isEmpty()) << shownDialogs.join('|').toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_TRUE(fake.cards.isEmpty());

    fake.failFromRequest = 0;
    window->Sync().RunAutomatically();
    WaitForEnd();
    EXPECT_TRUE(Notice().contains("synchronised")) << Notice().toStdString();
    EXPECT_TRUE(shownDialogs.isEmpty());
    EXPECT_EQ(fake.cards.size(), 1);
}

// The start-up run goes ahead over a clean book; automatic runs leave unsaved
// changes alone (they would be saved unasked).
TEST_F(CardDavSyncCommandsTest, AutomaticRunsStartWithTheProgramButWaitForUnsavedChanges)
{
    AddFakeAccount();
    WriteBook("ann", {"Anna"});
    SetOption(SettingId::CardDavSyncAtStart, true);
    StartOnAccount();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fake.cards.isEmpty() && !window->Sync().Running(); }, 60000));
    EXPECT_TRUE(shownDialogs.isEmpty());

    fake.log.clear();
    window->SetModified(true);
    window->Sync().RunAutomatically();
    EXPECT_FALSE(window->Sync().Running());
    QTest::qWait(50);
    EXPECT_TRUE(fake.log.isEmpty());
}

// Closing during a run asks, then stops the run without waiting for the server.
TEST_F(CardDavSyncCommandsTest, ClosingDuringARunAsksThenStopsIt)
{
    AddFakeAccount();
    WriteBook("ann", {"Anna"});
    StartOnAccount();
    Trigger(*window, "SyncAction");
    prompts.answerYes = false;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->Sync().Running());

    prompts.answerYes = true;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->Sync().Running());
    ASSERT_EQ(prompts.questions.size(), 2);
    EXPECT_TRUE(prompts.questions[1].contains("stop it")) << prompts.questions[1].toStdString();
    EXPECT_EQ(Names(), QStringList{"Anna"});
}

// Unsaved changes go up with the run and are saved with it; a field changed
// on both sides is listed, and Copy puts it on the clipboard.
TEST_F(CardDavSyncCommandsTest, ShowsAConflictAndCopiesIt)
{
    AddFakeAccount();
    WriteBook("ann", {"Anna"}, [](TContactData &c) { c.LastName = "Weber"; });
    StartOnAccount();
    Sync();
    ASSERT_EQ(fake.cards.size(), 1);
    const QString name = fake.cards.firstKey().mid(fake.bookPath.size());
    fake.SetCard(name, QByteArray(fake.cards.first().text).replace("Weber", "Wagner"));
    window->QorContacts1().ContactDataList().front()->LastName = "Weiss";
    window->SetModified(true);

    Sync();
    ASSERT_EQ(Results().ConflictRows().size(), 1);
    const QStringList row = Results().ConflictRows().front();
    EXPECT_EQ(row.mid(2), QStringList({"Wagner", "Weiss"})) << row.join('|').toStdString();
    EXPECT_EQ(window->QorContacts1().ContactDataList().front()->LastName, "Wagner");
    EXPECT_FALSE(window->Modified());
    Results().findChild<QPushButton *>("CopyButton")->click();
    EXPECT_TRUE(desktop.clipboard.startsWith("conflict: ")) << desktop.clipboard.toStdString();
    EXPECT_TRUE(desktop.clipboard.contains("kept \"Wagner\", local was \"Weiss\"")) << desktop.clipboard.toStdString();
}

} // namespace
} // namespace cardolin::testing
