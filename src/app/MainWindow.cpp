#include "app/MainWindow.h"

#include "app/BookCommands.h"
#include "app/BookStateHint.h"
#include "app/ContactAvatars.h"
#include "app/ContactCommands.h"
#include "app/ContactListItems.h"
#include "app/ContactMenu.h"
#include "app/DuplicateCommands.h"
#include "app/ErrorReportDialog.h"
#include "app/GuiDesktopServices.h"
#include "app/MainMenuBar.h"
#include "app/SaveAsCommand.h"
#include "app/SyncCommands.h"
#include "app/TrayCommands.h"
#include "app/UpdateCommands.h"
#include "app/WindowActions.h"
#include "app/WindowPlacement.h"
#include "app/WorkProgress.h"
#include "app/dialogs/ContactDialogs.h"
#include "app/listview/ListItemsModel.h"
#include "app/listview/QorListView.h"
#include "app/options/OptionsCommand.h"
#include "contacts/BookBackup.h"
#include "contacts/BookLocation.h"
#include "contacts/CollectionOptions.h"
#include "contacts/DefaultLists.h"
#include "online/StoredGoogleAccounts.h"
#include "online/carddav/CardDavAccounts.h"
#include "online/carddav/CardDavHome.h"
#include "platform/Process.h"
#include "support/QorRegistryEnhanced.h"
#include "support/SettingsTable.h"
#include "support/UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(TMainWindowEnvironment environment, QWidget *parent)
    : QMainWindow(parent), m_env(environment),
      m_session(
          m_contacts1, [this](const QString &account) { return BookPath(account); }, environment.Prompts)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Cardolin"_s);
    m_session.SetBookElsewhere([this](const QString &account) {
        return TContactsBookLocator(m_env.Accounts, ReadStorageSettings(m_env.Registry)).BookUnderOtherName(account);
    });
    m_systemDesktop = std::make_unique<GuiDesktopServices>();
    m_listener.BringToFront = [this] { OpenCardolinClick(); };
    for (TQorContacts *contacts : {&m_contacts1, &m_contacts2}) {
        contacts->SetPrompts(m_env.Prompts);
        contacts->SetDesktop(*m_systemDesktop);
        contacts->SetLoopbackListener(&m_listener);
    }
    m_contacts1.OnProgress = [this](TQorContacts *, int min, int max, int position) {
        ShowProgress(min, max, position);
    };
    m_contacts1.OnError = [this](TQorContacts *, const QString &, const QString &, const QString &error, int) {
        m_errorList.append(error);
    };
    m_log.SetEnabled(false);
    TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    ExecDialog = [](QDialog &dialog) { dialog.exec(); };
    InstallContactDialogs(m_contacts1, *m_systemDesktop, this, CardDavHomes());
    m_commands = std::make_unique<ContactCommands>(*this, m_contacts1, m_env.Registry, m_env.Prompts, *m_systemDesktop);
    m_actions = std::make_unique<WindowActions>(this);
    BuildLayout();
    BuildCommands();
    m_optionsCommand = std::make_unique<OptionsCommand>(*this, m_env.Registry, m_env.Accounts, m_env.Prompts);
    m_updates = std::make_unique<UpdateCommands>(*this, m_env.Registry, m_env.Prompts, *m_systemDesktop,
                                                 [this] { return BookPath(SelectedAccount()); });
    m_tray = new TrayCommands(*this, m_actions->OpenCardolin, m_actions->Exit);
    // Google accounts and synchronisation.
    m_sync =
        new SyncCommands(*this, *findChild<QComboBox *>(u"GoogleAccountComboBox"_s), m_env.Registry, m_env.Prompts);
    m_duplicates = new DuplicateCommands(*this, m_contacts1, *m_commands, m_env.Registry, m_env.Prompts);
    m_book = new BookCommands(m_session, *m_commands, m_env.Prompts, *m_accountBox, this);
    m_book->Loaded = [this](bool switched) { ShowLoadedBook(switched); };
    m_book->Applied = [this] {
        ShowPhotosOfBook(); // the save kept the photos that were waiting
        UpdateActions();
    };
    m_sync->SetDesktop(*m_systemDesktop);
    m_errorReport = new ErrorReportDialog(this);
    WireActions();
    BindButtons();
    BuildMainMenuBar(*this, *m_actions, *m_menu, m_importExport->ImportPopupMenu(), m_importExport->ExportPopupMenu());
    statusBar()->setObjectName(u"StatusBar"_s); // where the actions' tips show
    UpdateActions();
}

