#pragma once

class QWidget;

namespace cardolin {
class TQorRegistryEnhanced;
}

namespace cardolin::app {

class TQorListView;

// Where the main window stood, and how wide the list's columns were, kept in
// the settings from one run to the next.
void RestoreWindowPlacement(QWidget &window, const TQorRegistryEnhanced &registry);
void StoreWindowPlacement(const QWidget &window, TQorRegistryEnhanced &registry);
// Column widths are kept only while remember is on; otherwise the kept ones go.
void RestoreColumnWidths(TQorListView &list, TQorRegistryEnhanced &registry, bool remember);
void StoreColumnWidths(const TQorListView &list, TQorRegistryEnhanced &registry, bool remember);

} // namespace cardolin::app
