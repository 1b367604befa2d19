#include "app/dialogs/AccountsDialog.h"
#include "app/dialogs/CardDavAccountDialog.h"
#include "app/listview/QorListView.h"
#include "fakes/DavServers.h"
#include "fakes/FakeCardDavServer.h"
#include "fakes/RecordingPrompts.h"
#include "online/carddav/CardDavAccounts.h"
#include "support/QorRegistryEnhanced.h"
#include "support/RegistryStore.h"
#include "support/SettingsTable.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace cardolin::testing {
namespace {

using app::AccountsDialog;
using app::CardDavAccountDialog;
using namespace cardolin::carddav;

const QString kRefused = QStringLiteral("The server refused the user name or password.");

// The dialog over a settings store in memory; the Add and Edit dialogs are
// handed to inDialog instead of being shown.
struct AccountsDialogTest : ::testing::Test
{
    MemoryRegistryStore store;
    TQorRegistryEnhanced registry{store};
    RecordingPrompts prompts;
    std::unique_ptr<AccountsDialog> dialog;
    std::function<void(CardDavAccountDialog &)> inDialog;

    AccountsDialogTest()
    {
        registry.SetKey(QString(kProgramSettingsKey));
        Open();
    }

    void Open()
    {
        dialog = std::make_unique<AccountsDialog>(registry, prompts);
        dialog->ExecDialog = [this](QDialog &shown) {
            auto *account = qobject_cast<CardDavAccountDialog *>(&shown);
            ASSERT_NE(account, nullptr);
            inDialog(*account);
        };
    }

    void Click(const char *button) const { dialog->findChild<QPushButton *>(QLatin1StringView(button))->click(); }

    static void Fill(CardDavAccountDialog &add, const QString &name, const QString &address, const QString &user,
                     const QString &password)
    {
        add.NameEdit()->setText(name);
        add.AddressEdit()->setText(address);
        add.UserEdit()->setText(user);
        add.PasswordEdit()->setText(password);
    }

    // Clicks Find Address Books and waits for the answer.
    static void Find(CardDavAccountDialog &add)
    {
        QSignalSpy ended(&add, &CardDavAccountDialog::SearchEnded);
        add.FindButton()->click();
        EXPECT_FALSE(add.BusyBar()->isHidden());
        EXPECT_FALSE(add.OkButton()->isEnabled());
        ASSERT_TRUE(ended.wait(30000));
        EXPECT_TRUE(add.BusyBar()->isHidden());
    }

    static QStringList Offered(const CardDavAccountDialog &add)
    {
        QStringList names;
        for (int row = 0; row < add.BookList()->count(); ++row)
            names.append(add.BookList()->item(row)->text());
        names.sort();
        return names;
    }

    static void Pick(CardDavAccountDialog &add, const QString &name)
    {
        const QList<QListWidgetItem *> found = add.BookList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        add.BookList()->setCurrentItem(found.first());
    }

    QStringList Listed() const
    {
        QStringList names;
        for (int row = 0; row < dialog->CardDavList()->Items().Count(); ++row)
            names.append(dialog->CardDavList()->Items().Text(row, 0));
        return names;
    }
};

TEST_F(AccountsDialogTest, AddsAnAccountOnceTheRightPasswordFindsItsBooks)
{
    RunningDavServer server(RunningDavServer::Kind::Radicale);
    CARDOLIN_START_DAV_SERVER(server);
    ASSERT_FALSE(server.CreateBook("family", "Family").isEmpty());
    inDialog = [&](CardDavAccountDialog &add) {
        Fill(add, "Home", server.BaseUrl(), server.User(), "wrong");
        Find(add);
        EXPECT_EQ(prompts.errors, QStringList{kRefused});
        EXPECT_EQ(add.BookList()->count(), 0);
        EXPECT_FALSE(add.OkButton()->isEnabled());
        add.OkButton()->click(); // disabled: nothing happens
        EXPECT_TRUE(StoredCardDavAccountNames(registry).isEmpty());

        add.PasswordEdit()->setText(server.Password());
        Find(add);
        EXPECT_EQ(prompts.errors.size(), 1);
        EXPECT_EQ(Offered(add), QStringList({"Contacts", "Family"}));
        Pick(add, "Family");
        add.OkButton()->click();
        EXPECT_EQ(add.result(), QDialog::Accepted);
    };
    dialog->ShowCardDavPage();
    Click("AddCardDavAccountButton");

    const std::optional<TCardDavAccount> stored = ReadCardDavAccount(registry, "Home");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bookHref, server.PrincipalPath() + "family/");
    EXPECT_EQ(stored->bookName, "Family");
    EXPECT_EQ(stored->user, server.User());
    EXPECT_EQ(ReadCardDavPassword(registry, "Home"), server.Password());
    EXPECT_EQ(Listed(), QStringList{"Home"});
    EXPECT_EQ(dialog->SelectedCardDavAccount(), "Home");
    // Test programs have no keyring: the password went to the settings file, said once.
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains("settings file"));
}