MainWindow::~MainWindow()
{
    // Before the book and its session go: the run reads the session's claim.
    m_sync->StopAndWait();
    // The list may still paint while QWidget closes the window, when the
    // records and the pictures are gone.
    m_list->Items().Decoration = nullptr;
}

void MainWindow::BuildCommands()
{
    ContactMenu::Environment environment{
        *m_commands,
        m_contacts1,
        [this] { return SelectedContacts(); },
        [this] {
            const QModelIndexList rows = m_list->selectionModel()->selectedRows();
            return rows.isEmpty() ? -1 : m_list->Items().Item(rows.first().row()).ImageIndex;
        },
        [this] { return m_options.HandleDoubleClicksAsPropertiesDisplay; },
    };
    m_menu = new ContactMenu(std::move(environment), this);
    m_importExport = new ImportExportCommands(*this, m_contacts1, m_env.Registry, m_env.Prompts, this);
    for (auto [name, menu, action] : {std::tuple{"ImportButton", m_importExport->ImportPopupMenu(), m_actions->Import},
                                      {"ExportButton", m_importExport->ExportPopupMenu(), m_actions->Export}}) {
        // The menus open from a press of any mouse button, as context menus,
        // and from their keys.
        auto *button = findChild<QPushButton *>(QLatin1StringView(name));
        button->setMenu(menu);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        const auto open = [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); };
        connect(button, &QWidget::customContextMenuRequested, menu, open);
        connect(action, &QAction::triggered, menu, open);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        button->setToolTip(action->toolTip());
    }
    setAcceptDrops(true);
    // The undo keys work wherever the focus is, except where a text box has
    // its own undo.
    addAction(m_menu->Undo1());
    addAction(m_menu->Redo1());
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &MainWindow::PopupMenu1Show);
}

void MainWindow::ShowProgress(int min, int max, int position)
{
    m_workProgress->Show(min, max, position);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    // Imports change the book, which waits for a sync to end.
    if (!m_sync->Running())
        m_importExport->QorFileDrag1Drop(paths);
}

CardDavHomeLookup MainWindow::CardDavHomes()
{
    return [this](const QString &uid) {
        return carddav::FindCardDavHome(m_env.Registry, BookPath(SelectedAccount()), uid);
    };
}

void MainWindow::SetDesktop(platform::DesktopServices &desktop)
{
    InstallContactDialogs(m_contacts1, desktop, this, CardDavHomes());
    m_commands->SetDesktop(desktop);
    m_updates->SetDesktop(desktop);
    m_sync->SetDesktop(desktop);
    for (TQorContacts *contacts : {&m_contacts1, &m_contacts2})
        contacts->SetDesktop(desktop);
}

void MainWindow::PopupMenu1Show(const QPoint &position)
{
    m_menu->PopupMenu1()->popup(m_list->viewport()->mapToGlobal(position));
}

// ---- actions ---------------------------------------------------------------

