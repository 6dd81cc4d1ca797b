#include "ColorNames.h"

const QList<ColorNames::Entry> &ColorNames::displayTable()
{
    static const QList<Entry> t = {
        {"vbBlack", "Black"},
        {"vbGray", "Gray"},
        {"vbRed", "Red"},
        {"vbLightRed", "LightRed"},
        {"vbPink", "Pink"},
        {"vbOrange", "Orange"},
        {"vbGreen", "Green"},
        {"vbLightGreen", "LightGreen"},
        {"vbYellow", "Yellow"},
        {"vbLightYellow", "LghtYellow"},
        {"vbBlue", "Blue"},
        {"vbLightBlue", "LightBlue"},
        {"vbMagenta", "Magenta"},
        {"vbLightMagenta", "LightMagenta"},
        {"vbCyan", "Cyan"},
        {"vbLightCyan", "LightCyan"},
        {"vbWhite", "White"},
        {"vbScrollBars", "Color of scroll bar"},
        {"vbDesktop", "Color of desktop"},
        {"vbActiveTitleBar", "Color of active title bar"},
        {"vbInactiveTitleBar", "Color of non active title bar"},
        {"vbMenuBar", "Color of Menu back color"},
        {"vbWindowBackground", "Color of Window background"},
        {"vbWindowFrame", "Color of Window frame"},
        {"vbMenuText", "Color of Menu text"},
        {"vbWindowText", "Color of Window text"},
        {"vbTitleBarText", "Caption, color inside size box, and arrow button"},
        {"vbActiveBorder", "Color of boundary of active window"},
        {"vbInactiveBorder", "Color of boundary of non active window"},
        {"vbApplicationWorkspace", "Background color of MDI application"},
        {"vbHighlight", "While controlling background color of the item which is selected"},
        {"vbHighlightText", "While controlling color of letter of the item which is selected"},
        {"vbButtonFace", "Color of surface of command button"},
        {"vbButtonShadow", "Color of shadow of edge of command button"},
        {"vbGrayText", "Light-colored indication (use failure) color of letter"},
        {"vbButtonText", "Color of letter of push button"},
        {"vbInactiveCaptionText", "Color of letter of non active caption"},
        {"vb3DHighlight", "Color of emphasis indication of 3-D display element"},
        {"vb3DDKShadow", "Color of the shadow where the 3-D display element is dense"},
        {"vb3DLight", "Color of the 3-D display element whose constant vb3Dhighlight is bright next"},
        {"vb3DFace", "Color of surface of letter"},
        {"vb3DShadow", "Color of shadow of letter"},
        {"vbInfoText", "Color of text of tool hint"},
        {"vbInfoBackground", "Background color of tool hint"},
        {"", "Option"},
    };
    return t;
}

const QList<ColorNames::Value> &ColorNames::plainColors()
{
    static const QList<Value> t = {
        {"vbBlack", 0},
        {"vbGray", rgb(128, 128, 128)},
        {"vbRed", 255},
        {"vbLightRed", rgb(255, 128, 128)},
        {"vbPink", rgb(255, 128, 128)},
        {"vbOrange", rgb(255, 128, 0)},
        {"vbGreen", 65280},
        {"vbLightGreen", rgb(128, 255, 128)},
        {"vbYellow", 65535},
        {"vbLightYellow", rgb(255, 255, 128)},
        {"vbBlue", rgb(0, 0, 255)},
        {"vbLightBlue", rgb(128, 128, 255)},
        {"vbMagenta", rgb(255, 0, 255)},
        {"vbLightMagenta", rgb(255, 128, 255)},
        {"vbCyan", rgb(0, 255, 255)},
        {"vbLightCyan", rgb(128, 255, 255)},
        {"vbWhite", rgb(255, 255, 255)},
    };
    return t;
}

const QList<QString> &ColorNames::systemNames()
{
    static const QList<QString> t = {
        "vbScrollBars",  "vbDesktop",         "vbActiveTitleBar",       "vbInactiveTitleBar", "vbMenuBar",
        "vbWindowBackground", "vbWindowFrame", "vbMenuText",            "vbWindowText",       "vbTitleBarText",
        "vbActiveBorder", "vbInactiveBorder", "vbApplicationWorkspace", "vbHighlight",        "vbHighlightText",
        "vbButtonFace",  "vbButtonShadow",    "vbGrayText",             "vbButtonText",       "vbInactiveCaptionText",
        "vb3DHighlight", "vb3DDKShadow",      "vb3DLight",              "vbInfoText",         "vbInfoBackground",
    };
    return t;
}

std::optional<quint32> ColorNames::valueOf(const QString &name)
{
    for (const Value &v : plainColors())
        if (v.name == name)
            return v.value;
    const qsizetype i = systemNames().indexOf(name);
    if (i >= 0)
        return SystemBase + quint32(i);
    if (name == QLatin1String("vb3DFace"))
        return SystemBase + 15;
    if (name == QLatin1String("vb3DShadow"))
        return SystemBase + 16;
    return std::nullopt;
}

QString ColorNames::plainName(quint32 value)
{
    for (const Value &v : plainColors())
        if (v.value == value)
            return v.name;
    return QString();
}

quint32 ColorNames::defaultSystemColor(int index)
{
    static const quint32 t[SystemCount] = {
        rgb(212, 208, 200), // scroll bars
        rgb(58, 110, 165),  // desktop
        rgb(10, 36, 106),   // active title bar
        rgb(128, 128, 128), // inactive title bar
        rgb(212, 208, 200), // menu bar
        rgb(255, 255, 255), // window background
        rgb(0, 0, 0),       // window frame
        rgb(0, 0, 0),       // menu text
        rgb(0, 0, 0),       // window text
        rgb(255, 255, 255), // title bar text
        rgb(212, 208, 200), // active border
        rgb(212, 208, 200), // inactive border
        rgb(128, 128, 128), // application workspace
        rgb(10, 36, 106),   // highlight
        rgb(255, 255, 255), // highlight text
        rgb(212, 208, 200), // button face
        rgb(128, 128, 128), // button shadow
        rgb(128, 128, 128), // grey text
        rgb(0, 0, 0),       // button text
        rgb(212, 208, 200), // inactive caption text
        rgb(255, 255, 255), // 3-D highlight
        rgb(64, 64, 64),    // 3-D dark shadow
        rgb(212, 208, 200), // 3-D light
        rgb(0, 0, 0),       // tool-hint text
        rgb(255, 255, 225), // tool-hint background
    };
    return index >= 0 && index < SystemCount ? t[index] : 0;
}
