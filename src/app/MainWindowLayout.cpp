// The window's widgets: the bands above and below the list, and the list itself.

#include "app/MainWindow.h"

#include "app/ApplicationIcon.h"
#include "app/BookStateHint.h"
#include "app/ContactAvatars.h"
#include "app/ContactCommands.h"
#include "app/ContactListItems.h"
#include "app/FlowLayout.h"
#include "app/SaveAsCommand.h"
#include "app/WindowActions.h"
#include "app/WorkProgress.h"
#include "app/listview/BookRows.h"
#include "app/listview/ListItemsModel.h"
#include "app/listview/QorListView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

namespace {

QPushButton *CommandButton(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    button->setObjectName(name);
    return button;
}

QToolButton *SpeedButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QLabel *Caption(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// A group of the top band, which wraps as one piece.
QWidget *Group(QWidget *band, QLayout *layout)
{
    auto *group = new QWidget(band);
    layout->setContentsMargins(0, 0, 0, 0);
    group->setLayout(layout);
    return group;
}

} // namespace

// ---- layout ----------------------------------------------------------------

void MainWindow::BuildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(BuildTopBand());

    m_list = new TQorListView(central);
    m_list->setObjectName(u"QorListView1"_s);
    m_list->Items().SetColumns(ContactListCaptions(), ContactListWidths());
    const QList<QIcon> icons = ContactRowIcons();
    m_list->Items().SetImages(icons);
    setWindowIcon(ApplicationIcon());
    constexpr int kAvatarSide = 20;
    m_avatars = new ContactAvatars(kAvatarSide, this);
    m_list->setIconSize(QSize(kAvatarSide, kAvatarSide));
    m_list->Items().Decoration = [this](const TListItem &item) -> QVariant {
        if (!item.Data)
            return {};
        return m_avatars->Avatar(*static_cast<const TContactData *>(item.Data), item.Texts.value(0));
    };
    connect(m_avatars, &ContactAvatars::Ready, m_list->viewport(), qOverload<>(&QWidget::update));
    BuildRows();
    connect(m_list, &TQorListView::ItemClicked, m_list, &TQorListView::FindRefresh);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { OpenRow(); });
    layout->addWidget(m_list, 1);
    m_stateHint = new BookStateHint(*m_list->viewport(), [this] { m_actions->NewContact->trigger(); });
    m_list->viewport()->installEventFilter(this);

    m_progress = new QProgressBar(central);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    layout->addWidget(m_progress);
    m_workProgress = new WorkProgress(*m_progress, this);
    layout->addWidget(BuildBottomBand());
    setCentralWidget(central);
    resize(1292, 587);
}

void MainWindow::BuildRows()
{
    TRowsView view{
        [this](int column, bool ascending) { m_list->Sort(column, ascending); },
        [this] {
            return m_list->LastSortIndex() >= 0 ? TRowsSort{m_list->LastSortIndex(), m_list->LastSortAscending()}
                                                : TRowsSort{};
        },
        [this](bool enabled) { m_list->setUpdatesEnabled(enabled); },
    };
    m_rows = std::make_unique<TBookRows>(m_list->Items(), m_contacts1, m_env.Registry, m_env.Prompts, std::move(view));
    m_list->OnCustomFind = [this](const TListItem &item, const QString &text, bool &handled) {
        handled = true;
        return m_rows->Matches(static_cast<const TContactData *>(item.Data), text);
    };
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this] { m_rows->UserSorted(); });

    m_changes = new BookChanges(this);
    connect(m_changes, &BookChanges::Changed, this, [this](const std::vector<TContactData *> &records, bool resort) {
        m_rows->SyncRows(records, resort);
        SetModified(true);
        UpdateStatus();
    });
    connect(m_changes, &BookChanges::Reloaded, this, [this](bool sort) {
        m_rows->RebuildFromBook(sort);
        SetModified(true);
        UpdateStatus();
    });
    connect(m_changes, &BookChanges::Shown, this, [this] { UpdateStatus(); });
}