void MainWindow::WireActions()
{
    const WindowActions &a = *m_actions;
    const auto on = [this](QAction *action, auto &&command) { connect(action, &QAction::triggered, this, command); };
    on(a.Refresh, [this] { m_book->Refresh(); });
    on(a.Apply, [this] { m_book->Apply(); });
    on(a.Exit, [this] { ExitButtonClick(); });
    on(a.Sync, [this] { m_sync->SyncButtonClick(); });
    on(a.CancelSync, [this] { m_sync->CancelSyncClick(); });
    on(a.Clean, [this] { m_commands->CleanButtonClick(); });
    on(a.NewContact, [this] { m_commands->AddContactSpeedButtonClick(); });
    on(a.OpenRow, [this] { OpenRow(); });
    on(a.RowMenu, [this] {
        // Under the current row, or at the top when there is none.
        const QModelIndex current = m_list->currentIndex();
        const QRect row = current.isValid() ? m_list->visualRect(current) : QRect();
        PopupMenu1Show(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
    });
    on(a.SelectAll, [this] { m_list->selectAll(); });
    on(a.Find, [this] { FindFromKeys(); });
    on(a.Search, [this] { FindButtonedEditRightButtonClick(); });
    on(a.FindNext, [this] { m_list->FindNext(); });
    on(a.ClearFilter, [this] { ClearFilterSpeedButtonClick(); });
    // As the Options dialog changes them: stored, then taken up.
    for (auto [action, id] : {std::pair{a.SortAlphabetically, SettingId::SortAlphabetically},
                              {a.FindResultsFiltered, SettingId::DisplayFindResultsFiltered}})
        connect(action, &QAction::triggered, this, [this, id](bool checked) {
            WriteSetting(m_env.Registry, id, checked);
            ActivateOptions();
        });
    on(a.GoogleContacts, [this] { m_commands->GoogleContactsSpeedButtonClick(); });
    on(a.ManageGoogleAccounts, [this] { m_sync->ManageGoogleAccountsSpeedButtonClick(); });
    on(a.FindDuplicates, [this] { m_duplicates->FindDuplicatesClick(); });
    on(a.Options, [this] { m_optionsCommand->OptionsSpeedButtonClick(); });
    on(a.CheckForUpdates, [this] { m_updates->CheckForUpdatesSpeedButtonClick(); });
    on(a.About, [this] { m_updates->AboutSpeedButtonClick(); });

    // The list's keys act only while it has the focus: Delete in the find box
    // deletes text.
    for (QAction *action : {a.OpenRow, a.RowMenu, m_menu->Delete1()}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        m_list->addAction(action);
    }
    addActions({a.Refresh, a.Apply, a.Exit, a.Import, a.Export, a.NewContact, a.SelectAll, a.Find, a.FindNext,
                a.Options, a.About});
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    // Rows come and go in bursts; one look afterwards is enough.
    auto *later = new QTimer(this);
    later->setSingleShot(true);
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, [this] { UpdateActions(); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_list->model(), signal, later, qOverload<>(&QTimer::start));
    connect(m_list->model(), &QAbstractItemModel::modelReset, later, qOverload<>(&QTimer::start));
}

void MainWindow::BindButtons()
{
    const WindowActions &a = *m_actions;
    // clang-format off
    for (auto [name, action] : {std::pair{"RefreshButton", a.Refresh}, {"SyncButton", a.Sync}, {"CleanButton", a.Clean},
                                {"ApplyButton", a.Apply}, {"ExitButton", a.Exit},
                                {"ClearFilterSpeedButton", a.ClearFilter}, {"AddContactSpeedButton", a.NewContact},
                                // clang-format on
                                {"GoogleContactsSpeedButton", a.GoogleContacts},
                                {"ManageGoogleAccountsSpeedButton", a.ManageGoogleAccounts},
                                {"OptionsSpeedButton", a.Options},
                                {"CheckForUpdatesSpeedButton", a.CheckForUpdates},
                                {"AboutSpeedButton", a.About}})
        BindButton(findChild<QAbstractButton *>(QLatin1StringView(name)), action);
}

void MainWindow::UpdateActions()
{
    const WindowActions &a = *m_actions;
    const int rows = m_list->Items().Count();
    // Counting ranges, not rows: a large selection costs nothing here.
    const QItemSelection selection = m_list->selectionModel()->selection();
    const int selected = selection.isEmpty() ? 0 : selection.size() == 1 && selection.first().height() == 1 ? 1 : 2;
    m_menu->UpdateActions(selected, rows);
    a.Apply->setEnabled(m_session.Modified() && !m_session.ReadOnly());
    a.Export->setEnabled(rows > 0);
    a.OpenRow->setEnabled(rows > 0);
    a.SelectAll->setEnabled(rows > 0);
    a.FindDuplicates->setEnabled(m_contacts1.ContactDataList().size() > 1);
    // While a sync runs in the background the book is only read: every
    // command that would change it, or load another, waits for the end.
    const bool syncing = m_sync && m_sync->Running();
    a.CancelSync->setEnabled(syncing && !m_sync->Cancelling());
    for (QAction *action : {a.Refresh, a.Import, a.Sync, a.Clean, a.NewContact, a.ManageGoogleAccounts, a.Options})
        action->setEnabled(!syncing);
    if (syncing) {
        a.Apply->setEnabled(false);
        a.FindDuplicates->setEnabled(false);
        m_menu->DisableChanges();
    }
    m_accountBox->setEnabled(!syncing);
    a.FindNext->setEnabled(rows > 0 && !m_options.DisplayFindResultsFiltered);
    a.ClearFilter->setEnabled(m_options.DisplayFindResultsFiltered);
    a.SortAlphabetically->setChecked(m_options.SortAlphabetically);
    a.FindResultsFiltered->setChecked(m_options.DisplayFindResultsFiltered);
    m_saveAs->Update();
    setWindowModified(m_session.Modified());
}

// ---- start-up --------------------------------------------------------------

void MainWindow::FormCreate()
{
    TQorRegistryEnhanced &registry = m_env.Registry;
    m_migration = MigrateVersionSettings(registry, ProgramVersionText(),
                                         QFileInfo(platform::ExecutableFilePath()).absolutePath());
    m_defFilesPath = ReadDefFilesPath(registry);
    RestoreWindowPlacement(*this, registry);
    FillAccounts();
    MoveSecretsToKeyring();
    m_sync->FillGoogleAccounts();
    ApplyFonts();
    m_errorList.clear();
    StartDebugLog();
}

void MainWindow::FillAccounts()
{
    m_accountBox->clear();
    m_accountBox->addItems(m_env.Accounts.Accounts());
    SelectAccount(m_env.Accounts.CurrentAccount());
}

// Secrets kept in the settings file while no keyring answered go to the
// keyring as soon as one does.
void MainWindow::MoveSecretsToKeyring()
{
    platform::SecretsMove move = MoveGoogleSecretsToKeyring(m_env.Registry);
    if (!move.refused)
        move += carddav::MoveCardDavPasswordsToKeyring(m_env.Registry);
    if (move.refused)
        m_env.Prompts.ShowWarning(
            tr("The keyring stayed locked, so the passwords and tokens of your accounts stay in Cardolin's settings "
               "file for now. Your accounts work as before; Cardolin will offer to move them again the next time "
               "it starts."));
}

void MainWindow::ApplyFonts()
{
    // The desktop's own font serves as both the interface and the notes font.
    const QFont font = QApplication::font();
    const TFontSpec desktopFont{font.family(), font.pointSize() > 0 ? font.pointSize() : 9, u"InfoText"_s};
    m_contacts1.SetFont(desktopFont);
    m_contacts1.SetFontNotes(desktopFont);
}

void MainWindow::StartDebugLog()
{
    const QString fileName = DebugLogFileName(m_env.Registry, platform::ExecutableFileName());
    m_log.SetEnabled(!fileName.isEmpty());
    if (!fileName.isEmpty())
        m_log.SetFileName(fileName);
}

void MainWindow::ActivateOptions()
{
    const TQorRegistryEnhanced &registry = m_env.Registry;
    const auto on = [&](SettingId id) { return ReadBoolSetting(registry, id); };
    m_options.HandleDoubleClicksAsPropertiesDisplay = on(SettingId::HandleDoubleClicksAsPropertiesDisplay);
    m_options.SortAlphabetically = on(SettingId::SortAlphabetically);
    m_options.DisplayFindResultsFiltered = on(SettingId::DisplayFindResultsFiltered);
    m_options.RememberColumnsSize = on(SettingId::RememberColumnsSize);
    m_options.IconizeToTray = on(SettingId::IconizeToTray);

    m_rows->SetOptions(m_options.SortAlphabetically, m_options.DisplayFindResultsFiltered);
    RestoreColumnWidths(*m_list, m_env.Registry, m_options.RememberColumnsSize);
    ApplyStoredOptions(registry, m_contacts1);
    ApplyStoredOptions(registry, m_contacts2);
    ApplyStoredVocabularies(registry, m_defFilesPath, m_contacts1);
    m_sync->ApplyAutoSyncOptions();
    UpdateActions();
}

void MainWindow::FirstLoad(const QStringList &arguments)
{
    LoadFirst(arguments);
    m_sync->StartedUp();
}

void MainWindow::LoadFirst(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        m_book->Refresh();
        return;
    }
    // A vCard file opened with the program goes into the current book, as if dropped.
    if (const QString path = arguments.join(u' '); path.endsWith(u".vcf"_s, Qt::CaseInsensitive)) {
        m_book->Refresh();
        m_importExport->QorFileDrag1Drop({path});
        return;
    }
    // Only a book path names an account; its folder is not used, the account's
    // book is loaded from where the options place it.
    const QString account = AccountOfBookArguments(arguments, m_env.Accounts);
    if (account.isEmpty())
        return;
    SelectAccount(account);
    m_book->Refresh();
}