// Edit keeps the stored password when none is typed, and a new book forgets
// the state kept for the old one.
TEST_F(AccountsDialogTest, EditingChangesTheBookWithTheStoredPassword)
{
    RunningDavServer server(RunningDavServer::Kind::Radicale);
    CARDOLIN_START_DAV_SERVER(server);
    ASSERT_FALSE(server.CreateBook("family", "Family").isEmpty());
    SaveCardDavAccount(registry, {"Home", server.BaseUrl(), server.User(), server.BookPath(), "Contacts"},
                       server.Password());
    QTemporaryDir state;
    RecordSyncStateFolder(registry, "Home", state.path());
    dialog->LoadCardDavAccounts();
    dialog->SelectCardDavAccount("Home");

    inDialog = [&](CardDavAccountDialog &edit) {
        EXPECT_TRUE(edit.NameEdit()->isReadOnly());
        EXPECT_TRUE(edit.PasswordEdit()->text().isEmpty());
        EXPECT_EQ(Offered(edit), QStringList{"Contacts"});
        Find(edit);
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('|').toStdString();
        Pick(edit, "Family");
        edit.OkButton()->click();
    };
    Click("EditCardDavAccountButton");
    EXPECT_EQ(ReadCardDavAccount(registry, "Home")->bookName, "Family");
    EXPECT_EQ(ReadCardDavPassword(registry, "Home"), server.Password());
    EXPECT_FALSE(QFileInfo::exists(state.path()));
}

// What the user sees when no book can be offered; nothing is stored then.
TEST_F(AccountsDialogTest, ExplainsWhyNoBookIsOffered)
{
    FakeCardDavServer empty;
    empty.hideBooks = true;
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    const struct
    {
        QString name, address, error;
    } cases[] = {
        {"Empty", empty.BaseUrl(), "No address book was found at this address."},
        {"Closed", QStringLiteral("http://127.0.0.1:%1/").arg(port),
         QStringLiteral("The server 127.0.0.1:%1 could not be reached").arg(port)},
        {"", empty.BaseUrl(), "Give the account a name"},
        {"Empty", " ", "Enter the address of the server."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        prompts.errors.clear();
        inDialog = [&](CardDavAccountDialog &add) {
            Fill(add, c.name, c.address, empty.user, empty.password);
            if (c.name.isEmpty() || c.address.trimmed().isEmpty())
                add.FindButton()->click(); // refused before the server is asked
            else
                Find(add);
            EXPECT_TRUE(add.BusyBar()->isHidden());
            EXPECT_EQ(add.BookList()->count(), 0);
            EXPECT_FALSE(add.OkButton()->isEnabled());
        };
        Click("AddCardDavAccountButton");
        ASSERT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(prompts.errors[0].startsWith(c.error)) << prompts.errors[0].toStdString();
        EXPECT_TRUE(StoredCardDavAccountNames(registry).isEmpty());
    }
}

TEST_F(AccountsDialogTest, RemoveForgetsTheAccountOnlyAfterYes)
{
    SaveCardDavAccount(registry, {"Home", "https://dav.example.com", "ann", "/ann/contacts/", "Contacts"}, "pw");
    SaveCardDavAccount(registry, {"Club", "https://dav.example.org", "sec", "/sec/members/", "Members"}, "pw");
    QTemporaryDir state;
    RecordSyncStateFolder(registry, "Home", state.path());
    Open();
    dialog->SelectCardDavAccount("Home");

    prompts.answerYes = false;
    Click("RemoveCardDavAccountButton");
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].contains("\"Home\""));
    EXPECT_TRUE(ReadCardDavAccount(registry, "Home"));
    EXPECT_TRUE(QFileInfo::exists(state.path()));

    prompts.answerYes = true;
    Click("RemoveCardDavAccountButton");
    EXPECT_FALSE(ReadCardDavAccount(registry, "Home"));
    EXPECT_FALSE(QFileInfo::exists(state.path()));
    EXPECT_EQ(Listed(), QStringList{"Club"});
    EXPECT_TRUE(dialog->SelectedCardDavAccount().isEmpty());
    EXPECT_FALSE(dialog->findChild<QPushButton *>("RemoveCardDavAccountButton")->isEnabled());
}

TEST_F(AccountsDialogTest, SyncNowClosesTheDialogNamingTheAccount)
{
    SaveCardDavAccount(registry, {"Home", "https://dav.example.com", "ann", "/ann/contacts/", "Contacts"}, "pw");
    Open();
    QSignalSpy asked(dialog.get(), &AccountsDialog::SyncRequested);
    EXPECT_FALSE(dialog->findChild<QPushButton *>("SyncCardDavAccountButton")->isEnabled());
    dialog->SelectCardDavAccount("Home");
    Click("SyncCardDavAccountButton");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toString(), "Home");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
} // namespace cardolin::testing
