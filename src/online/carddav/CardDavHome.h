#pragma once

#include "contacts/SerialDate.h"

#include <QString>

#include <optional>

namespace cardolin {
class TQorRegistryEnhanced;
}

namespace cardolin::carddav {

// Where a contact of a book lives on a CardDAV server, as the last sync left it.
struct CardDavHome
{
    QString account;            // the stored account's name
    QString href;               // the card's path on the server
    TDateTime serverChange = 0; // the card's REV as the server last gave it; 0: unknown
};

// The stored account whose sync state for bookFile links uid to a card, if
// any. Reads the states from disk; an account never synced with that book has
// none, and a state that cannot be read is passed over.
std::optional<CardDavHome> FindCardDavHome(const TQorRegistryEnhanced &registry, const QString &bookFile,
                                           const QString &uid);

} // namespace cardolin::carddav