// ---- shared state ----------------------------------------------------------

void MainWindow::BookSavedBySync()
{
    m_session.NoteSaved();
    m_rows->BookChanged();
    UpdateActions();
}

void MainWindow::SetModified(bool value)
{
    m_rows->BookChanged();
    m_session.SetModified(value);
    UpdateActions();
}

void MainWindow::UpdateStatus()
{
    const int rows = m_list->Items().Count();
    QString status = QString::number(rows) + u" contact(s)"_s;
    if (m_rows->FilteredView())
        status += u" - Filtered View"_s;
    m_countLabel->setText(status);
    UpdateActions();
    m_stateHint->Show({m_contacts1.ContactDataList().empty(), m_session.Trouble(), m_session.TroubleReason(),
                       BookPath(m_session.LoadedWindowsUserAccount())});
}

void MainWindow::ShowErrorReport(const QString &suffix)
{
    if (m_errorList.isEmpty())
        return;
    m_errorReport->SetReport(m_errorList, suffix);
    ExecDialog(*m_errorReport);
}

QString MainWindow::BookPath(const QString &account) const
{
    // The options as they are now, which may differ from those at loading.
    const TContactsBookLocator locator(m_env.Accounts, ReadStorageSettings(m_env.Registry));
    return locator.GetWindowsContactsBookFileName(account, stInherited);
}

