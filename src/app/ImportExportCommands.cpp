#include "app/ImportExportCommands.h"

#include "app/ColumnMappingDialog.h"
#include "app/ContactCommands.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "contacts/ContactUndo.h"
#include "contacts/QorContacts.h"
#include "formats/CsvColumnMapping.h"
#include "formats/CsvLayout.h"
#include "formats/FileFormats.h"
#include "formats/FileTransfers.h"
#include "platform/ShortcutLinks.h"
#include "support/QorRegistryEnhanced.h"
#include "support/SettingsTable.h"
#include "support/UserPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kClearQuestion = u"Do you want to clear the current contacts book before importing new contacts?"_s;

} // namespace

ImportExportCommands::ImportExportCommands(MainWindow &window, TQorContacts &contacts, TQorRegistryEnhanced &registry,
                                           UserPrompts &prompts, QWidget *menuParent)
    : QObject(menuParent), m_window(window), m_contacts(contacts), m_registry(registry), m_prompts(prompts),
      m_importMenu(new QMenu(menuParent)), m_exportMenu(new QMenu(menuParent))
{
    m_importMenu->setObjectName(u"ImportPopupMenu"_s);
    m_exportMenu->setObjectName(u"ExportPopupMenu"_s);
    AskOpenFileName = [menuParent](const QString &folder, const QStringList &filters, int selected,
                                   const QString &suffix) {
        return AskOpenFile(menuParent, folder, filters, selected, suffix);
    };
    AskSaveFileName = [menuParent](const QString &folder, const QStringList &filters, int selected,
                                   const QString &suffix) {
        return AskSaveFile(menuParent, folder, filters, selected, suffix);
    };
    AskFolder = [menuParent](const QString &folder) { return app::AskFolder(menuParent, folder); };
    AskColumnMapping = [menuParent](const CsvPreview &preview, QStringList &fields) {
        ColumnMappingDialog dialog(preview, fields, menuParent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        fields = dialog.Fields();
        return true;
    };
    BuildMenus();
}

void ImportExportCommands::BuildMenus()
{
    const auto add = [this](QMenu *menu, const char *name, const char *caption, const QString &tip,
                            std::function<void()> run) {
        QAction *action = menu->addAction(tr(caption));
        action->setObjectName(QLatin1StringView(name));
        action->setStatusTip(tip.arg(action->text()));
        connect(action, &QAction::triggered, this, std::move(run));
    };
    for (const FileFormat &format : formats::FileFormats()) {
        if (format.Imports())
            add(m_importMenu, format.importName, format.importCaption, tr("Import contacts from %1"),
                [this, &format] { format.folder ? ImportFolder(format) : ImportFile(format); });
        if (format.Exports())
            add(m_exportMenu, format.exportName, format.exportCaption,
                tr("Export the listed or selected contacts to %1"),
                [this, &format] { format.folder ? ExportFolder(format) : ExportFile(format); });
    }
}

// ---- dialogs ---------------------------------------------------------------

QString ImportExportCommands::FileFolder(const QString &rememberedFile) const
{
    return rememberedFile.isEmpty() ? m_window.SelectedAccountBookFolder() : QFileInfo(rememberedFile).absolutePath();
}

QString ImportExportCommands::ChosenFolder()
{
    QString &remembered = m_window.DialogMemory().Folder;
    const QString folder = AskFolder(remembered.isEmpty() ? m_window.SelectedAccountBookFolder() : remembered);
    if (!folder.isEmpty())
        remembered = folder;
    return folder;
}

// ---- imports ---------------------------------------------------------------

bool ImportExportCommands::RunImport(const ImportSource &source, bool askToClear,
                                     const std::function<TransferResult()> &import)
{
    bool clear = false;
    if (askToClear && !m_contacts.ContactDataList().empty()) {
        // No keeps the book, the safer answer for Enter; Cancel imports nothing.
        const auto choice = m_prompts.AskYesNoCancel(kClearQuestion, QString(), UserPrompts::Choice::No);
        if (choice == UserPrompts::Choice::Cancel)
            return false;
        clear = choice == UserPrompts::Choice::Yes;
    }
    TUndoRecording recording(m_window.Commands().History(), m_contacts, tr("Import"));
    const size_t first = m_contacts.ContactDataList().size();
    TransferResult result;
    {
        BusyCursor busy(m_prompts);
        result = import();
    }
    bool told = result.Failed();
    if (told)
        m_prompts.ShowError(result.Error);
    if (source.csv && result.Refused > 0) {
        m_prompts.ShowError(CSVRefusedMessage(result.Refused));
        told = true;
    }
    const TContactDataList &records = m_contacts.ContactDataList();
    if (records.size() == first) {
        // The book stays as it was.
        if (!told)
            m_prompts.ShowError(u"No contact could be read from \"%1\" as %2."_s.arg(source.path, source.format));
        return true;
    }
    std::vector<TContactData *> added, earlier;
    for (size_t i = 0; i < records.size(); ++i)
        (i < first ? earlier : added).push_back(records[i].get());
    if (clear)
        m_contacts.DeleteContactDataList(earlier);
    // Initials that came with the records are worked out again from the names;
    // records that came without keep none.
    const bool computeInitials = ReadBoolSetting(m_registry, SettingId::ComputeInitialsAutomatically);
    for (TContactData *record : added) {
        if (computeInitials && (source.initialsFromNames || !record->Initials.isEmpty()))
            record->Initials = m_contacts.ComputeInitialsFromContactData(record);
        recording.Step().Added(record);
    }
    const std::vector<TContactData *> touched = recording.Step().Records();
    recording.Commit();
    Q_EMIT m_window.Changes().Changed(touched, true);
    return true;
}

bool ImportExportCommands::ImportPath(const FileFormat &format, const QString &path, bool askToClear)
{
    const ImportSource source{path, tr(format.importCaption), format.oneContact, format.anyCsvLayout};
    if (format.anyCsvLayout)
        return ImportCSVWithMapping(source, askToClear);
    return RunImport(source, askToClear,
                     [&contacts = m_contacts, &format, &path] { return format.importer(contacts, path); });
}

void ImportExportCommands::ImportFile(const FileFormat &format)
{
    QString &remembered = m_window.DialogMemory().ImportFileName;
    const QString path =
        AskOpenFileName(FileFolder(remembered), formats::DialogFilters(formats::Direction::Import),
                        formats::DialogFilterIndex(format, formats::Direction::Import), format.extension);
    if (path.isEmpty())
        return;
    remembered = path;
    m_window.ErrorList().clear();
    if (ImportPath(format, path, true))
        m_window.ShowErrorReport();
}

bool ImportExportCommands::ImportCSVWithMapping(const ImportSource &source, bool askToClear)
{
    const QString &path = source.path;
    const CsvPreview preview = IsCSVLayoutRecognised(path) ? CsvPreview{} : PreviewCSVFile(path);
    // A known layout, or nothing to map (the import then says what is wrong).
    if (preview.columns.isEmpty())
        return RunImport(source, askToClear,
                         [&contacts = m_contacts, &path] { return formats::ImportCsvFile(contacts, path); });
    CsvColumnMapping mapping{preview.separator, preview.columns, {}};
    if (const auto remembered = RememberedCSVColumnMapping(m_registry, preview.separator, preview.columns))
        mapping.fields = remembered->fields;
    else
        mapping.fields = ColumnMappingDialog::GuessFields(preview.columns);
    if (!AskColumnMapping(preview, mapping.fields))
        return false;
    RememberCSVColumnMapping(m_registry, mapping);
    const CsvLayout layout = CsvLayoutOfMapping(mapping);
    return RunImport(source, askToClear, [&contacts = m_contacts, &path, &layout] {
        return formats::ImportCsvLayoutFile(contacts, path, layout);
    });
}

void ImportExportCommands::ImportFolder(const FileFormat &format)
{
    const QString folder = ChosenFolder();
    if (folder.isEmpty())
        return;
    m_window.ErrorList().clear();
    // The files that gave no contact go to the report by name.
    const TErrorEvent windowEvent = m_contacts.OnError;
    m_contacts.OnError = [this](TQorContacts *, const QString &file, const QString &, const QString &text, int) {
        m_window.ErrorList().append(u"\"%1\": %2"_s.arg(file, text));
    };
    RunImport({folder, tr(format.importCaption)}, true,
              [&contacts = m_contacts, &format, &folder] { return format.importer(contacts, folder); });
    m_contacts.OnError = windowEvent;
    m_window.ShowErrorReport();
}

// ---- exports ---------------------------------------------------------------

QString ImportExportCommands::SuggestedFile(const QString &folder, QLatin1StringView extension) const
{
    // The book's name, as its file is named after the account.
    QString name = m_window.Session().LoadedWindowsUserAccount();
    if (name.isEmpty())
        name = u"Contacts"_s;
    const QString file = name + u'.' + extension;
    return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

void ImportExportCommands::ExportFile(const FileFormat &format)
{
    QString &remembered = m_window.DialogMemory().ExportFileName;
    const QString path = AskSaveFileName(
        SuggestedFile(FileFolder(remembered), format.extension), formats::DialogFilters(formats::Direction::Export),
        formats::DialogFilterIndex(format, formats::Direction::Export), format.extension);
    if (path.isEmpty())
        return;
    remembered = path;
    RunExport(format, path);
}

void ImportExportCommands::ExportFolder(const FileFormat &format)
{
    const QString folder = ChosenFolder();
    if (folder.isEmpty())
        return;
    RunExport(format, folder);
}

void ImportExportCommands::RunExport(const FileFormat &format, const QString &target)
{
    const int chosen = SetExportScope(m_contacts, esAuto);
    const bool geocodes = format.exporter == &formats::ExportGoogleEarthKmlFile;
    const int previousTag = m_contacts.Tag();
    TransferResult result;
    {
        BusyCursor busy(m_prompts);
        result = format.exporter(m_contacts, target);
    }
    // A count after a failure would read as success.
    if (result.Failed())
        m_prompts.ShowError(result.Error);
    else
        ShowExported(format, result.Contacts, geocodes ? chosen : result.Contacts);
    if (geocodes) {
        // New coordinates changed records, which only Apply keeps.
        if (m_contacts.Tag() > 0)
            m_window.SetModified(true);
        m_contacts.SetTag(previousTag);
    }
}

void ImportExportCommands::ShowExported(const FileFormat &format, int count, int chosen)
{
    // Only a map export leaves contacts out: those without coordinates.
    if (count < chosen) {
        m_prompts.ShowInformation(
            u"%1 of %2 contacts were exported; the others have no coordinates."_s.arg(count).arg(chosen));
        return;
    }
    m_prompts.ShowInformation(QString(format.exportedMessage).arg(count));
}

int ImportExportCommands::SetExportScope(TQorContacts &contacts, TExportScope scope)
{
    if (scope == esAuto)
        scope = m_window.SelectedContacts().size() < 2 ? esVisible : esSelected;
    const bool all = scope == esAll;
    for (const auto &record : contacts.ContactDataList())
        record->Exportable = all;
    if (all)
        return int(contacts.ContactDataList().size());
    if (scope == esNone)
        return 0;
    const std::vector<TContactData *> chosen =
        scope == esSelected ? m_window.SelectedContacts() : m_window.ListedContacts();
    for (TContactData *record : chosen)
        record->Exportable = true;
    return int(chosen.size());
}

// ---- dropped files ---------------------------------------------------------

void ImportExportCommands::QorFileDrag1Drop(const QStringList &paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = platform::ResolveShortcut(paths.at(i));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue; // folders and links to nothing
        const FileFormat *format = formats::FileFormatOfPath(path, formats::kPickedWhenDropped);
        if (!format)
            continue;
        if (format->oneContact) {
            // A contact's own file comes in without a question.
            ImportPath(*format, path, false);
            continue;
        }
        m_window.DialogMemory().ImportFileName = path;
        m_window.ErrorList().clear();
        // One question for a drop of several files, before the first; a single
        // file never asks. Cancel there drops them all.
        const bool askToClear = i == 0 && paths.size() > 1;
        if (!ImportPath(*format, path, askToClear) && askToClear)
            return;
        m_window.ShowErrorReport();
    }
}

} // namespace cardolin::app
