#include "MainWindowFixture.h"

#include "app/ContactCommands.h"
#include "app/ContactMenu.h"
#include "app/ImportExportCommands.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

#include <map>

using namespace cardolin;
using namespace cardolin::testing;

namespace {

// The window's commands: what its buttons, menus, keys and tray trigger.
// Entries of sub-menus follow their sub-menu, menus that pop up on their own
// (the contact menu, the tray menu) are no commands, and dialogs have theirs.
bool IsCommand(const QAction *action)
{
    if (action->isSeparator())
        return false;
    for (const QObject *up = action->parent(); up; up = up->parent())
        if (qobject_cast<const QDialog *>(up))
            return false;
    const auto *menu = qobject_cast<const QMenu *>(action->parent());
    if (!menu)
        return true;
    if (action == menu->menuAction())
        return !action->associatedObjects().isEmpty();
    return !(menu->menuAction()->associatedObjects().size() > 0 || menu->objectName() == "ImportPopupMenu"
             || menu->objectName() == "ExportPopupMenu");
}

QList<QAction *> Commands(const QWidget &window)
{
    QList<QAction *> commands;
    for (QAction *action : window.findChildren<QAction *>())
        if (IsCommand(action))
            commands.append(action);
    return commands;
}

// Every action a menu shows, sub-menus included.
void CollectMenu(const QList<QAction *> &actions, QSet<const QAction *> &into)
{
    for (QAction *action : actions) {
        into.insert(action);
        if (action->menu())
            CollectMenu(action->menu()->actions(), into);
    }
}

} // namespace

struct ActionsFixture : MainWindowFixture
{
    enum State { Empty, One, Several, Modified };
    void Enter(State state)
    {
        if (state != Empty)
            WriteBook("ann", {"Ann", "Bob", "Cy"});
        Start();
        if (state == One)
            SelectRow(0);
        if (state == Several)
            SelectRows({0, 1});
        if (state == Modified) {
            SelectRow(0);
            Trigger(*window, "Delete1"); // leaves nothing selected, and something to undo
        }
    }
};

TEST_F(ActionsFixture, EveryActionIsEnabledExactlyWhereItCanRun)
{
    // Enabled with an empty book, one contact selected, several, a modified book.
    using E = std::array<bool, 4>;
    constexpr E always{true, true, true, true}, rows{false, true, true, true}, one{false, true, false, false},
        some{false, true, true, false}, never{false, false, false, false};
    const std::map<QString, E> expected = {
        {"RefreshAction", always},
        {"ApplyAction", {false, false, false, true}},
        {"ExitAction", always},
        {"ImportAction", always},
        {"ExportAction", rows},
        {"SyncAction", always},
        {"CancelSyncAction", never}, // nothing runs in the background
        {"CleanAction", always},
        {"NewContactAction", always},
        {"OpenRowAction", rows},
        {"RowMenuAction", always},
        {"SelectAllAction", rows},
        {"FindAction", always},
        {"SearchAction", always},
        {"FindNextAction", never}, // the find filters by default: F3 has nothing to step through
        {"ClearFilterAction", always},
        {"SortAlphabeticallyAction", always},
        {"FindResultsFilteredAction", always},
        {"GoogleContactsAction", always},
        {"ManageGoogleAccountsAction", always},
        {"FindDuplicatesAction", rows},
        {"OptionsAction", always},
        {"CheckForUpdatesAction", always},
        {"AboutAction", always},
        {"OpenCardolin", always},
        {"FileMenuItem", always},
        {"EditMenuItem", always},
        {"ViewMenuItem", always},
        {"ToolsMenuItem", always},
        {"HelpMenuItem", always},
        {"ImportMenuItem", always},
        {"ExportMenuItem", rows},
        {"Properties1", one},
        {"SearchPeople1Item", one},
        {"SendEmail1Item", one},
        {"ShowMap1Item", one},
        {"ShowWebsite1Item", one},
        {"CopyLocationToClipboard1Item", one},
        {"EmailContactAs1Item", one},
        {"AssignCategoryToContacts1Item", some},
        {"ClearCategoryFromContacts1Item", some},
        {"AssignKeywordToContacts1Item", some},
        {"ClearKeywordFromContacts1Item", some},
        {"SetGender1Item", some},
        {"SetLanguage1Item", some},
        {"SetPreferred1Item", some},
        {"SetPriority1Item", some},
        {"SetSensitivity1Item", some},
        {"ClearSyncedAttribute1", some},
        {"UpdateModifiedAttribute1", some},
        {"CopyContactsToClipboard1Item", some},
        {"SaveContactsAs1Item", some},
        {"Clear1", rows},
        {"Add1", always},
        {"Delete1", some},
        {"Derive1", one},
        {"Undo1", {false, false, false, true}},
        {"Redo1", never},
    };
    const char *names[] = {"empty book", "one selected", "several selected", "modified book"};
    for (const State state : {Empty, One, Several, Modified}) {
        Enter(state);
        for (QAction *action : Commands(*window)) {
            const QString name = action->objectName();
            const auto rule = expected.find(name);
            if (rule == expected.end()) {
                ADD_FAILURE() << "no enable rule for the action \"" << name.toStdString() << "\" ("
                              << action->text().toStdString() << ")";
                continue;
            }
            EXPECT_EQ(action->isEnabled(), rule->second[state]) << name.toStdString() << " with " << names[state];
        }
        window.reset();
    }
}

