/*
 * Queues an exit with status 0, so the event loop ends once it runs.
 */
#include "platform/qt/end_event_loop.h"

#include <QCoreApplication>

namespace wb {

void endEventLoop() {
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace wb