QWidget *MainWindow::BuildTopBand()
{
    auto *band = new QWidget(this);
    // The groups wrap onto further rows in a narrow window.
    auto *row = new FlowLayout(band);

    auto *account = new QVBoxLayout;
    account->addWidget(Caption(band, u"User Account :"_s));
    m_accountBox = new QComboBox(band);
    m_accountBox->setObjectName(u"WindowsUserAccountComboBox"_s);
    m_accountBox->setMinimumWidth(180);
    account->addWidget(m_accountBox);
    row->addWidget(Group(band, account));

    for (QPushButton *button : {CommandButton(band, u"RefreshButton"_s, u"Refresh"_s, QStyle::SP_BrowserReload),
                                CommandButton(band, u"ImportButton"_s, u"Import"_s, QStyle::SP_DialogOpenButton),
                                CommandButton(band, u"ExportButton"_s, u"Export"_s, QStyle::SP_DialogSaveButton),
                                CommandButton(band, u"SyncButton"_s, u"Sync"_s, QStyle::SP_DriveNetIcon),
                                CommandButton(band, u"CleanButton"_s, u"Clean"_s, QStyle::SP_DialogResetButton)}) {
        row->addWidget(button);
        row->setAlignment(button, Qt::AlignBottom);
    }

    auto *find = new QVBoxLayout;
    auto *findRow = new QHBoxLayout;
    m_findEdit = new QLineEdit(band);
    m_findEdit->setObjectName(u"FindButtonedEdit"_s);
    m_findEdit->setPlaceholderText(u"Find a contact"_s);
    m_findEdit->setMinimumWidth(220);
    m_actions->Search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_findEdit->addAction(m_actions->Search, QLineEdit::TrailingPosition);
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { FindButtonedEditRightButtonClick(); });
    findRow->addWidget(m_findEdit);
    m_clearFilterButton =
        SpeedButton(band, u"ClearFilterSpeedButton"_s, u"Clear Filter"_s, QStyle::SP_LineEditClearButton);
    findRow->addWidget(m_clearFilterButton);
    findRow->addWidget(SpeedButton(band, u"AddContactSpeedButton"_s, u"Add Contact"_s, QStyle::SP_FileIcon));
    findRow->addWidget(SpeedButton(band, u"GoogleContactsSpeedButton"_s, u"Google Contacts"_s, QStyle::SP_DirHomeIcon));
    find->addLayout(findRow);
    m_countLabel = Caption(band, u"0 Contact(s)"_s);
    m_countLabel->setObjectName(u"ContactsCountLabel"_s);
    find->addWidget(m_countLabel);
    QWidget *findGroup = Group(band, find);
    findGroup->setMaximumWidth(420); // room to spare goes before the Google account
    row->addWidget(findGroup);

    auto *google = new QVBoxLayout;
    auto *googleCaption = new QHBoxLayout;
    // Google and CardDAV accounts share the box; Sync runs the chosen one's engine.
    googleCaption->addWidget(Caption(band, tr("Sync Account :")));
    googleCaption->addStretch();
    googleCaption->addWidget(SpeedButton(band, u"ManageGoogleAccountsSpeedButton"_s, u"Manage Google Accounts"_s,
                                         QStyle::SP_FileDialogDetailedView));
    google->addLayout(googleCaption);
    auto *googleAccounts = new QComboBox(band);
    googleAccounts->setObjectName(u"GoogleAccountComboBox"_s);
    googleAccounts->setMinimumWidth(220);
    google->addWidget(googleAccounts);
    QWidget *googleGroup = Group(band, google);
    row->addWidget(googleGroup);
    row->setAlignment(googleGroup, Qt::AlignRight);
    return band;
}

QWidget *MainWindow::BuildBottomBand()
{
    auto *band = new QWidget(this);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(SpeedButton(band, u"OptionsSpeedButton"_s, u"Options"_s, QStyle::SP_FileDialogListView));
    row->addWidget(
        SpeedButton(band, u"CheckForUpdatesSpeedButton"_s, u"Check for Updates"_s, QStyle::SP_BrowserReload));
    row->addWidget(SpeedButton(band, u"AboutSpeedButton"_s, u"About"_s, QStyle::SP_MessageBoxInformation));
    row->addStretch();
    m_saveAs = new SaveAsCommand(*band, m_session, m_env.Prompts,
                                 [this] { return BookPath(m_session.LoadedWindowsUserAccount()); });
    m_saveAs->Saved = [this] { UpdateActions(); };
    row->addWidget(m_saveAs->Button());
    row->addWidget(CommandButton(band, u"ApplyButton"_s, u"Apply"_s, QStyle::SP_DialogApplyButton));
    row->addWidget(CommandButton(band, u"ExitButton"_s, u"Exit"_s, QStyle::SP_DialogCloseButton));
    return band;
}

} // namespace cardolin::app