QString MainWindow::SelectedAccount() const
{
    return m_book->SelectedAccount();
}

void MainWindow::SelectAccount(const QString &account)
{
    m_book->SelectAccount(account);
}

QString MainWindow::SelectedAccountBookFolder() const
{
    const QString account = SelectedAccount();
    return account.isEmpty() ? QString() : QFileInfo(BookPath(account)).absolutePath();
}

std::vector<TContactData *> MainWindow::SelectedContacts() const
{
    return m_rows->Selected(*m_list->selectionModel());
}

void MainWindow::ClearSelection()
{
    m_list->clearSelection();
}

void MainWindow::OfferBackup()
{
    const QString backup = m_session.BackupOfUnreadableBook();
    if (backup.isEmpty())
        return;
    const QString saved = QLocale().toString(QFileInfo(backup).lastModified(), QLocale::ShortFormat);
    const QString aside = QFileInfo(BookAsideName(BookPath(m_session.LoadedWindowsUserAccount()))).fileName();
    if (m_env.Prompts.AskYesNo(tr("The contacts book could not be read. Do you want to open its backup copy, saved "
                                  "on %1?\n\nThe unreadable book is kept aside as \"%2\" when you apply.")
                                   .arg(saved, aside))) {
        BusyCursor busy(m_env.Prompts);
        m_session.OpenBackup();
    }
}

