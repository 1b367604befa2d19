#include "app/WindowActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

QAction *MakeAction(QObject *owner, const QString &name, const QString &caption, const QString &tip,
                    const QList<QKeySequence> &keys)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(name);
    action->setStatusTip(tip);
    action->setShortcuts(keys);
    ShowShortcutInToolTip(action);
    return action;
}

void ShowShortcutInToolTip(QAction *action)
{
    // iconText() is the caption without its mnemonic and trailing dots.
    const QKeySequence key = action->shortcut();
    action->setToolTip(key.isEmpty() ? action->iconText()
                                     : u"%1 (%2)"_s.arg(action->iconText(), key.toString(QKeySequence::NativeText)));
}

void BindButton(QAbstractButton *button, QAction *action)
{
    if (action->icon().isNull())
        action->setIcon(button->icon());
    if (auto *tool = qobject_cast<QToolButton *>(button)) {
        tool->setDefaultAction(action);
        return;
    }
    const auto follow = [button, action] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->toolTip());
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

WindowActions::WindowActions(QObject *owner)
{
    const auto make = [owner](const char *name, const QString &caption, const QString &tip,
                              const QList<QKeySequence> &keys = {}) {
        return MakeAction(owner, QLatin1StringView(name), caption, tip, keys);
    };
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    Refresh = make("RefreshAction", QObject::tr("&Refresh"), QObject::tr("Load the account's contacts book again"),
                   {QKeySequence(Qt::Key_F5)});
    Apply = make("ApplyAction", QObject::tr("&Apply"), QObject::tr("Save the changes to the contacts book"),
                 {ctrl(Qt::Key_S)});
    Exit = make("ExitAction", QObject::tr("E&xit"), QObject::tr("Close Cardolin"), {ctrl(Qt::Key_Q)});
    Import = make("ImportAction", QObject::tr("&Import"), QObject::tr("Add contacts from a file or a folder"),
                  {ctrl(Qt::Key_I)});
    Export = make("ExportAction", QObject::tr("&Export"),
                  QObject::tr("Write the listed contacts to a file or a folder"), {ctrl(Qt::Key_E)});
    Sync =
        make("SyncAction", QObject::tr("S&ync"), QObject::tr("Synchronise the book with the account chosen beside it"));
    CancelSync =
        make("CancelSyncAction", QObject::tr("Ca&ncel Sync"), QObject::tr("Stop the synchronisation that is running"));
    Clean = make("CleanAction", QObject::tr("C&lean"), QObject::tr("Tidy the fields of every contact"));
    NewContact = make("NewContactAction", QObject::tr("&New Contact..."), QObject::tr("Add a contact to the book"),
                      {ctrl(Qt::Key_N)});
    OpenRow = make("OpenRowAction", QObject::tr("&Open Contact"),
                   QObject::tr("Open the selected contact, as a double-click does"),
                   {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    RowMenu = make("RowMenuAction", QObject::tr("Contact &Menu"), QObject::tr("Open the menu of the selected contacts"),
                   {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    SelectAll = make("SelectAllAction", QObject::tr("Select &All"), QObject::tr("Select every listed contact"),
                     {QKeySequence(QKeySequence::SelectAll)});
    Find = make("FindAction", QObject::tr("&Find"), QObject::tr("Go to the find box; in the list, find its text"),
                {ctrl(Qt::Key_F)});
    Search = make("SearchAction", QObject::tr("&Search"), QObject::tr("Find the text of the find box"));
    FindNext = make("FindNextAction", QObject::tr("Find Ne&xt"), QObject::tr("Go to the next contact that matches"),
                    {QKeySequence(Qt::Key_F3)});
    ClearFilter = make("ClearFilterAction", QObject::tr("&Clear Filter"), QObject::tr("List the whole book again"));
    SortAlphabetically = make("SortAlphabeticallyAction", QObject::tr("Sort &Alphabetically"),
                              QObject::tr("Keep the list sorted by display name"));
    FindResultsFiltered = make("FindResultsFilteredAction", QObject::tr("Find Results &Filtered"),
                               QObject::tr("List only the contacts found, instead of going from one to the next"));
    for (QAction *option : {SortAlphabetically, FindResultsFiltered})
        option->setCheckable(true);
    GoogleContacts = make("GoogleContactsAction", QObject::tr("Google &Contacts"),
                          QObject::tr("Open Google Contacts in the web browser"));
    ManageGoogleAccounts = make("ManageGoogleAccountsAction", QObject::tr("&Accounts..."),
                                QObject::tr("Add, change or remove Google and CardDAV accounts"));
    FindDuplicates = make("FindDuplicatesAction", QObject::tr("Find &Duplicates..."),
                          QObject::tr("Find contacts that are likely the same person and merge them"));
    Options = make("OptionsAction", QObject::tr("&Options..."), QObject::tr("Change how Cardolin works"),
                   {ctrl(Qt::Key_Comma)});
    CheckForUpdates = make("CheckForUpdatesAction", QObject::tr("Check for &Updates"),
                           QObject::tr("Look for a newer version of Cardolin"));
    About = make("AboutAction", QObject::tr("&About Cardolin"), QObject::tr("Show the version and the licence"),
                 {QKeySequence(Qt::Key_F1)});
    OpenCardolin = make("OpenCardolin", QObject::tr("Open Cardolin"), QObject::tr("Show the window again"));
}

} // namespace cardolin::app
