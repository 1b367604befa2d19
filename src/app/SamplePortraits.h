#pragma once

#include <QByteArray>
#include <QString>

namespace cardolin::app {

// A made-up portrait for pictures of the program: a head and shoulders in
// colours chosen by seed, as a JPEG of side x side pixels.
QByteArray SamplePortrait(int seed, int side = 240);

// Gives every other contact of the book in folder (its one .qcb) a sample
// portrait kept beside the book, as the pictures of the list show them.
// Returns how many were written.
int GiveSamplePortraits(const QString &folder);

} // namespace cardolin::app
