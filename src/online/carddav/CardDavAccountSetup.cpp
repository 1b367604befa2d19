#include "online/carddav/CardDavAccountSetup.h"

#include "contacts/CollectionOptions.h"
#include "contacts/QorContacts.h"
#include "online/carddav/DavRequests.h"
#include "support/QorRegistryEnhanced.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace cardolin::carddav {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("CardDavAccountSetup", text);
}

} // namespace

QString DiscoveryProblemText(const TDiscovery &found)
{
    if (QString why = found.outcome.certificateError; !why.isEmpty()) {
        if (why.endsWith(u'.'))
            why.chop(1);
        return Tr("The server's certificate is not valid: %1.").arg(why);
    }
    if (found.outcome.status == 401 || found.outcome.error == kRefusedPassword)
        return Tr("The server refused the user name or password.");
    if (!found.outcome.error.isEmpty())
        return found.outcome.error;
    if (found.books.isEmpty())
        return Tr("No address book was found at this address.");
    return {};
}

QUrl CardDavServerAddress(const QString &typed)
{
    const QString text = typed.trimmed();
    return QUrl(text.contains(QLatin1StringView("://")) ? text : QStringLiteral("https://") + text);
}

QNetworkProxy CardDavProxy(const TQorRegistryEnhanced &registry)
{
    TQorContacts options;
    ApplyStoredOptions(registry, options);
    if (options.ProxyAddress().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return {QNetworkProxy::HttpProxy, options.ProxyAddress(), quint16(options.ProxyPort().toUInt())};
}

TDiscovery DiscoverOnThisThread(const QUrl &address, const TDavCredentials &credentials, const QNetworkProxy &proxy)
{
    QNetworkAccessManager network;
    network.setProxy(proxy);
    return DiscoverAddressBooks(network, address, credentials);
}

QString BookChoiceText(const TAddressBookInfo &book)
{
    return book.displayName.trimmed().isEmpty() ? book.href : book.displayName;
}

CardDavAccountSetup::CardDavAccountSetup(TQorRegistryEnhanced &registry, const QString &editing) : m_registry(registry)
{
    if (!editing.isEmpty())
        m_before = ReadCardDavAccount(registry, editing);
}

QString CardDavAccountSetup::CheckForm(const TAccountForm &form) const
{
    if (Adding()) {
        if (!IsValidCardDavAccountName(form.name))
            return Tr("Give the account a name: not empty, without spaces at its ends, and without \\ or /.");
        if (StoredCardDavAccountNames(m_registry).contains(form.name, Qt::CaseInsensitive))
            return Tr("There is already an account named \"%1\".").arg(form.name);
    }
    if (form.address.trimmed().isEmpty())
        return Tr("Enter the address of the server.");
    return {};
}

TDavCredentials CardDavAccountSetup::Credentials(const TAccountForm &form) const
{
    QString password = form.password;
    if (password.isEmpty() && m_before)
        password = ReadCardDavPassword(m_registry, m_before->name);
    return {form.user.trimmed(), password};
}

bool CardDavAccountSetup::Changes(const TAccountForm &form, const TAddressBookInfo &book) const
{
    return !m_before || !form.password.isEmpty() || m_before->address != Address(form).toString()
           || m_before->user != form.user.trimmed() || m_before->bookHref != book.href;
}

TSavedAccount CardDavAccountSetup::Save(const TAccountForm &form, const TAddressBookInfo &book)
{
    const QString name = m_before ? m_before->name : form.name;
    const TDavCredentials credentials = Credentials(form);
    TCardDavAccount account{name, Address(form).toString(), credentials.user, book.href, book.displayName};
    TSavedAccount saved = SaveCardDavAccount(m_registry, account, credentials.password);
    m_before = ReadCardDavAccount(m_registry, name);
    return saved;
}

} // namespace cardolin::carddav
