#pragma once

#include "app/dialogs/GoogleAccountsPage.h"

#include <QDialog>

class QDialogButtonBox;

namespace cardolin::app {

// The Google accounts alone, with OK and Cancel.
class GoogleAccountsDialog : public QDialog
{
    Q_OBJECT
public:
    GoogleAccountsDialog(UserPrompts &prompts, QWidget *parent = nullptr);

    GoogleAccountsPage &Page() const { return *m_page; }
    void SetAccounts(const std::vector<TGoogleAccountData> &rows) { m_page->SetAccounts(rows); }
    std::vector<TGoogleAccountData> Accounts() const { return m_page->Accounts(); }
    void RowClicked(int row) { m_page->RowClicked(row); }
    TQorListView *GoogleAccountsQorListView() const { return m_page->GoogleAccountsQorListView(); }

private:
    GoogleAccountsPage *m_page;
};

// OK and Cancel that leave Enter to the page's edits, where it adds a row.
QDialogButtonBox *AccountsButtons(QDialog &dialog);

} // namespace cardolin::app
