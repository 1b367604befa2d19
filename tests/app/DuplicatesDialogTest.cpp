#include "app/dialogs/DuplicatesDialog.h"
#include "MainWindowFixture.h"
#include "app/dialogs/DuplicatesReview.h"
#include "contacts/DuplicateFinder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace cardolin;
using namespace cardolin::testing;

namespace {

TDateTime Year(int year)
{
    return DateToSerial(QDate(year, 1, 1));
}

// Anna twice: the one created first has the older values, the other the newer
// ones; they share an e-mail address.
struct DuplicatesDialogTest : MainWindowFixture
{
    DuplicatesDialogTest()
    {
        WriteBook("ann", {"Anna", "Anna", "Bob"}, [n = 0](TContactData &c) mutable {
            const int i = n++;
            if (i == 2) {
                c.LastName = "Stone";
                return;
            }
            c.LastName = "Weber";
            c.PersonalEmail = "anna@example.org";
            c.Uid = i == 0 ? "uid-a" : "uid-b";
            c.Created = i == 0 ? Year(2018) : Year(2021);
            c.Modified = i == 0 ? Year(2020) : Year(2023);
            c.JobTitle = i == 0 ? "Engineer" : "Lead Engineer";
            c.HomeCity = i == 0 ? "Berlin" : "Potsdam";
            c.Categories.Assign({i == 0 ? "Friends" : "Work"});
            if (i == 1)
                c.Company = "Nordlicht", c.Notes = {"Met at the fair"};
        });
        Start();
    }

    // Opens the dialog and lets act work in it while it is shown.
    void Open(const std::function<void(app::DuplicatesDialog &)> &act)
    {
        window->ExecDialog = [&](QDialog &shown) {
            shownDialogs.append(shown.windowTitle());
            auto *dialog = qobject_cast<app::DuplicatesDialog *>(&shown);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        };
        Trigger(*window, "FindDuplicatesAction");
    }

    static void Tick(app::DuplicatesDialog &dialog, const char *field, int column)
    {
        const int row = dialog.RowOfField(field);
        ASSERT_GE(row, 0) << field;
        dialog.FieldTable()->item(row, column)->setCheckState(Qt::Checked);
    }

    static void Click(app::DuplicatesDialog &dialog, const char *button)
    {
        dialog.findChild<QPushButton *>(button)->click();
    }

    const TContactDataList &Records() const { return window->QorContacts1().ContactDataList(); }
};

TEST_F(DuplicatesDialogTest, MergeKeepsAValueFromEachSideAndUndoBringsBothBack)
{
    Open([](app::DuplicatesDialog &dialog) {
        ASSERT_EQ(dialog.GroupList()->count(), 1);
        EXPECT_EQ(dialog.GroupList()->item(0)->text(), "Anna Weber, Anna Weber\nsame e-mail address, same name");
        const int jobTitle = dialog.RowOfField("JobTitle");
        EXPECT_EQ(dialog.FieldTable()->item(jobTitle, 1)->checkState(), Qt::Checked);  // the newer value first
        EXPECT_TRUE(dialog.FieldTable()->verticalHeaderItem(jobTitle)->font().bold()); // they differ
        EXPECT_FALSE(dialog.FieldTable()->verticalHeaderItem(dialog.RowOfField("LastName"))->font().bold());
        Tick(dialog, "JobTitle", 0);
        Tick(dialog, "HomeCity", 1);
        // Unticking the kept value does not leave the row without one.
        dialog.FieldTable()->item(jobTitle, 0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(dialog.FieldTable()->item(jobTitle, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(dialog.FieldTable()->item(jobTitle, 1)->checkState(), Qt::Unchecked);
        Click(dialog, "MergeButton");
        EXPECT_EQ(dialog.GroupList()->count(), 0);
        EXPECT_FALSE(dialog.findChild<QPushButton *>("MergeButton")->isEnabled());
    });
    ASSERT_EQ(Records().size(), 2u);
    const TContactData &merged = *Records()[0];
    EXPECT_EQ(merged.Uid, "uid-a");
    EXPECT_EQ(merged.Created, Year(2018));
    EXPECT_EQ(merged.JobTitle, "Engineer");
    EXPECT_EQ(merged.HomeCity, "Potsdam");
    EXPECT_EQ(merged.Company, "Nordlicht");
    EXPECT_EQ(merged.Categories.Entries(), QStringList({"Friends", "Work"}));
    EXPECT_EQ(merged.Notes, QStringList{"Met at the fair"});
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(window->Session().Modified());

    Trigger(*window, "Undo1");
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[0]->JobTitle, "Engineer");
    EXPECT_EQ(Records()[0]->HomeCity, "Berlin");
    EXPECT_EQ(Records()[0]->Categories.Entries(), QStringList{"Friends"});
    EXPECT_EQ(Records()[1]->Uid, "uid-b");
    EXPECT_EQ(Records()[1]->JobTitle, "Lead Engineer");
    EXPECT_EQ(Rows(), 3);
}

TEST_F(DuplicatesDialogTest, NotDuplicatesIsRememberedAndSkipIsNot)
{
    Open([](app::DuplicatesDialog &dialog) { Click(dialog, "SkipButton"); });
    Open([](app::DuplicatesDialog &dialog) {
        ASSERT_EQ(dialog.GroupList()->count(), 1); // skipped for that time only
        Click(dialog, "NotDuplicatesButton");
        EXPECT_EQ(dialog.GroupList()->count(), 0);
    });
    EXPECT_EQ(shownDialogs.size(), 2);
    EXPECT_TRUE(ReadDismissedDuplicates(registry).Contains("uid-b", "uid-a"));

    Open([](app::DuplicatesDialog &) { ADD_FAILURE() << "nothing is left to offer"; });
    EXPECT_EQ(shownDialogs.size(), 2);
    EXPECT_EQ(prompts.information.value(0), "No duplicate contacts found.");
    EXPECT_EQ(Records().size(), 3u);
}

} // namespace
