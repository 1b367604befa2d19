#pragma once

#include "contacts/ContactData.h"

#include <QObject>

#include <vector>

namespace cardolin::app {

// How commands tell the window that they changed the book, so that the rows,
// the modified mark, the count and the undo entries follow in one place.
class BookChanges : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // These records were added, changed or removed, and the book is modified.
    // Records may be none when no row shows the change.
    void Changed(const std::vector<cardolin::TContactData *> &records, bool resort);
    // Any record may have changed: every row is built again, the book is modified.
    void Reloaded(bool sort);
    // The book is as it was, but what the window says about it may not be.
    void Shown();
};

} // namespace cardolin::app
