#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace cardolin::app {

class DuplicatesReview;

// Tools > Find Duplicates: the groups on the left with their reasons, the chosen
// group's contacts side by side on the right, a value to tick in each row, and
// Merge, Not Duplicates and Skip for the group.
class DuplicatesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DuplicatesDialog(DuplicatesReview &review, QWidget *parent = nullptr);

    // Runs the review's merge as the window records it; without it the review
    // merges directly.
    std::function<void()> RunMerge;
    // "Not duplicates" was answered; the pairs are to be kept.
    std::function<void()> Dismissed;

    QListWidget *GroupList() const { return m_groups; }
    QTableWidget *FieldTable() const { return m_table; }
    // The row of a field of the record ("JobTitle"); -1 when it is not shown.
    int RowOfField(const QString &name) const;

private:
    void FillGroups();
    void ShowGroup(int group);
    void FillRow(int row);
    void ItemChanged(QTableWidgetItem *item);
    void Merge();
    void NotDuplicates();
    void Skip();

    DuplicatesReview &m_review;
    QListWidget *m_groups = nullptr;
    QLabel *m_reasons = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_merge = nullptr;
    QPushButton *m_notDuplicates = nullptr;
    QPushButton *m_skip = nullptr;
    bool m_filling = false;
};

} // namespace cardolin::app
