#include "app/listview/BookRows.h"

#include "ModelCheck.h"
#include "contacts/QorContacts.h"
#include "fakes/RecordingPrompts.h"
#include "support/QorRegistryEnhanced.h"
#include "support/RegistryStore.h"
#include "support/SettingsTable.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

using namespace cardolin;
using namespace cardolin::app;
using namespace cardolin::testing;

namespace {

// A book of first names in a list model, its rows kept by TBookRows; the list
// sorts by plain text comparison, which is all these names need.
class BookRowsTest : public ::testing::Test
{
protected:
    BookRowsTest()
    {
        registry.SetKey(QString(kProgramSettingsKey));
        items.SetColumns({"Name", "Company"}, {100, 100});
    }

    void TearDown() override { EXPECT_TRUE(check.Failures().isEmpty()) << check.Failures().join('\n').toStdString(); }

    TContactData *Add(const QString &name, const QString &company = {})
    {
        TContactData *record = book.CreateContactData();
        record->FirstName = name;
        record->Company = company;
        return record;
    }

    void Fill(const QStringList &names)
    {
        for (const QString &name : names)
            Add(name);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < items.Count(); ++row)
            names.append(items.Text(row, 0));
        return names;
    }

    TRowsView View()
    {
        return {
            [this](int column, bool ascending) {
                ++sorts;
                last = {column, ascending};
                items.SortItems([&](int a, int b) {
                    return ascending ? items.Text(a, column) < items.Text(b, column)
                                     : items.Text(b, column) < items.Text(a, column);
                });
            },
            [this] { return last; },
            {},
        };
    }

    MemoryRegistryStore store;
    TQorRegistryEnhanced registry{store};
    RecordingPrompts prompts;
    TQorContacts book;
    TListItemsModel items;
    ModelCheck check{items};
    TRowsSort last;
    int sorts = 0;
    TBookRows rows{items, book, registry, prompts, View()};
};

TEST_F(BookRowsTest, ARebuildShowsEveryRecordSortedOnlyWhenAsked)
{
    Fill({"Cid", "Ann", "Bob"});
    rows.RebuildFromBook(false);
    EXPECT_EQ(Names(), (QStringList{"Cid", "Ann", "Bob"}));
    rows.RebuildFromBook(true);
    EXPECT_EQ(Names(), (QStringList{"Ann", "Bob", "Cid"}));
    EXPECT_FALSE(rows.FilteredView());
    EXPECT_EQ(rows.Listed().size(), 3u);
    EXPECT_EQ(rows.Listed()[0]->FirstName, "Ann");
}

// Once a header chose the order, rebuilds keep it whatever the options say.
TEST_F(BookRowsTest, AnOrderTheUserChoseOutlastsRebuildsAndFinds)
{
    Fill({"Ann", "Cid", "Bob"});
    rows.RebuildFromBook(true);
    View().Sort(0, false); // the header click
    rows.UserSorted();
    rows.RebuildFromBook(true);
    EXPECT_EQ(Names(), (QStringList{"Cid", "Bob", "Ann"}));
    rows.Filter("cid");
    EXPECT_EQ(Names(), QStringList{"Cid"});
    rows.Filter("");
    EXPECT_EQ(Names(), (QStringList{"Cid", "Bob", "Ann"}));
}

TEST_F(BookRowsTest, AFilterNarrowsTheRowsAndClearingItBringsTheBookBack)
{
    Add("Ann", "Acme");
    Add("Bea", "Smithson");
    Add("Gus", "Smithson");
    rows.RebuildFromBook(true);
    rows.Filter("smithson");
    EXPECT_EQ(Names(), (QStringList{"Bea", "Gus"}));
    EXPECT_TRUE(rows.FilteredView());
    rows.Filter("nobody");
    EXPECT_TRUE(Names().isEmpty());
    rows.Filter("");
    EXPECT_EQ(Names(), (QStringList{"Ann", "Bea", "Gus"}));
    EXPECT_FALSE(rows.FilteredView());
}

// Rows kept aside while a filter shows must not come back once the book
// changed; neither may the search index answer for the old book.
TEST_F(BookRowsTest, NothingKeptForTheBookOutlivesAChangeToIt)
{
    TContactData *ann = Add("Ann", "Acme");
    Add("Bob", "Acme");
    rows.RebuildFromBook(true);
    rows.Filter("acme");
    ann->FirstName = "Zoe";
    ann->Company = "Other";
    rows.BookChanged();
    rows.Filter("");
    EXPECT_EQ(Names(), (QStringList{"Bob", "Zoe"}));

    ann->Company = "Renamed";
    rows.SyncRows({ann}, true);
    rows.Filter("renamed");
    EXPECT_EQ(Names(), QStringList{"Zoe"});
}

// As undo and redo use it: records leave the book and come back.
TEST_F(BookRowsTest, SyncRowsFollowsRemovedReturnedAndChangedRecords)
{
    Fill({"Ann", "Bob", "Cid", "Dan"});
    rows.RebuildFromBook(true);
    const std::vector<TContactData *> listed = rows.Listed();
    TContactData *bob = listed[1];
    TContactData *cid = listed[2];
    TContactData *dan = listed[3];
    TRemovedContacts removed = book.TakeContactDataList({dan});
    cid->FirstName = "Abe";
    TContactData *eve = Add("Eve"); // in the book without a row yet
    const int sortsBefore = sorts;
    rows.SyncRows({dan, cid, eve}, false);
    EXPECT_EQ(Names(), (QStringList{"Ann", "Bob", "Abe", "Eve"}));
    EXPECT_EQ(sorts, sortsBefore);

    book.PutBackContactDataList(std::move(removed));
    rows.SyncRows({dan, bob}, true);
    EXPECT_EQ(Names(), (QStringList{"Abe", "Ann", "Bob", "Dan", "Eve"}));
}

TEST_F(BookRowsTest, TheSelectionIsReadInListOrder)
{
    Fill({"Ann", "Bob", "Cid"});
    rows.RebuildFromBook(true);
    QItemSelectionModel selection(&items);
    for (const int row : {2, 0})
        selection.select(items.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::vector<TContactData *> selected = rows.Selected(selection);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0]->FirstName, "Ann");
    EXPECT_EQ(selected[1]->FirstName, "Cid");
}

// An incremental find takes the words of a name in any order, and a new text
// is decided afresh.
TEST_F(BookRowsTest, IncrementalFindMatchesTheWordsOfAName)
{
    TContactData *olaf = Add("Olaf");
    olaf->LastName = "Brown0";
    const TContactData *other = Add("Fatima");
    EXPECT_TRUE(rows.Matches(olaf, "Brown0 Olaf"));
    EXPECT_FALSE(rows.Matches(other, "Brown0 Olaf"));
    EXPECT_TRUE(rows.Matches(other, "fatima"));
    EXPECT_FALSE(rows.Matches(olaf, "fatima"));
}

} // namespace