void MainWindow::ShowLoadedBook(bool switched)
{
    if (switched) {
        m_findEdit->clear();
        m_dialogMemory = {};
    }
    // The book's account first, marked while it has unsaved changes; the
    // desktop adds the program's name.
    setWindowTitle(m_session.LoadedWindowsUserAccount() + u"[*]"_s);
    OfferBackup();
    ShowPhotosOfBook();
    // A load follows the stored option, which may be newer than the window's.
    m_rows->RebuildFromBook(ReadBoolSetting(m_env.Registry, SettingId::SortAlphabetically));
    UpdateStatus();
}

void MainWindow::ShowPhotosOfBook()
{
    m_avatars->Show(&m_contacts1);
    m_list->viewport()->update();
}

// ---- find ------------------------------------------------------------------

void MainWindow::FindButtonedEditRightButtonClick()
{
    const QString text = m_findEdit->text();
    if (!m_options.DisplayFindResultsFiltered) {
        m_rows->ForgetFindText(); // the book may have changed since the last find
        if (!text.isEmpty())
            m_list->FindText(text);
        return;
    }
    m_rows->Filter(text);
    UpdateStatus();
}

void MainWindow::ClearFilterSpeedButtonClick()
{
    m_findEdit->clear();
    FindButtonedEditRightButtonClick();
}

// ---- rows ------------------------------------------------------------------

void MainWindow::OpenRow()
{
    // What a double-click does, chosen in the options; only a look while a
    // sync runs.
    if (m_options.HandleDoubleClicksAsPropertiesDisplay || m_sync->Running())
        m_commands->Properties1Click();
    else
        m_commands->Add1Click();
}

// Ctrl+F in the list finds the find box's text; anywhere else it goes there.
void MainWindow::FindFromKeys()
{
    if (m_list->hasFocus() && m_list->Items().Count() > 0) {
        FindButtonedEditRightButtonClick();
        return;
    }
    m_findEdit->setFocus(Qt::ShortcutFocusReason);
    m_findEdit->selectAll();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        m_stateHint->Place();
    return QMainWindow::eventFilter(watched, event);
}

// ---- tray and stopping -----------------------------------------------------

bool MainWindow::TrayIconVisible() const
{
    return m_tray->IconVisible();
}

void MainWindow::OpenCardolinClick()
{
    m_tray->Restore();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Read from the store at this moment, as the option may just have changed.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayAvailable()
        && ReadBoolSetting(m_env.Registry, SettingId::IconizeToTray))
        m_tray->HideToTray();
}

void MainWindow::ExitButtonClick()
{
    m_closingFromExit = true;
    close();
    m_closingFromExit = false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Without a notification area the hidden window could only come back
    // through a second start, so the close goes ahead instead.
    if (m_options.IconizeToTray && !m_closingFromExit && TrayAvailable()) {
        event->ignore();
        m_tray->HideToTray();
        return;
    }
    // A run stops at its next safe point; what it saved by then is kept.
    if (m_sync->Running()) {
        if (!m_env.Prompts.AskYesNo(tr("A synchronisation is running. Do you want to stop it and close Cardolin?"))) {
            event->ignore();
            return;
        }
        BusyCursor busy(m_env.Prompts);
        m_sync->StopAndWait();
    }
    // A Yes whose save failed keeps the window open, so the changes are not
    // lost with it.
    if (!m_session.AskToSave()) {
        UpdateActions();
        event->ignore();
        return;
    }
    StoreColumnWidths(*m_list, m_env.Registry, m_options.RememberColumnsSize);
    StoreWindowPlacement(*this, m_env.Registry);
    m_tray->HideIcon();
    event->accept();
    Q_EMIT Closed();
}

} // namespace cardolin::app
