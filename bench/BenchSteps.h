#pragma once

// What the benchmark programs share: each step runs in a fresh copy of the
// program and reports its figures as one line that the driver reads back.

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cardolin::bench {

using Results = QMap<QString, double>;

// The high-water mark of resident memory, in bytes.
double PeakRss();
// Prints the step's figures as one line of key=value pairs; returns 0.
int Report(const Results &results);
// Runs this program again with the arguments and reads the figures it reports;
// empty when the step failed.
std::optional<Results> RunStep(const QStringList &arguments);
// The positive number after the option's name among arguments, else fallback.
int IntOption(const QStringList &arguments, const char *name, int fallback);
// The middle value (the upper one of an even count); 0 for none.
double MedianOf(std::vector<double> values);
// Runs the step runs times: each figure's median, but the largest "peak_mb";
// empty when a run failed.
std::optional<Results> MedianOfRuns(const QStringList &arguments, int runs);

} // namespace cardolin::bench
