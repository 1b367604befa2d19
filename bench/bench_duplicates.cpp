// Times quillet-cli duplicates on a generated book, as the whole process (wall
// time and peak memory from /usr/bin/time -v), beside quillet-cli list on the
// same book: the load alone, so that the finding's own share shows. Two books:
// one where only the near duplicates share names, and one where common names
// recur, which fills the name index with large groups of namesakes.
//
//   bench_duplicates [--count 100000]

#include "BenchSupport.h"
#include "ContactGenerator.h"

#include "contacts/DuplicateFinder.h"
#include "contacts/QorContacts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace cardolin::bench {
namespace {

constexpr double kGoalSeconds = 1.0;

int Measure(GoalTable &table, const QProcessEnvironment &environment, int count, bool distinctNames,
            const QString &path)
{
    TQorContacts book;
    ContactGenerator generator;
    generator.SetDistinctNames(distinctNames);
    generator.AddContacts(book, count);
    if (book.SaveToXMLFile(path) != count) {
        std::fprintf(stderr, "bench_duplicates: cannot write %s\n", qPrintable(path));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = CpuSeconds();
    const size_t inProcess = FindDuplicates(book).size();
    const double findSeconds = Seconds(timer), findCpu = CpuSeconds() - cpuBefore;
    const QString cli = QStringLiteral(QUILLET_CLI);
    const Measured listed = Timed(cli, {QStringLiteral("list"), path}, environment);
    // Exit status 1 means duplicates were found.
    const Measured found = Timed(cli, {QStringLiteral("duplicates"), path, QStringLiteral("--json")}, environment, 1);
    if (!listed.ok || !found.ok) {
        std::fprintf(stderr, "bench_duplicates: quillet-cli failed\n%s\n", qPrintable(found.output.right(2000)));
        return 1;
    }
    const qsizetype groups = found.output.count(QStringLiteral("\"reasons\""));
    table.Title(QStringLiteral("%1 contacts, %2; %3 groups found")
                    .arg(count)
                    .arg(distinctNames ? QStringLiteral("names shared by near duplicates only")
                                       : QStringLiteral("common names recur"))
                    .arg(groups));
    table.Row(QStringLiteral("quillet-cli duplicates --json"), found.seconds, "s", kGoalSeconds, listed.seconds,
              QStringLiteral("quillet-cli list"));
    table.Row(QStringLiteral("  peak memory"), found.peakMiB, "MiB");
    table.Row(QStringLiteral("quillet-cli list (the load alone)"), listed.seconds, "s");
    table.Row(QStringLiteral("  peak memory"), listed.peakMiB, "MiB");
    table.Row(QStringLiteral("finding alone, in this process"), findSeconds, "s");
    table.Row(QStringLiteral("  processor time"), findCpu, "s");
    table.Row(QStringLiteral("  groups"), double(inProcess), "");
    table.Row(QStringLiteral("  peak memory"), listed.peakMiB, "MiB");
    return 0;
}

int Run(const QStringList &arguments)
{
    int count = 100000;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--count")); at > 0 && at + 1 < arguments.size())
        count = arguments[at + 1].toInt();
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    GoalTable table;
    std::printf("Finding duplicates, load average %s\n", qPrintable(LoadAverage()));
    for (bool distinct : {true, false})
        if (Measure(table, environment, count, distinct, dir.filePath(QStringLiteral("book.qcb"))) != 0)
            return 1;
    return table.Finish();
}

} // namespace
} // namespace cardolin::bench

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return cardolin::bench::Run(QCoreApplication::arguments());
}
