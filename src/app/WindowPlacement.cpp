#include "app/WindowPlacement.h"

#include "app/ContactListItems.h"
#include "app/listview/QorListView.h"
#include "support/QorRegistryEnhanced.h"

#include <QWidget>

namespace cardolin::app {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kFormInfo = u"FormInfo\\Main Window"_s;
const QString kListViewInfo = u"ListViewInfo\\Main Window"_s;

} // namespace

void RestoreWindowPlacement(QWidget &window, const TQorRegistryEnhanced &registry)
{
    const TFormRestore restore = registry.GetFormInfo(kFormInfo, false);
    if (!restore.Info)
        return;
    const TFormInfo &info = *restore.Info;
    // The stored rectangle is the window's inside, as StoreWindowPlacement
    // reads it; placing it with move() would put the frame there and shift the
    // window down by its title bar at every start.
    if (info.Width > 0 && info.Height > 0)
        window.setGeometry(info.Left, info.Top, info.Width, info.Height);
    if (info.WindowState == wsMaximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void StoreWindowPlacement(const QWidget &window, TQorRegistryEnhanced &registry)
{
    // A minimised window has no placement worth coming back to.
    if (window.isMinimized())
        return;
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    const TFormInfo info{normal.height(), normal.x(), normal.y(), normal.width(),
                         window.isMaximized() ? wsMaximized : wsNormal};
    registry.SetFormInfo(kFormInfo, info);
}

void RestoreColumnWidths(TQorListView &list, TQorRegistryEnhanced &registry, bool remember)
{
    if (remember)
        list.SetColumnWidths(registry.GetListViewInfo(kListViewInfo, ContactListWidths()));
    else
        registry.DeleteKey(u"ListViewInfo"_s);
}

void StoreColumnWidths(const TQorListView &list, TQorRegistryEnhanced &registry, bool remember)
{
    if (remember)
        registry.SetListViewInfo(kListViewInfo, list.ColumnWidths());
    else
        registry.DeleteKey(u"ListViewInfo"_s);
}

} // namespace cardolin::app