TEST_F(ActionsFixture, ButtonsFollowTheirActions)
{
    Enter(One);
    auto *apply = Child<QPushButton>("ApplyButton");
    EXPECT_FALSE(apply->isEnabled());
    Trigger(*window, "Delete1");
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(apply->toolTip(), "Apply (Ctrl+S)");
    EXPECT_EQ(Child<QPushButton>("RefreshButton")->toolTip(), "Refresh (F5)");

    // A click runs the same command as the key.
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(window->Modified());
    EXPECT_FALSE(ActionNamed(*window, "ApplyAction")->isEnabled());
}

// Every command the window has is in the menu bar, the contact menu (which
// the Menu key opens) or the tray menu, and each menu's mnemonics differ.
TEST_F(ActionsFixture, TheKeyboardReachesEveryCommand)
{
    Enter(One);
    QSet<const QAction *> reachable;
    CollectMenu(window->menuBar()->actions(), reachable);
    CollectMenu(window->Menu().PopupMenu1()->actions(), reachable);
    CollectMenu(window->findChild<QMenu *>("TrayMenu")->actions(), reachable);
    for (QAction *action : Commands(*window))
        if (!reachable.contains(action) && action->shortcut().isEmpty())
            ADD_FAILURE() << action->objectName().toStdString() << " is in no menu and has no key";

    QList<QMenu *> menus = {nullptr};
    for (QAction *top : window->menuBar()->actions())
        menus.append(top->menu());
    for (QMenu *menu : menus) {
        const QList<QAction *> entries = menu ? menu->actions() : window->menuBar()->actions();
        QSet<QChar> letters;
        for (const QAction *entry : entries) {
            const qsizetype at = entry->text().indexOf('&');
            if (at < 0 || at + 1 >= entry->text().size())
                continue;
            const QChar letter = entry->text().at(at + 1).toLower();
            EXPECT_FALSE(letters.contains(letter))
                << entry->text().toStdString() << " in " << (menu ? menu->title() : "the bar").toStdString();
            letters.insert(letter);
        }
    }
    for (QAction *top : window->menuBar()->actions())
        EXPECT_TRUE(top->text().contains('&')) << top->text().toStdString();
}

