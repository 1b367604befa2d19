// Run four times by CTest, one suite each, since a process connects to its
// session bus once: Keyring and LockedKeyring each inside with-keyring-session.sh
// (a private D-Bus session with gnome-keyring), NoKeyring with a bus address
// that leads nowhere, SilentBus with a bus that never answers.

#include "platform/SecretStore.h"
#include "fakes/AccountsFile.h"
#include "fakes/CoreApplication.h"
#include "online/AccountEncryption.h"
#include "online/StoredGoogleAccounts.h"
#include "online/carddav/CardDavAccounts.h"
#include "support/FileRegistryStore.h"
#include "support/QorRegistryEnhanced.h"
#include "support/SettingsTable.h"
#include "support/UserPrompts.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

namespace cardolin {
namespace {

using platform::KeyringSecretStore;

using testing::AccountsFile;

TEST(KeyringTest, StoresReadsAndRemovesSecrets)
{
    testing::EnsureCoreApplication();
    KeyringSecretStore keyring(QStringLiteral("Cardolin tests"));
    ASSERT_TRUE(keyring.Answers());
    EXPECT_EQ(keyring.Read("Google Accounts\\ann", "GoogleRefreshToken"), std::nullopt);
    EXPECT_TRUE(keyring.Write("Google Accounts\\ann", "GoogleRefreshToken", "1//tok ☃"));
    EXPECT_TRUE(keyring.Write("Google Accounts\\bob", "GoogleRefreshToken", "other"));
    EXPECT_EQ(keyring.Read("Google Accounts\\ann", "GoogleRefreshToken"), "1//tok ☃");
    EXPECT_TRUE(keyring.Write("Google Accounts\\ann", "GoogleRefreshToken", "changed"));
    EXPECT_EQ(keyring.Read("Google Accounts\\ann", "GoogleRefreshToken"), "changed");
    EXPECT_TRUE(keyring.Remove("Google Accounts\\ann", "GoogleRefreshToken"));
    EXPECT_TRUE(keyring.Remove("Google Accounts\\ann", "GoogleRefreshToken")); // nothing left is fine
    EXPECT_EQ(keyring.Read("Google Accounts\\ann", "GoogleRefreshToken"), std::nullopt);
    EXPECT_EQ(keyring.Read("Google Accounts\\bob", "GoogleRefreshToken"), "other");
}

TEST(KeyringTest, AccountsKeepTheirSecretsOutOfTheSettingsFile)
{
    KeyringSecretStore keyring(QStringLiteral("Cardolin"));
    AccountsFile accounts(&keyring);
    SaveGoogleAccounts(accounts.registry, {{"ann@example.com", "geo-secret-1", "token-secret-1"}}, "ann@example.com");

    EXPECT_EQ(ReadGoogleRefreshToken(accounts.registry, "ann@example.com"), "token-secret-1");
    EXPECT_EQ(ReadGoogleGeocodingKey(accounts.registry, "ann@example.com"), "geo-secret-1");
    EXPECT_EQ(keyring.Read("Google Accounts\\ann@example.com", "GoogleRefreshToken"), "token-secret-1");
    const QByteArray text = accounts.Text();
    EXPECT_TRUE(text.contains("ann@example.com")) << text.constData();
    EXPECT_FALSE(text.contains("secret")) << text.constData();

    // A new process (a new registry over the same file) still finds them.
    FileRegistryStore again(accounts.dir.filePath("settings"), accounts.prompts);
    TQorRegistryEnhanced reread(again);
    reread.SetKey(QString(kProgramSettingsKey));
    EXPECT_EQ(StoredGoogleAccountNames(reread), QStringList({"ann@example.com"}));
    EXPECT_EQ(ReadGoogleRefreshToken(reread, "ann@example.com"), "token-secret-1");

    // An account dropped from the list takes its secrets out of the keyring.
    SaveGoogleAccounts(accounts.registry, {}, QString());
    EXPECT_EQ(keyring.Read("Google Accounts\\ann@example.com", "GoogleRefreshToken"), std::nullopt);
    EXPECT_EQ(keyring.Read("Google Accounts\\ann@example.com", "GoogleGeocodingKey"), std::nullopt);
}

// Secrets saved while no keyring answered move into it at the next start that
// finds one, and nothing of them stays in the settings file.
TEST(KeyringTest, StartUpMovesFileSecretsIntoTheKeyring)
{
    KeyringSecretStore keyring(QStringLiteral("Cardolin"));
    AccountsFile accounts(nullptr);
    SaveGoogleAccounts(accounts.registry, {{"carl@example.com", "geo-secret-3", "token-secret-3"}}, "carl@example.com");
    carddav::SaveCardDavAccount(accounts.registry, {"home", "https://dav.example.com/", "carl", "/carl/", ""},
                                "dav-secret-3");
    const QString cipher = EncryptAccountSecret("token-secret-3");
    ASSERT_TRUE(accounts.Text().contains(cipher.toUtf8()));

    platform::UseSessionKeyring(&keyring);
    platform::SecretsMove move = MoveGoogleSecretsToKeyring(accounts.registry);
    move += carddav::MoveCardDavPasswordsToKeyring(accounts.registry);
    EXPECT_EQ(move.moved, 3);
    EXPECT_EQ(move.left, 0);
    EXPECT_FALSE(move.refused);
    EXPECT_EQ(keyring.Read("Google Accounts\\carl@example.com", "GoogleRefreshToken"), "token-secret-3");
    EXPECT_EQ(keyring.Read("CardDAV Accounts\\home", "Password"), "dav-secret-3");
    const QByteArray text = accounts.Text();
    EXPECT_FALSE(text.contains(cipher.toUtf8())) << text.constData();
    EXPECT_FALSE(text.contains(EncryptAccountSecret("dav-secret-3").toUtf8())) << text.constData();
    EXPECT_TRUE(text.contains("carl@example.com")) << text.constData();

    // A later process over the same file finds them, and has nothing left to move.
    FileRegistryStore again(accounts.dir.filePath("settings"), accounts.prompts);
    TQorRegistryEnhanced reread(again);
    reread.SetKey(QString(kProgramSettingsKey));
    EXPECT_EQ(ReadGoogleRefreshToken(reread, "carl@example.com"), "token-secret-3");
    EXPECT_EQ(ReadGoogleGeocodingKey(reread, "carl@example.com"), "geo-secret-3");
    EXPECT_EQ(carddav::ReadCardDavPassword(reread, "home"), "dav-secret-3");
    EXPECT_EQ(MoveGoogleSecretsToKeyring(reread).moved, 0);
}

// Locks the session keyring's default collection, as a screen lock would.
bool LockKeyring()
{
    QProcess gdbus;
    gdbus.start("gdbus",
                {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path", "/org/freedesktop/secrets",
                 "--method", "org.freedesktop.Secret.Service.Lock", "['/org/freedesktop/secrets/collection/login']"});
    return gdbus.waitForFinished(10000) && gdbus.exitCode() == 0;
}

// The unlock prompt cannot show in this session, so it ends as a declined one
// does: the keyring stays locked, asked once, and the secrets stay in the
// settings file.
TEST(LockedKeyringTest, SecretsTheKeyringRefusesStayInTheSettingsFile)
{
    KeyringSecretStore keyring(QStringLiteral("Cardolin"));
    AccountsFile accounts(nullptr);
    SaveGoogleAccounts(accounts.registry, {{"dan@example.com", "geo-secret-4", "token-secret-4"}}, "dan@example.com");
    ASSERT_TRUE(LockKeyring());

    platform::UseSessionKeyring(&keyring);
    const platform::SecretsMove move = MoveGoogleSecretsToKeyring(accounts.registry);
    EXPECT_EQ(move.moved, 0);
    EXPECT_EQ(move.left, 1);
    EXPECT_TRUE(move.refused);
    EXPECT_TRUE(accounts.Text().contains(EncryptAccountSecret("token-secret-4").toUtf8()));
    EXPECT_EQ(ReadGoogleRefreshToken(accounts.registry, "dan@example.com"), "token-secret-4");

    // A token the sign-in brings meanwhile lands in the file too, and so does
    // a password, with a word on why.
    WriteGoogleRefreshToken(accounts.registry, "dan@example.com", "token-secret-5");
    EXPECT_TRUE(keyring.LastCallRefused());
    EXPECT_EQ(ReadGoogleRefreshToken(accounts.registry, "dan@example.com"), "token-secret-5");
    const carddav::TSavedAccount saved = carddav::SaveCardDavAccount(
        accounts.registry, {"home", "https://dav.example.com/", "dan", "/dan/", ""}, "dav-secret-5");
    EXPECT_EQ(saved.place, carddav::PasswordPlace::SettingsFile);
    EXPECT_TRUE(saved.warning.startsWith("The keyring stayed locked")) << saved.warning.toStdString();
    EXPECT_EQ(carddav::ReadCardDavPassword(accounts.registry, "home"), "dav-secret-5");
}

// Probes, writes and reads, each of which must fail; how long they took.
qint64 MillisecondsToFailEverything(KeyringSecretStore &keyring)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(keyring.Answers());
    EXPECT_FALSE(keyring.Write("Google Accounts\\ann", "GoogleRefreshToken", "t"));
    EXPECT_EQ(keyring.Read("Google Accounts\\ann", "GoogleRefreshToken"), std::nullopt);
    return clock.elapsed();
}

TEST(NoKeyringTest, FallsBackToTheSettingsFileQuickly)
{
    testing::EnsureCoreApplication();
    KeyringSecretStore keyring(QStringLiteral("Cardolin tests"));
    EXPECT_LT(MillisecondsToFailEverything(keyring), 5000);

    // Even when handed a keyring that cannot store, the account keeps its token.
    AccountsFile accounts(&keyring);
    SaveGoogleAccounts(accounts.registry, {{"ann@example.com", "", "token-secret-1"}}, "ann@example.com");
    EXPECT_EQ(ReadGoogleRefreshToken(accounts.registry, "ann@example.com"), "token-secret-1");
    EXPECT_TRUE(accounts.Text().contains(EncryptAccountSecret("token-secret-1").toUtf8()));
    // Nor does moving it to that keyring lose it.
    const platform::SecretsMove move = MoveGoogleSecretsToKeyring(accounts.registry);
    EXPECT_EQ(move.moved, 0);
    EXPECT_EQ(move.left, 1);
    EXPECT_FALSE(move.refused);
    EXPECT_EQ(ReadGoogleRefreshToken(accounts.registry, "ann@example.com"), "token-secret-1");
    EXPECT_TRUE(accounts.Text().contains(EncryptAccountSecret("token-secret-1").toUtf8()));
}

// A bus that takes the connection and then says nothing: every call gives up
// at its deadline instead of hanging the program.
TEST(SilentBusTest, GivesUpAtTheDeadline)
{
    testing::EnsureCoreApplication();
    QTemporaryDir dir;
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(dir.filePath("bus")));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath("bus")));
    KeyringSecretStore keyring(QStringLiteral("Cardolin tests"), std::chrono::milliseconds(300));
    const qint64 elapsed = MillisecondsToFailEverything(keyring);
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 5000);
}

} // namespace
} // namespace cardolin
