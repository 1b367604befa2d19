#pragma once

#include "app/BookChanges.h"
#include "app/ContactListItems.h"
#include "app/ImportExportCommands.h"
#include "app/dialogs/ContactDialogs.h"
#include "app/listview/BookRows.h"
#include "contacts/BookSession.h"
#include "contacts/QorContacts.h"
#include "online/LoopbackListener.h"
#include "support/QorLogFile.h"
#include "support/StartupSettings.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace cardolin {
class TQorRegistryEnhanced;
class TUserAccounts;
class UserPrompts;
namespace platform {
class DesktopServices;
}
} // namespace cardolin

namespace cardolin::app {

class BookCommands;
class BookStateHint;
class ContactAvatars;
class ContactCommands;
class ContactMenu;
class ErrorReportDialog;
class SyncCommands;
class DuplicateCommands;
class GuiDesktopServices;
class OptionsCommand;
class SaveAsCommand;
class TQorListView;
class TrayCommands;
class UpdateCommands;
struct WindowActions;
class WorkProgress;

// What the main window works with; all of it outlives the window.
struct TMainWindowEnvironment
{
    TQorRegistryEnhanced &Registry;
    const TUserAccounts &Accounts;
    UserPrompts &Prompts;
};

// The options the window keeps while it runs, read at start.
struct TWindowOptions
{
    bool HandleDoubleClicksAsPropertiesDisplay = true;
    bool SortAlphabetically = true;
    bool DisplayFindResultsFiltered = true;
    bool RememberColumnsSize = false;
    bool IconizeToTray = false;
};

// The main window: the account's book in a list, the find box, Refresh and
// Apply, and hiding in the notification area.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(TMainWindowEnvironment environment, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up before the window shows: settings of an older version, folders,
    // placement, accounts, fonts, debug log, then the stored options.
    void FormCreate();
    void ActivateOptions();
    // The first load: the current account's book, or the account of a ".qcb"
    // path given on the command line (its parts joined with blanks).
    void FirstLoad(const QStringList &arguments);

    // Shared state of the commands.
    bool Modified() const { return m_session.Modified(); }
    void SetModified(bool value);
    // Where commands say what they changed in the book.
    BookChanges &Changes() { return *m_changes; }
    // The list's rows, with its filtered view and find.
    TBookRows &Rows() { return *m_rows; }
    ContactAvatars &Avatars() { return *m_avatars; }
    // The records of the selected rows, in list order.
    std::vector<TContactData *> SelectedContacts() const;
    void ClearSelection();
    // Where the selected account's book lives, for the file dialogs.
    QString SelectedAccountBookFolder() const;
    // The records of every row, in list order.
    std::vector<TContactData *> ListedContacts() const { return m_rows->Listed(); }
    ContactCommands &Commands() { return *m_commands; }
    ContactMenu &Menu() { return *m_menu; }
    ImportExportCommands &ImportExport() { return *m_importExport; }
    UpdateCommands &Updates() { return *m_updates; }
    SyncCommands &Sync() { return *m_sync; }
    const TContactsBookSession &Session() const { return m_session; }
    // The file of the loaded book under the options as they are now.
    QString LoadedBookPath() const { return BookPath(m_session.LoadedWindowsUserAccount()); }
    // A sync saved the book from its own copy, which the window now shows.
    void BookSavedBySync();
    SaveAsCommand &SaveAs() const { return *m_saveAs; }
    TDialogMemory &DialogMemory() { return m_dialogMemory; }
    // Sets what every action allows from the selection, the book, the undo
    // history and the options.
    void UpdateActions();
    const WindowActions &Actions() const { return *m_actions; }
    OptionsCommand &OptionsDialogCommand() { return *m_optionsCommand; }
    // Where addresses, mail and the clipboard go; the real desktop unless replaced.
    void SetDesktop(platform::DesktopServices &desktop);
    QStringList &ErrorList() { return m_errorList; }
    // Shows the collected errors, when there are any.
    void ShowErrorReport(const QString &suffix = QStringLiteral(" error(s)"));
    const QString &DefFilesPath() const { return m_defFilesPath; }
    const TWindowOptions &Options() const { return m_options; }
    const TVersionMigration &VersionMigration() const { return m_migration; }
    TQorContacts &QorContacts1() { return m_contacts1; }
    TQorContacts &QorContacts2() { return m_contacts2; }
    TQorListView *QorListView1() const { return m_list; }
    ErrorReportDialog *Form6() const { return m_errorReport; }
    TQorLogFile &QorLogFile1() { return m_log; }
    bool TrayIconVisible() const;
    // Whether the desktop shows tray icons; the window hides there only then.
    std::function<bool()> TrayAvailable;
    // Shows the window's own modal dialogs; tests look at them instead.
    std::function<void(QDialog &)> ExecDialog;

    // Handlers; the others are reached through Actions().
    void FindButtonedEditRightButtonClick();
    void ClearFilterSpeedButtonClick();
    void ExitButtonClick();
    void OpenCardolinClick();

Q_SIGNALS:
    // The window closed for good; the program ends.
    void Closed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    QWidget *BuildTopBand();
    QWidget *BuildBottomBand();
    void WireActions();
    void BindButtons();
    void FillAccounts();
    void MoveSecretsToKeyring();
    CardDavHomeLookup CardDavHomes();
    void ApplyFonts();
    void StartDebugLog();
    QString SelectedAccount() const;
    void SelectAccount(const QString &account);
    void BuildRows();
    void LoadFirst(const QStringList &arguments);
    void UpdateStatus();
    void ShowLoadedBook(bool switched);
    // The list's pictures come afresh from the photos beside the book.
    void ShowPhotosOfBook();
    void OfferBackup();
    void BuildCommands();
    void ShowProgress(int min, int max, int position);
    void OpenRow();
    void PopupMenu1Show(const QPoint &position);
    void FindFromKeys();
    QString BookPath(const QString &account) const;

    TMainWindowEnvironment m_env;
    // Declared before the collections, which refer to both.
    std::unique_ptr<GuiDesktopServices> m_systemDesktop;
    LoopbackListener m_listener;
    TQorContacts m_contacts1;
    TQorContacts m_contacts2;
    TContactsBookSession m_session;
    TQorLogFile m_log;
    TWindowOptions m_options;
    TVersionMigration m_migration;
    QString m_defFilesPath;
    QStringList m_errorList;
    bool m_closingFromExit = false;
    std::unique_ptr<TBookRows> m_rows;
    BookChanges *m_changes = nullptr;

    std::unique_ptr<WindowActions> m_actions;
    QComboBox *m_accountBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QToolButton *m_clearFilterButton = nullptr;
    QLabel *m_countLabel = nullptr;
    TQorListView *m_list = nullptr;
    ContactAvatars *m_avatars = nullptr;
    QProgressBar *m_progress = nullptr;
    WorkProgress *m_workProgress = nullptr;
    SaveAsCommand *m_saveAs = nullptr; // offered while the book is read-only
    TrayCommands *m_tray = nullptr;
    BookCommands *m_book = nullptr;
    ErrorReportDialog *m_errorReport = nullptr;
    BookStateHint *m_stateHint = nullptr;
    std::unique_ptr<ContactCommands> m_commands;
    ContactMenu *m_menu = nullptr;
    ImportExportCommands *m_importExport = nullptr;
    SyncCommands *m_sync = nullptr;
    DuplicateCommands *m_duplicates = nullptr;
    TDialogMemory m_dialogMemory;
    std::unique_ptr<UpdateCommands> m_updates; // Check for Updates, About
    std::unique_ptr<OptionsCommand> m_optionsCommand;
};

} // namespace cardolin::app
