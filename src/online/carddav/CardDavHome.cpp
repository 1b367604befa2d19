#include "online/carddav/CardDavHome.h"

#include "formats/VCardServerCard.h"
#include "online/carddav/CardDavAccounts.h"
#include "online/carddav/CardDavSync.h"
#include "online/carddav/SyncState.h"

#include <QFileInfo>

namespace cardolin::carddav {

std::optional<CardDavHome> FindCardDavHome(const TQorRegistryEnhanced &registry, const QString &bookFile,
                                           const QString &uid)
{
    if (uid.isEmpty() || bookFile.isEmpty())
        return std::nullopt;
    const QString book = QFileInfo(bookFile).absoluteFilePath();
    for (const QString &name : StoredCardDavAccountNames(registry)) {
        const std::optional<TCardDavAccount> account = ReadCardDavAccount(registry, name);
        if (!account)
            continue;
        const QString folder = SyncStateFolder(book, name, account->bookHref);
        // An account never synced with this book has no folder.
        if (!QFileInfo(folder).isDir())
            continue;
        TSyncState state;
        QString error;
        if (!LoadSyncState(folder, state, error))
            continue;
        for (const TCardState &card : std::as_const(state.cards))
            if (!card.group && card.uid == uid)
                return CardDavHome{name, card.href, vcard::CardRevision(card.base)};
    }
    return std::nullopt;
}

} // namespace cardolin::carddav
