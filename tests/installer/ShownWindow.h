#pragma once
// The first visible top-level window of type T on the Qt side of the
// installer tests, or nullptr.
#include <QApplication>
#include <QWidget>

template <typename T>
T *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}
