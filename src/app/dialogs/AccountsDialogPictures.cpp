#include "app/dialogs/AccountsDialogPictures.h"

#include "app/WidgetPictures.h"
#include "app/dialogs/AccountsDialog.h"
#include "app/dialogs/CardDavAccountDialog.h"
#include "app/dialogs/GoogleAccountsPage.h"
#include "online/carddav/CardDavAccounts.h"
#include "platform/SecretStore.h"
#include "support/QorRegistryEnhanced.h"
#include "support/RegistryStore.h"
#include "support/SettingsTable.h"
#include "support/UserPrompts.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

namespace cardolin::app {

int SaveAccountsDialogPictures(const QString &folder)
{
    QDir().mkpath(folder);
    int failed = 0;
    // Sample passwords stay in this memory store, never in the desktop's keyring.
    platform::UseSessionKeyring(nullptr);
    MemoryRegistryStore store;
    TQorRegistryEnhanced registry(store);
    registry.SetKey(QString(kProgramSettingsKey));
    carddav::SaveCardDavAccount(
        registry,
        {QStringLiteral("Home"), QStringLiteral("https://cloud.example.com/remote.php/dav"), QStringLiteral("ann"),
         QStringLiteral("/remote.php/dav/addressbooks/users/ann/family/"), QStringLiteral("Family")},
        QStringLiteral("sample"));
    carddav::SaveCardDavAccount(registry,
                                {QStringLiteral("Club"), QStringLiteral("https://dav.example.org"),
                                 QStringLiteral("secretary"), QStringLiteral("/secretary/members/"),
                                 QStringLiteral("Members")},
                                QStringLiteral("sample"));

    SilentPrompts &prompts = SilentPrompts::Instance();
    AccountsDialog accounts(registry, prompts);
    accounts.Google().SetAccounts({{QStringLiteral("ann.weber@example.com"),
                                    QStringLiteral("AIzaSyD-sample-geocoding-key"), QStringLiteral("1//token")},
                                   {QStringLiteral("club.secretary@example.org"), QString(), QString()}});
    accounts.ShowCardDavPage();
    accounts.SelectCardDavAccount(QStringLiteral("Home"));
    failed += !SaveWidgetPicture(accounts, QDir(folder).filePath(QStringLiteral("accounts-dialog.png")));
    accounts.Tabs()->setCurrentIndex(0);
    accounts.Google().RowClicked(0);
    failed += !SaveWidgetPicture(accounts, QDir(folder).filePath(QStringLiteral("accounts-dialog-google.png")));

    CardDavAccountDialog add(registry, prompts);
    add.NameEdit()->setText(QStringLiteral("Work"));
    add.AddressEdit()->setText(QStringLiteral("cloud.example.com"));
    add.UserEdit()->setText(QStringLiteral("ann.weber"));
    add.PasswordEdit()->setText(QStringLiteral("app-password"));
    add.OfferBooks({{QStringLiteral("/remote.php/dav/addressbooks/users/ann.weber/contacts/"),
                     QStringLiteral("Contacts"),
                     {},
                     {},
                     true,
                     true},
                    {QStringLiteral("/remote.php/dav/addressbooks/users/ann.weber/colleagues/"),
                     QStringLiteral("Colleagues"),
                     {},
                     {},
                     true,
                     true},
                    {QStringLiteral("/remote.php/dav/addressbooks/users/ann.weber/z-server-generated--system/"),
                     QString(),
                     {},
                     {},
                     true,
                     true}});
    failed += !SaveWidgetPicture(add, QDir(folder).filePath(QStringLiteral("carddav-address-book-choice.png")));
    return failed;
}

} // namespace cardolin::app