// Two actions on one key would both stay silent.
TEST_F(ActionsFixture, EveryShortcutBelongsToOneAction)
{
    Enter(Empty);
    const std::map<QString, QString> keys = {
        {"RefreshAction", "F5"},     {"ApplyAction", "Ctrl+S"},  {"ExitAction", "Ctrl+Q"},
        {"ImportAction", "Ctrl+I"},  {"ExportAction", "Ctrl+E"}, {"NewContactAction", "Ctrl+N"},
        {"OpenRowAction", "Return"}, {"RowMenuAction", "Menu"},  {"SelectAllAction", "Ctrl+A"},
        {"FindAction", "Ctrl+F"},    {"FindNextAction", "F3"},   {"OptionsAction", "Ctrl+,"},
        {"AboutAction", "F1"},       {"Delete1", "Del"},         {"Undo1", "Ctrl+Z"},
        {"Redo1", "Ctrl+Shift+Z"},
    };
    QMap<QKeySequence, QString> owner;
    for (QAction *action : Commands(*window)) {
        const auto key = keys.find(action->objectName());
        EXPECT_EQ(action->shortcut().toString(), key == keys.end() ? QString() : key->second)
            << action->objectName().toStdString();
        for (const QKeySequence &sequence : action->shortcuts()) {
            EXPECT_FALSE(owner.contains(sequence))
                << sequence.toString().toStdString() << ": " << owner.value(sequence).toStdString() << " and "
                << action->objectName().toStdString();
            owner.insert(sequence, action->objectName());
        }
    }
}

TEST_F(ActionsFixture, DeleteInTheFindBoxDeletesTextNotContacts)
{
    Enter(One);
    auto *find = Child<QLineEdit>("FindButtonedEdit");
    find->setText("abc");
    find->setCursorPosition(0);
    Press(find, Qt::Key_Delete);
    EXPECT_EQ(find->text(), "bc");
    EXPECT_EQ(Rows(), 3);
    Press(List(), Qt::Key_Delete);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ActionsFixture, CtrlFFindsFromTheListAndGoesToTheFindBoxElsewhere)
{
    SetOption(SettingId::DisplayFindResultsFiltered, false);
    Enter(Empty);
    auto *find = Child<QLineEdit>("FindButtonedEdit");
    find->setText("Cy");
    Press(List(), Qt::Key_F, Qt::ControlModifier); // nothing to find in: off to the find box
    EXPECT_TRUE(find->hasFocus());
    EXPECT_EQ(find->selectedText(), "Cy");

    WriteBook("ann", {"Ann", "Bob", "Cy"});
    Trigger(*window, "RefreshAction");
    Press(List(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(List()->currentIndex().row(), 2);
    EXPECT_TRUE(List()->hasFocus());
    Press(Child<QPushButton>("RefreshButton"), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find->hasFocus());
}

TEST_F(ActionsFixture, EnterOpensTheRowAsADoubleClickDoes)
{
    for (const bool properties : {true, false}) {
        SetOption(SettingId::HandleDoubleClicksAsPropertiesDisplay, properties);
        Enter(One);
        QList<bool> editable;
        window->Commands().ShowContact = [&editable](TContactData *, bool canEdit, const QString &) {
            editable.append(canEdit);
            return false;
        };
        Press(List(), Qt::Key_Return);
        EXPECT_EQ(editable, QList<bool>{!properties}) << properties;
        window.reset();
    }
}

// The View menu changes the stored options as the Options dialog does.
TEST_F(ActionsFixture, ViewMenuOptionsAreStoredAndTakenUp)
{
    Enter(One);
    Trigger(*window, "FindResultsFilteredAction");
    EXPECT_FALSE(ReadBoolSetting(registry, SettingId::DisplayFindResultsFiltered));
    EXPECT_FALSE(ActionNamed(*window, "FindResultsFilteredAction")->isChecked());
    EXPECT_FALSE(ActionNamed(*window, "ClearFilterAction")->isEnabled());
    EXPECT_TRUE(ActionNamed(*window, "FindNextAction")->isEnabled());

    Trigger(*window, "SortAlphabeticallyAction");
    EXPECT_FALSE(ReadBoolSetting(registry, SettingId::SortAlphabetically));
    EXPECT_FALSE(window->Options().SortAlphabetically);
}

TEST_F(ActionsFixture, ImportAndExportKeysOpenTheirMenus)
{
    Enter(One);
    for (auto [name, menu] : {std::pair{"ImportAction", window->ImportExport().ImportPopupMenu()},
                              {"ExportAction", window->ImportExport().ExportPopupMenu()}}) {
        Trigger(*window, name);
        EXPECT_TRUE(menu->isVisible()) << name;
        menu->hide();
    }
}
