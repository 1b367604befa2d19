#include "app/listview/BookRows.h"

#include "contacts/QorContacts.h"
#include "support/SettingsTable.h"
#include "support/TwoHalves.h"
#include "support/UserPrompts.h"

#include <QHash>
#include <QItemSelectionModel>

#include <algorithm>
#include <unordered_set>

namespace cardolin::app {

TBookRows::TBookRows(TListItemsModel &items, TQorContacts &contacts, const TQorRegistryEnhanced &registry,
                     UserPrompts &prompts, TRowsView view)
    : m_items(items), m_contacts(contacts), m_registry(registry), m_prompts(prompts), m_view(std::move(view))
{}

void TBookRows::SetOptions(bool sortAlphabetically, bool findFiltered)
{
    m_sortAlphabetically = sortAlphabetically;
    m_findFiltered = findFiltered;
}

bool TBookRows::LinkGender() const
{
    return ReadBoolSetting(m_registry, SettingId::LinkGenderToTitle);
}

void TBookRows::SetUpdatesEnabled(bool enabled)
{
    if (m_view.SetUpdatesEnabled)
        m_view.SetUpdatesEnabled(enabled);
}

void TBookRows::SortAsIs()
{
    const TRowsSort last = m_view.LastSort();
    if (last.Column >= 0)
        m_view.Sort(last.Column, last.Ascending);
}

void TBookRows::SortIfAsked()
{
    // A column the user chose to sort by wins over the alphabetical option.
    if (m_userSorted)
        SortAsIs();
    else if (m_sortAlphabetically)
        m_view.Sort(0, true);
}

void TBookRows::UserSorted()
{
    m_userSorted = true;
    ForgetBookRows(); // their order is no longer a rebuild's
}

void TBookRows::BookChanged()
{
    ForgetBookRows();
    m_searchIndex.Clear();
}

TRowsSort TBookRows::RebuildSort(bool sort) const
{
    if (m_userSorted)
        return m_view.LastSort();
    return sort ? TRowsSort{0, true} : TRowsSort{};
}

std::vector<TListItem> TBookRows::RebuildList(const std::vector<TContactData *> &records, bool sort)
{
    BusyCursor busy(m_prompts);
    const bool linkGender = LinkGender();
    const TRowColors colors = RowColorsFromPalette();
    std::vector<TListItem> items(records.size());
    // Rows are built on both cores; each record belongs to one half only.
    constexpr size_t kMinimumForThread = 2000;
    ForTwoHalves(records.size(), kMinimumForThread, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            BuildListItem(items[i], records[i], m_contacts, linkGender, colors);
    });
    SetUpdatesEnabled(false);
    std::vector<TListItem> previous = m_items.Replace(std::move(items));
    if (m_userSorted)
        SortAsIs();
    else if (sort)
        m_view.Sort(0, true);
    SetUpdatesEnabled(true);
    return previous;
}

void TBookRows::ForgetBookRows()
{
    m_bookRowsShown = false;
    m_bookRowsKept = false;
    m_bookRows.Items = {};
}

// Clearing a filter over an unchanged book shows what a rebuild would show:
// the same records, built alike, in the same order.
bool TBookRows::RestoreBookRows()
{
    const bool unchanged = m_bookRowsKept && m_bookRows.Sort == RebuildSort(m_sortAlphabetically)
                           && m_bookRows.LinkGender == LinkGender() && m_bookRows.Colors == RowColorsFromPalette();
    if (!unchanged)
        return false;
    SetUpdatesEnabled(false);
    m_items.Replace(std::move(m_bookRows.Items));
    SetUpdatesEnabled(true);
    m_bookRows.Items = {};
    m_bookRowsKept = false;
    m_bookRowsShown = true;
    m_filteredView = false;
    return true;
}

