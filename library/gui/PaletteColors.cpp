#include "PaletteColors.h"

#include "library/ColorNames.h"

#include <QGuiApplication>
#include <QPalette>

bool PaletteColors::systemColor(int index, quint32 &value) const
{
    if (index < 0 || index >= ColorNames::SystemCount || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    using P = QPalette;
    static const Role roles[ColorNames::SystemCount] = {
        {P::Active, P::Button},            // scroll bars
        {P::Active, P::Window},            // desktop
        {P::Active, P::Highlight},         // active title bar
        {P::Inactive, P::Highlight},       // inactive title bar
        {P::Active, P::Window},            // menu bar
        {P::Active, P::Base},              // window background
        {P::Active, P::Shadow},            // window frame
        {P::Active, P::WindowText},        // menu text
        {P::Active, P::Text},              // window text
        {P::Active, P::HighlightedText},   // title bar text
        {P::Active, P::Window},            // active border
        {P::Inactive, P::Window},          // inactive border
        {P::Active, P::Dark},              // application workspace
        {P::Active, P::Highlight},         // highlight
        {P::Active, P::HighlightedText},   // highlight text
        {P::Active, P::Button},            // button face
        {P::Active, P::Mid},               // button shadow
        {P::Disabled, P::Text},            // grey text
        {P::Active, P::ButtonText},        // button text
        {P::Inactive, P::HighlightedText}, // inactive caption text
        {P::Active, P::Light},             // 3-D highlight
        {P::Active, P::Shadow},            // 3-D dark shadow
        {P::Active, P::Midlight},          // 3-D light
        {P::Active, P::ToolTipText},       // tool-hint text
        {P::Active, P::ToolTipBase},       // tool-hint background
    };
    const QColor c = QGuiApplication::palette().color(roles[index].group, roles[index].role);
    value = ColorNames::rgb(quint32(c.red()), quint32(c.green()), quint32(c.blue()));
    return true;
}
