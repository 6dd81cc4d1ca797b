#include "library/gui/PaintThreads.h"

#include <QThreadPool>

namespace PaintThreads {

void limit()
{
    if (QThreadPool *pool = QThreadPool::globalInstance())
        pool->setMaxThreadCount(1);
}

} // namespace PaintThreads
