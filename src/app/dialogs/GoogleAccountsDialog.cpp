#include "app/dialogs/GoogleAccountsDialog.h"

#include "app/dialogs/DialogControls.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cardolin::app {

QDialogButtonBox *AccountsButtons(QDialog &dialog)
{
    QDialogButtonBox *buttons = OkCancelButtons(&dialog);
    for (QAbstractButton *button : buttons->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);
    return buttons;
}

GoogleAccountsDialog::GoogleAccountsDialog(UserPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_page(new GoogleAccountsPage(prompts, this))
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(tr("Manage Google Accounts"));
    m_page->layout()->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_page, 1);
    layout->addWidget(AccountsButtons(*this));
    resize(680, 360);
}

} // namespace cardolin::app
