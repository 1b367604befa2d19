#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAbstractButton;
class QAction;
class QObject;

namespace cardolin::app {

// The window's own commands, one action each, created once. Buttons, menus,
// the tray and keys all trigger these; the contact commands live in the
// contact menu and are reached from there.
struct WindowActions
{
    QAction *Refresh = nullptr;
    QAction *Apply = nullptr;
    QAction *Exit = nullptr;
    QAction *Import = nullptr;
    QAction *Export = nullptr;
    QAction *Sync = nullptr;
    QAction *CancelSync = nullptr; // stops a sync running in the background
    QAction *Clean = nullptr;
    QAction *NewContact = nullptr;
    QAction *OpenRow = nullptr; // Enter on the list: what a double-click does
    QAction *RowMenu = nullptr; // the context menu from the keyboard
    QAction *SelectAll = nullptr;
    QAction *Find = nullptr;
    QAction *Search = nullptr; // the find box's own button
    QAction *FindNext = nullptr;
    QAction *ClearFilter = nullptr;
    QAction *SortAlphabetically = nullptr;
    QAction *FindResultsFiltered = nullptr;
    QAction *GoogleContacts = nullptr;
    QAction *ManageGoogleAccounts = nullptr; // the Accounts dialog, Google and CardDAV
    QAction *FindDuplicates = nullptr;
    QAction *Options = nullptr;
    QAction *CheckForUpdates = nullptr;
    QAction *About = nullptr;
    QAction *OpenCardolin = nullptr; // brings the window back from the tray

    explicit WindowActions(QObject *owner);
};

// An action named for tests and key maps, its shortcuts shown in its tool tip.
QAction *MakeAction(QObject *owner, const QString &name, const QString &caption, const QString &tip,
                    const QList<QKeySequence> &keys = {});
// Shows the shortcut after the caption, as "Refresh (F5)".
void ShowShortcutInToolTip(QAction *action);
// A button that runs the action and follows its enabled state and tip; tool
// buttons take it over whole, keeping their icon-only look.
void BindButton(QAbstractButton *button, QAction *action);

} // namespace cardolin::app
