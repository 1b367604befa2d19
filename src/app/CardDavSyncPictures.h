#pragma once

#include <QString>

#include <memory>

class QTcpServer;

namespace cardolin {
class TQorRegistryEnhanced;
}

namespace cardolin::app {

class MainWindow;

// Starts a real run of the window against a local server that takes the
// connection and never answers, so that the window is as during a sync. The
// server must end before the window: its end lets the run stop at once.
std::unique_ptr<QTcpServer> StartSampleSync(MainWindow &window, TQorRegistryEnhanced &registry);
// Sample figures in the running sync's progress bar, in place of its own.
void ShowSampleSyncFigures(MainWindow &window);
// Saves Sync Results after a sample CardDAV run with two conflicts; false
// when the picture could not be written.
bool SaveCardDavResultsPicture(const QString &path);

} // namespace cardolin::app
