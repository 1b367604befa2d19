#include "app/MainMenuBar.h"

#include "app/ContactMenu.h"
#include "app/WindowActions.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

namespace {

QMenu *AddMenu(QMenuBar *bar, const QString &name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name + u"Item"_s);
    return menu;
}

// The import and export menus belong to their buttons too; here they get a
// caption with a mnemonic and follow the enabled state of their action.
void AddFormatsMenu(QMenu *parent, QMenu *formats, QAction *action, const QString &name)
{
    QAction *entry = parent->addMenu(formats);
    if (entry->objectName().isEmpty())
        entry->setObjectName(name);
    entry->setText(action->text());
    entry->setStatusTip(action->statusTip());
    entry->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, entry, [entry, action] { entry->setEnabled(action->isEnabled()); });
}

} // namespace

void BuildMainMenuBar(QMainWindow &window, const WindowActions &actions, const ContactMenu &contactMenu,
                      QMenu *importMenu, QMenu *exportMenu)
{
    QMenuBar *bar = window.menuBar();
    bar->setObjectName(u"MainMenuBar"_s);

    QMenu *file = AddMenu(bar, u"FileMenu"_s, QObject::tr("&File"));
    AddFormatsMenu(file, importMenu, actions.Import, u"ImportMenuItem"_s);
    AddFormatsMenu(file, exportMenu, actions.Export, u"ExportMenuItem"_s);
    file->addSeparator();
    file->addActions({actions.Apply, actions.Refresh});
    file->addSeparator();
    file->addAction(actions.Exit);

    QMenu *edit = AddMenu(bar, u"EditMenu"_s, QObject::tr("&Edit"));
    edit->addActions({contactMenu.Undo1(), contactMenu.Redo1()});
    edit->addSeparator();
    edit->addActions({actions.NewContact, contactMenu.Add1(), contactMenu.Properties1(), contactMenu.Delete1()});
    edit->addSeparator();
    edit->addActions({actions.Clean, actions.SelectAll});
    edit->addSeparator();
    edit->addActions({actions.Find, actions.Search, actions.FindNext, actions.ClearFilter});

    QMenu *view = AddMenu(bar, u"ViewMenu"_s, QObject::tr("&View"));
    view->addActions({actions.SortAlphabetically, actions.FindResultsFiltered});

    QMenu *tools = AddMenu(bar, u"ToolsMenu"_s, QObject::tr("&Tools"));
    tools->addActions(
        {actions.Options, actions.ManageGoogleAccounts, actions.Sync, actions.CancelSync, actions.GoogleContacts});
    tools->addSeparator();
    tools->addAction(actions.FindDuplicates);
    tools->addSeparator();
    tools->addAction(actions.CheckForUpdates);

    QMenu *help = AddMenu(bar, u"HelpMenu"_s, QObject::tr("&Help"));
    help->addAction(actions.About);
}

} // namespace cardolin::app
