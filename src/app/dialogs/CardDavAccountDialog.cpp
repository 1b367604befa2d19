#include "app/dialogs/CardDavAccountDialog.h"

#include "app/dialogs/DialogControls.h"
#include "support/UserPrompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace cardolin::app {

using carddav::TAddressBookInfo;
using carddav::TDiscovery;

CardDavAccountDialog::CardDavAccountDialog(TQorRegistryEnhanced &registry, UserPrompts &prompts, const QString &editing,
                                           QWidget *parent)
    : QDialog(parent), m_registry(registry), m_prompts(prompts), m_setup(registry, editing)
{
    setObjectName(QStringLiteral("CardDavAccountDialog"));
    setWindowTitle(m_setup.Adding() ? tr("Add CardDAV Account") : tr("Edit CardDAV Account"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto edit = [this](const char *name, const QString &hint) {
        auto *line = new QLineEdit(this);
        line->setObjectName(QLatin1StringView(name));
        line->setPlaceholderText(hint);
        return line;
    };
    m_name = edit("CardDavNameEdit", tr("e.g. Work contacts"));
    m_address = edit("CardDavAddressEdit", tr("e.g. dav.example.com or https://cloud.example.com/remote.php/dav"));
    m_user = edit("CardDavUserEdit", QString());
    m_password = edit("CardDavPasswordEdit",
                      m_setup.Adding() ? tr("An app password, if the server offers them") : tr("Unchanged"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Account &name:"), m_name);
    form->addRow(tr("&Server address:"), m_address);
    form->addRow(tr("&User name:"), m_user);
    form->addRow(tr("&Password:"), m_password);
    layout->addLayout(form);

    auto *search = new QHBoxLayout;
    m_find = new QPushButton(tr("&Find Address Books"), this);
    m_find->setObjectName(QStringLiteral("FindAddressBooksButton"));
    m_find->setAutoDefault(false);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("DiscoveryBusyBar"));
    m_busy->setRange(0, 0); // turns while the server is asked
    m_busy->setTextVisible(false);
    m_busy->hide();
    m_status = new QLabel(this);
    search->addWidget(m_find);
    search->addWidget(m_busy, 1);
    search->addWidget(m_status, 1);
    layout->addLayout(search);

    auto *booksCaption = new QLabel(tr("&Address book to synchronise:"), this);
    m_books = new QListWidget(this);
    m_books->setObjectName(QStringLiteral("AddressBookList"));
    booksCaption->setBuddy(m_books);
    layout->addWidget(booksCaption);
    layout->addWidget(m_books, 1);

    QDialogButtonBox *buttons = OkCancelButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    if (const auto &before = m_setup.Before()) {
        m_name->setText(before->name);
        m_name->setReadOnly(true);
        m_address->setText(before->address);
        m_user->setText(before->user);
        OfferBooks({TAddressBookInfo{before->bookHref, before->bookName, {}, {}, false, false}});
    }
    connect(m_find, &QPushButton::clicked, this, &CardDavAccountDialog::FindAddressBooks);
    for (QLineEdit *line : {m_address, m_user, m_password}) {
        connect(line, &QLineEdit::textChanged, this, &CardDavAccountDialog::SignInChanged);
        // Enter asks the server while there is nothing to pick yet; OK ignores it then.
        connect(line, &QLineEdit::returnPressed, this, [this] {
            if (m_books->count() == 0)
                FindAddressBooks();
        });
    }
    connect(m_books, &QListWidget::currentRowChanged, this, &CardDavAccountDialog::UpdateControls);
    connect(m_books, &QListWidget::itemDoubleClicked, this, &CardDavAccountDialog::accept);
    connect(&m_watcher, &QFutureWatcher<TDiscovery>::finished, this, &CardDavAccountDialog::SearchDone);
    UpdateControls();
    resize(520, 420);
}

CardDavAccountDialog::~CardDavAccountDialog() = default;

carddav::TAccountForm CardDavAccountDialog::Form() const
{
    return {m_name->text(), m_address->text(), m_user->text(), m_password->text()};
}

void CardDavAccountDialog::UpdateControls()
{
    const bool searching = Searching();
    m_busy->setVisible(searching);
    m_status->setVisible(!searching);
    m_find->setEnabled(!searching);
    m_ok->setEnabled(!searching && m_books->currentRow() >= 0);
    for (QLineEdit *line : {m_address, m_user, m_password})
        line->setEnabled(!searching);
    m_name->setEnabled(!searching);
}

// The books on offer were found with the old address or password: the
// account must not be stored with one the new ones may not reach.
void CardDavAccountDialog::SignInChanged()
{
    if (Searching())
        return;
    m_found.clear();
    m_books->clear();
    m_status->clear();
    UpdateControls();
}

void CardDavAccountDialog::FindAddressBooks()
{
    if (Searching())
        return;
    const carddav::TAccountForm form = Form();
    if (const QString problem = m_setup.CheckForm(form); !problem.isEmpty()) {
        m_prompts.ShowError(problem);
        return;
    }
    m_found.clear();
    m_books->clear();
    m_status->clear();
    m_searching = true;
    m_watcher.setFuture(QtConcurrent::run(&carddav::DiscoverOnThisThread, m_setup.Address(form),
                                          m_setup.Credentials(form), carddav::CardDavProxy(m_registry)));
    UpdateControls();
}

void CardDavAccountDialog::SearchDone()
{
    const TDiscovery found = m_watcher.result();
    m_searching = false;
    UpdateControls();
    if (const QString problem = carddav::DiscoveryProblemText(found); !problem.isEmpty()) {
        m_status->setText(tr("No address book offered."));
        m_prompts.ShowError(problem);
    } else {
        OfferBooks(found.books);
        m_status->setText(tr("%n address book(s) found.", nullptr, int(found.books.size())));
    }
    Q_EMIT SearchEnded();
}

void CardDavAccountDialog::OfferBooks(const QList<TAddressBookInfo> &books)
{
    m_found = books;
    m_books->clear();
    for (const TAddressBookInfo &book : books) {
        auto *item = new QListWidgetItem(carddav::BookChoiceText(book), m_books);
        item->setToolTip(book.href);
    }
    if (!books.isEmpty())
        m_books->setCurrentRow(0);
    UpdateControls();
}

void CardDavAccountDialog::accept()
{
    const int row = m_books->currentRow();
    if (Searching() || row < 0 || row >= m_found.size())
        return;
    const carddav::TAccountForm form = Form();
    if (const QString problem = m_setup.CheckForm(form); !problem.isEmpty()) {
        m_prompts.ShowError(problem);
        return;
    }
    if (!m_setup.Changes(form, m_found.at(row))) {
        QDialog::accept();
        return;
    }
    const carddav::TSavedAccount saved = m_setup.Save(form, m_found.at(row));
    if (saved.place == carddav::PasswordPlace::Lost)
        m_prompts.ShowError(tr("The account was stored, but its password could not be kept anywhere. "
                               "Enter it again with Edit."));
    else if (!saved.warning.isEmpty())
        m_prompts.ShowWarning(saved.warning);
    QDialog::accept();
}

void CardDavAccountDialog::reject()
{
    // A search still running ends unheard: its answer is no longer wanted.
    disconnect(&m_watcher, nullptr, this, nullptr);
    QDialog::reject();
}

} // namespace cardolin::app
