#include "app/dialogs/DuplicatesReview.h"

#include "contacts/DuplicateMerge.h"
#include "contacts/QorContacts.h"
#include "support/Clock.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace cardolin::app {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("DuplicatesReview", text);
}

// "WorkPOBox" -> "Work PO Box".
QString CaptionOf(QLatin1StringView field)
{
    const QString name = field;
    QString caption;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i > 0 && name[i].isUpper()) {
            const bool beforeLower = i + 1 < name.size() && name[i + 1].isLower();
            if (name[i - 1].isLower() || (name[i - 1].isUpper() && beforeLower))
                caption += u' ';
        }
        caption += name[i];
    }
    return caption;
}

bool Compared(const ContactField &field)
{
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Lines:
    case FieldKind::SortedList: return !IsCoordinateOrAccountField(field);
    case FieldKind::Date: return field.name != QLatin1StringView("LastVisit"); // a visit is not a fact about the person
    default: return false;
    }
}

QString Shown(const ContactField &field, const TContactData &contact)
{
    switch (field.kind) {
    case FieldKind::Text: return FieldRef<QString>(contact, field);
    case FieldKind::Date: return SerialToIsoDate(FieldRef<TDateTime>(contact, field));
    case FieldKind::Lines: {
        const QStringList &lines = FieldRef<QStringList>(contact, field);
        return HasEntries(lines) ? lines.join(u'\n') : QString();
    }
    case FieldKind::SortedList: return FieldRef<TSortedStringList>(contact, field).Entries().join(QStringLiteral(", "));
    default: return {};
    }
}

void JoinInto(const ContactField &field, const std::vector<TContactData *> &members, TContactData &merged)
{
    if (field.kind == FieldKind::SortedList) {
        TSortedStringList &list = FieldRef<TSortedStringList>(merged, field);
        for (const TContactData *member : members)
            for (const QString &entry : FieldRef<TSortedStringList>(*member, field))
                if (!entry.isEmpty())
                    list.Add(entry);
        return;
    }
    // Notes: each member's note once, in the group's order.
    QList<QStringList> notes;
    for (const TContactData *member : members) {
        const QStringList &lines = FieldRef<QStringList>(*member, field);
        if (HasEntries(lines) && !notes.contains(lines))
            notes.append(lines);
    }
    QStringList joined;
    for (const QStringList &note : notes)
        joined += note;
    FieldRef<QStringList>(merged, field) = joined;
}

} // namespace

DuplicatesReview::DuplicatesReview(TQorContacts &book, DismissedDuplicates &dismissed)
    : m_book(book), m_dismissed(dismissed)
{}

void DuplicatesReview::Find()
{
    DuplicateSearchOptions options;
    options.dismissed = &m_dismissed;
    m_groups = FindDuplicates(m_book, options);
    Select(m_groups.empty() ? -1 : 0);
}

QString DuplicatesReview::GroupTitle(size_t group) const
{
    QStringList names;
    for (const TContactData *contact : m_groups[group].contacts)
        names.append(m_book.GetDisplayNameFromContactData(contact, dtInherited));
    return names.join(QStringLiteral(", "));
}

QString DuplicatesReview::MemberName(size_t member) const
{
    return m_book.GetDisplayNameFromContactData(Members()[member], dtInherited);
}

QString DuplicatesReview::ReasonsText(size_t group) const
{
    QStringList texts;
    const DuplicateReasons reasons = m_groups[group].reasons;
    if (reasons.testFlag(DuplicateReason::Email))
        texts.append(Tr("same e-mail address"));
    if (reasons.testFlag(DuplicateReason::Phone))
        texts.append(Tr("same telephone number"));
    if (reasons.testFlag(DuplicateReason::Name))
        texts.append(Tr("same name"));
    if (reasons.testFlag(DuplicateReason::SimilarName))
        texts.append(Tr("similar name"));
    return texts.join(QStringLiteral(", "));
}

void DuplicatesReview::Select(int group)
{
    m_selected = group >= 0 && size_t(group) < m_groups.size() ? group : -1;
    BuildRows();
}

const std::vector<TContactData *> &DuplicatesReview::Members() const
{
    static const std::vector<TContactData *> none;
    return m_selected < 0 ? none : m_groups[size_t(m_selected)].contacts;
}

void DuplicatesReview::BuildRows()
{
    m_rows.clear();
    const std::vector<TContactData *> &members = Members();
    if (members.empty())
        return;
    m_survivor = int(std::find(members.begin(), members.end(), DuplicateSurvivor(members)) - members.begin());
    for (const ContactField &field : ContactFields()) {
        if (!Compared(field))
            continue;
        DuplicateFieldRow row{&field, Tr(CaptionOf(field.name).toUtf8().constData()), {}, false, false, -1};
        for (const TContactData *member : members)
            row.values.append(Shown(field, *member));
        if (std::all_of(row.values.cbegin(), row.values.cend(), [](const QString &v) { return v.isEmpty(); }))
            continue;
        row.differs = row.values.count(row.values.first()) != row.values.size();
        row.joined = field.kind == FieldKind::Lines || field.kind == FieldKind::SortedList;
        // As Clean merges: the newest record's value, where it has one.
        for (int i = 0; i < int(members.size()); ++i)
            if (!row.values[i].isEmpty()
                && (row.choice < 0 || members[size_t(i)]->Modified > members[size_t(row.choice)]->Modified))
                row.choice = i;
        m_rows.push_back(std::move(row));
    }
}

bool DuplicatesReview::Choose(size_t row, int member)
{
    if (row >= m_rows.size() || m_rows[row].joined || member < 0 || member >= int(Members().size()))
        return false;
    m_rows[row].choice = member;
    return true;
}

TContactData *DuplicatesReview::Merge()
{
    if (m_selected < 0)
        return nullptr;
    const std::vector<TContactData *> members = Members();
    TContactData *survivor = members[size_t(m_survivor)];
    TContactData merged = *survivor;
    for (const DuplicateFieldRow &row : m_rows) {
        if (row.joined)
            JoinInto(*row.field, members, merged);
        else
            CopyField(*row.field, *members[size_t(row.choice)], merged);
    }
    qint64 visits = 0;
    for (const TContactData *member : members) {
        visits += member->VisitCount;
        merged.LastVisit = std::max(merged.LastVisit, member->LastVisit);
    }
    merged.VisitCount = int(std::min<qint64>(visits, std::numeric_limits<int>::max()));
    merged.Modified = merged.Accessed = DateTimeToSerial(m_book.GetClock().NowUtc());
    m_book.NoteWillChange(survivor);
    *survivor = std::move(merged);
    std::vector<TContactData *> others;
    for (TContactData *member : members)
        if (member != survivor)
            others.push_back(member);
    m_book.DeleteContactDataList(others);
    DropSelected();
    return survivor;
}

void DuplicatesReview::NotDuplicates()
{
    const std::vector<TContactData *> &members = Members();
    for (size_t i = 0; i < members.size(); ++i)
        for (size_t j = i + 1; j < members.size(); ++j)
            m_dismissed.Add(members[i]->Uid, members[j]->Uid);
    DropSelected();
}

void DuplicatesReview::Skip()
{
    DropSelected();
}

void DuplicatesReview::DropSelected()
{
    if (m_selected < 0)
        return;
    m_groups.erase(m_groups.begin() + m_selected);
    Select(std::min(m_selected, int(m_groups.size()) - 1));
}

} // namespace cardolin::app