void TBookRows::RebuildFromBook(bool sort)
{
    BookChanged();
    std::vector<TContactData *> records;
    records.reserve(m_contacts.ContactDataList().size());
    for (const auto &contact : m_contacts.ContactDataList())
        records.push_back(contact.get());
    const TRowsSort order = RebuildSort(sort);
    RebuildList(records, sort);
    // After the rows, whose building may set a record's gender.
    if (m_findFiltered)
        m_searchIndex.Build(records, m_contacts);
    m_bookRows.Sort = order;
    m_bookRows.LinkGender = LinkGender();
    m_bookRows.Colors = RowColorsFromPalette();
    m_bookRowsShown = true;
    m_filteredView = false;
}

void TBookRows::SyncRows(const std::vector<TContactData *> &records, bool resort)
{
    BookChanged();
    std::unordered_set<const TContactData *> inBook;
    inBook.reserve(m_contacts.ContactDataList().size());
    for (const auto &record : m_contacts.ContactDataList())
        inBook.insert(record.get());
    QHash<const void *, int> rowOf;
    for (int row = 0; row < m_items.Count(); ++row)
        rowOf.insert(m_items.Item(row).Data, row);

    const bool linkGender = LinkGender();
    const TRowColors colors = RowColorsFromPalette();
    QList<int> gone;
    std::vector<TContactData *> returned;
    SetUpdatesEnabled(false);
    for (TContactData *record : records) {
        const int row = rowOf.value(record, -1);
        if (!inBook.contains(record)) {
            if (row >= 0)
                gone.append(row);
        } else if (row >= 0) {
            TListItem item = m_items.Item(row);
            BuildListItem(item, record, m_contacts, linkGender, colors);
            m_items.SetItem(row, std::move(item));
        } else {
            returned.push_back(record);
        }
    }
    m_items.RemoveItems(gone);
    for (TContactData *record : returned) {
        TListItem item;
        BuildListItem(item, record, m_contacts, linkGender, colors);
        m_items.AddItem(std::move(item));
    }
    if (resort)
        SortIfAsked();
    SetUpdatesEnabled(true);
}

void TBookRows::Filter(const QString &text)
{
    if (text.isEmpty()) {
        if (!RestoreBookRows())
            RebuildFromBook(m_sortAlphabetically);
        return;
    }
    BusyCursor busy(m_prompts);
    std::optional<std::vector<TContactData *>> found;
    if (m_searchIndex.IsBuiltFor(m_contacts))
        found = m_searchIndex.Query(text);
    if (found)
        m_contacts.QueryResultsContactDataList() = std::move(*found);
    else
        m_contacts.QueryContactDataList(text, qtAll, dtInherited);
    std::vector<TListItem> previous = RebuildList(m_contacts.QueryResultsContactDataList(), m_sortAlphabetically);
    if (m_bookRowsShown) {
        m_bookRows.Items = std::move(previous);
        m_bookRowsShown = false;
        m_bookRowsKept = true;
    }
    m_filteredView = true;
}

bool TBookRows::Matches(const TContactData *record, const QString &text)
{
    // Decided once per text, as the filtered find decides it for the whole book.
    if (text != m_findText) {
        m_findText = text;
        m_findWords = WordsToFindApart(m_contacts, text);
    }
    if (m_findWords.isEmpty())
        return m_contacts.FindTextInContactData(record, text, qtAll);
    return std::all_of(m_findWords.cbegin(), m_findWords.cend(),
                       [&](const QString &word) { return m_contacts.FindTextInContactData(record, word, qtAll); });
}

std::vector<TContactData *> TBookRows::Listed() const
{
    std::vector<TContactData *> records;
    records.reserve(size_t(m_items.Count()));
    for (int row = 0; row < m_items.Count(); ++row)
        records.push_back(static_cast<TContactData *>(m_items.Item(row).Data));
    return records;
}

std::vector<TContactData *> TBookRows::Selected(const QItemSelectionModel &selection) const
{
    QList<int> rows;
    for (const QModelIndex &index : selection.selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<TContactData *> records;
    records.reserve(size_t(rows.size()));
    for (const int row : rows)
        records.push_back(static_cast<TContactData *>(m_items.Item(row).Data));
    return records;
}

} // namespace cardolin::app
