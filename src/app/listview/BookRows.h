#pragma once

#include "app/ContactListItems.h"
#include "app/listview/ListItemsModel.h"
#include "contacts/ContactSearchIndex.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QItemSelectionModel;

namespace cardolin {
class TQorContacts;
class TQorRegistryEnhanced;
class UserPrompts;
struct TContactData;
} // namespace cardolin

namespace cardolin::app {

// The sort a rebuild applies: a column and direction, or none (column -1).
struct TRowsSort
{
    int Column = -1;
    bool Ascending = true;
    bool operator==(const TRowsSort &) const = default;
};

// What the rows need of the list that shows them. The list sorts, since it
// knows how each column compares and shows the arrow; it may also stop
// repainting while many rows change.
struct TRowsView
{
    std::function<void(int column, bool ascending)> Sort;
    std::function<TRowsSort()> LastSort;                 // column -1 until the first sort
    std::function<void(bool enabled)> SetUpdatesEnabled; // may be left empty
};

// The book's rows in the main list: built from the records, kept in step with
// changes to them, narrowed by a filtered find and brought back when the
// filter is cleared. Rows carry their record in Data.
class TBookRows
{
public:
    TBookRows(TListItemsModel &items, TQorContacts &contacts, const TQorRegistryEnhanced &registry,
              UserPrompts &prompts, TRowsView view);

    // The options that shape the rows, as the window last read them.
    void SetOptions(bool sortAlphabetically, bool findFiltered);

    // Rows for every record of the book, the filter gone.
    void RebuildFromBook(bool sort);
    // Brings the rows of these records in line with the book: rows of records
    // that left it go, records that came back get a row, the rest are rebuilt.
    void SyncRows(const std::vector<TContactData *> &records, bool resort);
    // Sorts again as the user or the options last asked.
    void SortIfAsked();
    // A header click chose the order, which from now on wins over the options.
    void UserSorted();
    // The records changed behind the rows' back: what was kept for them is stale.
    void BookChanged();

    // A filtered find: the rows of the records matching text, or the whole
    // book again for an empty text.
    void Filter(const QString &text);
    bool FilteredView() const { return m_filteredView; }
    // Whether a record matches an incremental find's text, decided as the
    // filtered find decides it.
    bool Matches(const TContactData *record, const QString &text);
    // The next incremental find decides its words afresh.
    void ForgetFindText() { m_findText.clear(); }

    // The records of every row, in list order.
    std::vector<TContactData *> Listed() const;
    // The records of the selected rows, in list order.
    std::vector<TContactData *> Selected(const QItemSelectionModel &selection) const;

private:
    TRowsSort RebuildSort(bool sort) const;
    void SortAsIs();
    void SetUpdatesEnabled(bool enabled);
    // Shows rows for these records; hands back the rows they replaced.
    std::vector<TListItem> RebuildList(const std::vector<TContactData *> &records, bool sort);
    void ForgetBookRows();
    bool RestoreBookRows();
    bool LinkGender() const;

    TListItemsModel &m_items;
    TQorContacts &m_contacts;
    const TQorRegistryEnhanced &m_registry;
    UserPrompts &m_prompts;
    TRowsView m_view;
    bool m_sortAlphabetically = true;
    bool m_findFiltered = true;
    bool m_userSorted = false;
    bool m_filteredView = false;

    // The rows of the whole book as its last rebuild made them, and how: shown
    // while m_bookRowsShown, kept aside while a filtered view shows, so that
    // clearing the filter brings them back without building them again.
    struct TKeptRows
    {
        std::vector<TListItem> Items;
        TRowsSort Sort;
        bool LinkGender = true;
        TRowColors Colors;
    };
    TKeptRows m_bookRows;
    bool m_bookRowsShown = false;
    bool m_bookRowsKept = false;
    // What filtered finds search while the book is as the last rebuild saw it.
    TContactSearchIndex m_searchIndex;
    // The incremental find's text, and its words when they are looked for one by one.
    QString m_findText;
    QStringList m_findWords;
};

} // namespace cardolin::app
