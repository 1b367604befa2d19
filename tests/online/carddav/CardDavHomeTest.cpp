// Where a contact lives, read from the state a sync over HTTP left behind.

#include "online/carddav/CardDavHome.h"
#include "contacts/QorContacts.h"
#include "fakes/FakeCardDavServer.h"
#include "online/carddav/CardDavAccounts.h"
#include "online/carddav/CardDavClient.h"
#include "online/carddav/CardDavSync.h"
#include "support/QorRegistryEnhanced.h"
#include "support/RegistryStore.h"
#include "support/SettingsTable.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTemporaryDir>

namespace cardolin::carddav {
namespace {

using testing::FakeCardDavServer;

TEST(CardDavHomeTest, NamesTheAccountAndTheServersChangeForLinkedContactsOnly)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data"))); // where the sync keeps its states
    FakeCardDavServer fake;
    fake.SetCard("carl.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:carl\r\nFN:Carl Doe\r\nN:Doe;Carl;;;\r\n"
                             "REV:2026-01-02T03:04:05Z\r\nEND:VCARD\r\n");
    fake.SetCard("dora.vcf", FakeCardDavServer::MakeCard("dora", "Dora"));
    MemoryRegistryStore store;
    TQorRegistryEnhanced registry{store};
    registry.SetKey(QString(kProgramSettingsKey));
    const TCardDavAccount work{"work", fake.BaseUrl(), fake.user, fake.bookPath, "Main"};
    SaveCardDavAccount(registry, work, fake.password);
    // Never synced with this book: it has no state to look in.
    SaveCardDavAccount(registry, {"other", fake.BaseUrl(), fake.user, "/dav/books/other/", ""}, fake.password);

    TQorContacts book;
    book.CreateContactData()->Uid = "ann"; // goes up to the server
    const QString bookFile = dir.filePath("ann.qcb");
    TCardDavSyncOptions options;
    options.stateFolder = SyncStateFolder(bookFile, work.name, work.bookHref);
    options.saveBook = [](QString &) { return true; };
    QNetworkAccessManager network;
    TCardDavClient client(network, work.BookUrl(), {fake.user, fake.password});
    const TCardDavSyncReport report = SyncAddressBook(book, client, options);
    ASSERT_FALSE(report.failed) << report.error.toStdString();

    const std::optional<CardDavHome> carl = FindCardDavHome(registry, bookFile, "carl");
    ASSERT_TRUE(carl);
    EXPECT_EQ(carl->account, "work");
    EXPECT_EQ(carl->href, fake.CardPath("carl.vcf"));
    EXPECT_DOUBLE_EQ(carl->serverChange, DateTimeToSerial(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)));

    const std::optional<CardDavHome> dora = FindCardDavHome(registry, bookFile, "dora");
    ASSERT_TRUE(dora);
    EXPECT_EQ(dora->serverChange, 0); // the card has no REV: unknown

    const std::optional<CardDavHome> ann = FindCardDavHome(registry, bookFile, "ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->account, "work");

    EXPECT_FALSE(FindCardDavHome(registry, bookFile, "zoe"));
    EXPECT_FALSE(FindCardDavHome(registry, bookFile, ""));
    // The same Uid in another book is not linked by this book's state.
    EXPECT_FALSE(FindCardDavHome(registry, dir.filePath("other.qcb"), "carl"));
    // Nor once the account is gone.
    RemoveCardDavAccount(registry, "work");
    EXPECT_FALSE(FindCardDavHome(registry, bookFile, "carl"));
}

} // namespace
} // namespace cardolin::carddav
