/*
 * Reports the column widths a user sets and stays silent about those the program sets. A filter on
 * the header's viewport keeps a flag raised from mouse press until after the release, and the
 * sectionResized connection passes a width on only while it is raised.
 */
#include "platform/ui/header_watch.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>

namespace platform::ui {

namespace {
// The watch is found by name: it is a plain QObject to the meta-object system.
const char* const kWatchName = "qt_header_watch";
} // namespace

HeaderWatch::HeaderWatch(QHeaderView* header, std::function<void(int, int)> resized) : QObject(header)
{
    setObjectName(QLatin1String(kWatchName));
    header->viewport()->installEventFilter(this);
    QObject::connect(header, &QHeaderView::sectionResized, this,
                     [this, resized = std::move(resized)](int column, int, int pixels) {
                         if (userAtWork_) {
                             resized(column, pixels);
                         }
                     });
}

bool HeaderWatch::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        userAtWork_ = true;
        break;
    case QEvent::MouseButtonRelease:
        // The header may still settle the width while it handles the release.
        QTimer::singleShot(0, this, [this] { userAtWork_ = false; });
        break;
    default:
        break;
    }
    // Events are only observed: returning false lets the header do its own dragging.
    return false;
}

void HeaderWatch::ResizeAsUser(QHeaderView* header, int column, int pixels)
{
    auto* watch =
        static_cast<HeaderWatch*>(header->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly));
    // The old flag is put back rather than cleared, so that a call made during a real drag leaves
    // that drag reported.
    const bool was = watch != nullptr && watch->userAtWork_;
    if (watch != nullptr) {
        watch->userAtWork_ = true;
    }
    header->resizeSection(column, pixels);
    if (watch != nullptr) {
        watch->userAtWork_ = was;
    }
}

} // namespace platform::ui
