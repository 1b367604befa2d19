#pragma once

#include "online/carddav/CardDavAccounts.h"
#include "online/carddav/CardDavClient.h"

#include <QNetworkProxy>
#include <QString>

#include <optional>

namespace cardolin {
class TQorRegistryEnhanced;
}

namespace cardolin::carddav {

// What the user typed for an account.
struct TAccountForm
{
    QString name;
    QString address;
    QString user;
    QString password; // empty when editing: keep the stored one
};

// The sentence the user sees when a discovery found no book to offer; empty
// when it found some.
QString DiscoveryProblemText(const TDiscovery &found);

// An address typed without a scheme is taken as HTTPS.
QUrl CardDavServerAddress(const QString &typed);

// The proxy the options name for the program's requests.
QNetworkProxy CardDavProxy(const TQorRegistryEnhanced &registry);

// Runs the discovery with a network manager of its own, so that any thread
// may call it.
TDiscovery DiscoverOnThisThread(const QUrl &address, const TDavCredentials &credentials, const QNetworkProxy &proxy);

// How a found address book is offered: its display name, else its path.
QString BookChoiceText(const TAddressBookInfo &book);

// Adding or changing one stored account, without the widgets: checks what
// was typed, gives the credentials to sign in with and stores the result.
class CardDavAccountSetup
{
public:
    // editing: the name of the stored account to change; empty to add one.
    CardDavAccountSetup(TQorRegistryEnhanced &registry, const QString &editing = {});

    bool Adding() const { return !m_before.has_value(); }
    // The account as stored, when editing.
    const std::optional<TCardDavAccount> &Before() const { return m_before; }

    // Why the form cannot be used yet; empty when it can.
    QString CheckForm(const TAccountForm &form) const;
    // The typed password, or the stored one when editing and none was typed.
    TDavCredentials Credentials(const TAccountForm &form) const;
    QUrl Address(const TAccountForm &form) const { return CardDavServerAddress(form.address); }
    // False when editing and nothing would change: the password is then not
    // written again, as a keyring that does not answer now would leave it empty.
    bool Changes(const TAccountForm &form, const TAddressBookInfo &book) const;
    // Stores the account with the chosen book (a changed book forgets the sync state).
    TSavedAccount Save(const TAccountForm &form, const TAddressBookInfo &book);

private:
    TQorRegistryEnhanced &m_registry;
    std::optional<TCardDavAccount> m_before;
};

} // namespace cardolin::carddav
