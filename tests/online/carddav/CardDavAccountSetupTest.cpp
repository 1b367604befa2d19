#include "online/carddav/CardDavAccountSetup.h"

#include "fakes/UntrustedTlsServer.h"
#include "online/carddav/DavRequests.h"
#include "support/QorRegistryEnhanced.h"
#include "support/RegistryStore.h"
#include "support/SettingsTable.h"

#include <gtest/gtest.h>

using namespace cardolin;
using namespace cardolin::carddav;

namespace {

TEST(CardDavAccountSetup, SaysWhyADiscoveryOffersNoBook)
{
    const TAddressBookInfo book{"/ann/contacts/", "Contacts", {}, {}, false, false};
    const struct
    {
        const char *what;
        TDiscovery found;
        QString text;
    } cases[] = {
        {"refused", {{401, kRefusedPassword, {}}, {}, {}}, "The server refused the user name or password."},
        {"certificate",
         {{0, "The server dav.example.com could not be reached: SSL handshake failed.", "The certificate has expired"},
          {},
          {}},
         "The server's certificate is not valid: The certificate has expired."},
        {"no book",
         {{0, "No address book was found at this address.", {}}, {}, {}},
         "No address book was found at this address."},
        {"empty home", {{207, {}, {}}, {}, {}}, "No address book was found at this address."},
        {"other failure",
         {{0, "The server dav.example.com could not be reached: Host not found.", {}}, {}, {}},
         "The server dav.example.com could not be reached: Host not found."},
        {"found", {{207, {}, {}}, {}, {book}}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiscoveryProblemText(c.found), c.text) << c.what;
}

// The password never goes to a server whose certificate fails, and the user
// is told why in the words of the TLS check.
TEST(CardDavAccountSetup, NamesTheCertificateFault)
{
    cardolin::testing::UntrustedTlsServer server;
    ASSERT_TRUE(server.Ready());
    const TDiscovery found =
        DiscoverOnThisThread(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())),
                             {"alice", "secret"}, QNetworkProxy(QNetworkProxy::NoProxy));
    EXPECT_FALSE(found.outcome.certificateError.isEmpty());
    const QString text = DiscoveryProblemText(found);
    EXPECT_TRUE(text.startsWith("The server's certificate is not valid: ")) << text.toStdString();
    EXPECT_GT(text.size(), 45) << text.toStdString();
    EXPECT_EQ(server.requestsRead, 0);
}

TEST(CardDavAccountSetup, OffersBooksByDisplayNameElseByPath)
{
    EXPECT_EQ(BookChoiceText({"/ann/contacts/", "Contacts", {}, {}, false, false}), "Contacts");
    EXPECT_EQ(BookChoiceText({"/ann/contacts/", "  ", {}, {}, false, false}), "/ann/contacts/");
}

struct AccountSetupTest : ::testing::Test
{
    MemoryRegistryStore store;
    TQorRegistryEnhanced registry{store};
    const TAddressBookInfo contacts{"/ann/contacts/", "Contacts", {}, {}, false, false};

    AccountSetupTest() { registry.SetKey(QString(kProgramSettingsKey)); }
};

TEST_F(AccountSetupTest, ChecksTheFormBeforeAskingTheServer)
{
    SaveCardDavAccount(registry, {"Home", "https://dav.example.com", "ann", "/ann/contacts/", ""}, "pw");
    CardDavAccountSetup adding(registry);
    EXPECT_EQ(adding.CheckForm({"Work", "dav.example.com", "ann", "pw"}), "");
    EXPECT_TRUE(adding.CheckForm({"", "dav.example.com", "", ""}).startsWith("Give the account a name"));
    EXPECT_TRUE(adding.CheckForm({"a/b", "dav.example.com", "", ""}).startsWith("Give the account a name"));
    EXPECT_EQ(adding.CheckForm({"home", "dav.example.com", "", ""}), "There is already an account named \"home\".");
    EXPECT_EQ(adding.CheckForm({"Work", "  ", "", ""}), "Enter the address of the server.");
    // Editing keeps its own name.
    EXPECT_EQ(CardDavAccountSetup(registry, "Home").CheckForm({"Home", "dav.example.com", "ann", ""}), "");
}

TEST_F(AccountSetupTest, StoresTheAddressWithItsSchemeAndKeepsAnUntypedPassword)
{
    CardDavAccountSetup adding(registry);
    const TAccountForm form{"Home", " dav.example.com ", " ann ", "first"};
    EXPECT_EQ(adding.Address(form), QUrl("https://dav.example.com"));
    adding.Save(form, contacts);
    const std::optional<TCardDavAccount> stored = ReadCardDavAccount(registry, "Home");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->address, "https://dav.example.com");
    EXPECT_EQ(stored->user, "ann");
    EXPECT_EQ(stored->BookUrl(), QUrl("https://dav.example.com/ann/contacts/"));
    EXPECT_FALSE(adding.Adding()); // saved: the next save changes it

    CardDavAccountSetup editing(registry, "Home");
    // OK on an untouched Edit writes nothing: no password was typed to write.
    const TAddressBookInfo family{"/ann/family/", "Family", {}, {}, false, false};
    EXPECT_FALSE(editing.Changes({"Home", "dav.example.com", "ann", ""}, contacts));
    EXPECT_TRUE(editing.Changes({"Home", "dav.example.com", "ann", "new"}, contacts));
    EXPECT_TRUE(editing.Changes({"Home", "dav.example.com", "ann", ""}, family));
    EXPECT_TRUE(editing.Changes({"Home", "dav.example.org", "ann", ""}, contacts));
    EXPECT_TRUE(editing.Changes({"Home", "dav.example.com", "bob", ""}, contacts));
    EXPECT_EQ(editing.Credentials({"Home", "dav.example.com", "ann", ""}).password, "first");
    editing.Save({"Home", "https://dav.example.com", "ann", ""}, contacts);
    EXPECT_EQ(ReadCardDavPassword(registry, "Home"), "first");
    editing.Save({"Home", "https://dav.example.com", "ann", "second"}, contacts);
    EXPECT_EQ(ReadCardDavPassword(registry, "Home"), "second");
}

} // namespace
