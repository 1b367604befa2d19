#pragma once

#include <QString>
#include <QStringList>

namespace cardolin {

class TQorContacts;

// Brings the photos beside the book just saved at bookPath in line with its
// records: pending pictures are kept, photos marked to go are removed, and
// the photos of contacts no longer in the book go too. Saved as the book the
// collection belongs to (or a first save), the pending state is then cleared;
// saved elsewhere, the kept photos are copied there and the pending state
// stays for the collection's own book. A picture the check refuses is dropped;
// one that cannot be written stays pending. Returns what went wrong, one
// sentence per contact.
QStringList KeepBookPhotos(TQorContacts &contacts, const QString &bookPath);

} // namespace cardolin
